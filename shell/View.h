#pragma once
// A pane of the main window that shows the document. Panes are created once with the
// frame and rebuild themselves from the document at each new or opened catalogue.
class CQV2Doc;
class QWidget;

class CView {
public:
    explicit CView(CQV2Doc* document) : m_pDocument(document) {}
    virtual ~CView() = default;
    CView(const CView&) = delete;
    CView& operator=(const CView&) = delete;

    CQV2Doc* GetDocument() const { return m_pDocument; }
    // Rebuilds the pane from the document (a new, opened or converted catalogue).
    virtual void OnInitialUpdate() = 0;
    // The pane's widget; its class name is what FindView looks for.
    virtual QWidget* Widget() = 0;

private:
    CQV2Doc* m_pDocument;
};
