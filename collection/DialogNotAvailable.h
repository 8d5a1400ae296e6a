#pragma once
// The discs away (dialog 151): all of them, or those of one borrower. A double-click
// chooses a disc; the context menu takes the selected discs back home.
#include <QDialog>

#include <string>

class CQV2Doc;
class CSortableList;
class QMenu;

class CDialogNotAvailable : public QDialog {
    Q_OBJECT
public:
    // An empty filter lists every disc away; otherwise the discs whose location is
    // exactly the filter.
    CDialogNotAvailable(CQV2Doc* document, std::string borrowerFilter, QWidget* parent = nullptr);

    const std::string& ChosenNumber() const { return m_strChosenNumber; }
    CSortableList* List() const { return m_pList; }

    // Menu 152 "Dlg Lend", item "Get Back": the selected discs go home, their lend
    // dates stay.
    void OnGetBackSelected();
    // The context menu as the dialog builds it (popup "Dlg Lend").
    QMenu* ContextMenu() const { return m_pMenu; }

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void Fill();
    void OnDoubleClick();

    CQV2Doc* m_pDocument;
    std::string m_strFilter;
    std::string m_strChosenNumber = "-1";
    CSortableList* m_pList;
    QMenu* m_pMenu;
};
