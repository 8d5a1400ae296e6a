#pragma once
// Search, Find Duplicates: the files that occur on two or more discs, group by group,
// most wasted space first; in its second mode, "Single Copies", the files of the
// current disc that no other disc holds. One window, shown again by the command; Open,
// Go to and the context menu work as in the file search result window.
#include <QDialog>

#include <string>

class CQV2Doc;
class CSearchResultsList;
class QLabel;
class QRadioButton;

class CDialogDuplicates : public QDialog {
    Q_OBJECT
public:
    explicit CDialogDuplicates(CQV2Doc* document, QWidget* parent = nullptr);

    // The window of the document's main window (made on first use), filled anew.
    static CDialogDuplicates* ShowFor(CQV2Doc& document);

    // Lists the duplicates or the single copies of the catalogue as it is now.
    void Refresh();
    void OnSearchOpen();
    void OnSearchGoto();

    CSearchResultsList* ResultList() const { return m_pResults; }
    QRadioButton* DuplicatesMode() const { return m_pDuplicates; }
    QRadioButton* SingleCopiesMode() const { return m_pSingles; }
    QLabel* FoundLabel() const { return m_pFound; }

private:
    void ShowResultMenu(const QPoint& position);
    void ShowDuplicates();
    void ShowSingleCopies();

    CQV2Doc* m_pDocument;
    CSearchResultsList* m_pResults = nullptr;
    QRadioButton* m_pDuplicates = nullptr;
    QRadioButton* m_pSingles = nullptr;
    QLabel* m_pFound = nullptr;
    std::string m_strLastGotoNumber = "0";
};
