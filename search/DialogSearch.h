#pragma once
// A search result window (dialog 139): the hits of one search request, the categories
// of a by-category request and the number of hits. The user edits the pattern and
// searches again, removes categories from the request, opens a found file from its CD
// and goes to a found disc or file in the main window. The request itself stays with
// the commands panel, which keeps it for the window's whole life; OK, Escape and the
// close box only hide the window.
#include <QDialog>
#include <QElapsedTimer>

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "search/SearchEngine.h"

class CCategoryList;
class CDialogSearchProgress;
class CQV2Doc;
class CSearchResultsList;
class QLabel;
class QLineEdit;
class QPushButton;

namespace qv2 {
class ICommandsPanel;
}

class CDialogSearch : public QDialog, private qv2::search::ISearchHost {
    Q_OBJECT
public:
    // The request is the one the panel keeps at requestPosition; a by-category request
    // has its category list at categoryPosition.
    CDialogSearch(CQV2Doc* document, qv2::ICommandsPanel& owner, std::size_t requestPosition,
                  std::optional<std::size_t> categoryPosition, QWidget* parent = nullptr);
    ~CDialogSearch() override;

    // Shows the window and runs its first search.
    void OnInitDialog();
    // Reads the request from the commands panel; the pattern becomes the caption.
    void LoadRequest();
    // Searches with the request as it is now, showing a progress window.
    void OnButtonSearch();
    // The edited pattern goes back into the kept request.
    void OnChangePattern(const QString& text);
    void ShowCategories() override;
    // Menu 153 "Delete": the selected categories leave the request.
    void OnSearchDelete();
    // Menu 154 "Open" and a double click on a file row: opens the file from its CD.
    void OnSearchOpen();
    // Menu 154 "Go to CD/File" and a double click on a disc row.
    void OnSearchGoto();
    // Command 32826 of the progress window.
    void OnCancelSearch() { m_engine.Cancel(); }

    bool Searching() const { return m_engine.Running(); }
    CSearchResultsList* ResultList() const { return m_pResults; }
    CCategoryList* CategoryList() const { return m_pCategories; }
    QLineEdit* PatternEdit() const { return m_pPattern; }
    QLabel* FoundLabel() const { return m_pFound; }
    QLabel* KindIcon() const { return m_pIcon; }
    QPushButton* SearchButton() const { return m_pSearch; }
    // The progress window while a search runs.
    CDialogSearchProgress* ProgressWindow() const { return m_pProgress; }

    // How long a search may run between two turns of the window events; the windows
    // made after the call use it (tests let events run at every cancel point).
    static void SetEventInterval(qv2::search::CSearchEngine::Clock::duration interval);

    std::string m_strPattern;
    std::string m_strKind;
    std::string m_strScope;
    int m_nResultKind = 0;  // 2 after a disc search, 1 after a file search
    std::string m_strLastGotoNumber = "0";

public slots:
    // OK, Escape and the close box hide the window; a search running in it stops.
    void done(int result) override;

private:
    // The search host.
    const CDiscList* Catalogue() const override;
    void AddHit(qv2::search::CSearchHit hit) override;
    void ShowFoundCount(int count) override;
    void ProcessPendingEvents(const qv2::search::CSearchProgress& progress) override;

    void MakeColumns();
    void FlushHits();
    std::vector<std::string>& KeptRequest() const;
    // The kept category list, or none for a request over every disc.
    std::vector<std::string>* KeptCategories() const;
    void ShowResultMenu(const QPoint& position);
    void ShowCategoryMenu(const QPoint& position);
    void OnResultDoubleClicked();

    CQV2Doc* m_pDocument;
    qv2::ICommandsPanel& m_owner;
    std::size_t m_nRequestPosition;
    std::optional<std::size_t> m_nCategoryPosition;
    qv2::search::CSearchEngine m_engine;
    qv2::search::CSearchRequest m_request;  // the copy the running search reads
    unsigned long long m_nGeneration = 0;    // of the catalogue being searched
    std::vector<qv2::search::CSearchHit> m_pending;
    QElapsedTimer m_lastFlush;

    QLabel* m_pIcon = nullptr;
    QLineEdit* m_pPattern = nullptr;
    QPushButton* m_pSearch = nullptr;
    CSearchResultsList* m_pResults = nullptr;
    CCategoryList* m_pCategories = nullptr;
    QLabel* m_pFound = nullptr;
    CDialogSearchProgress* m_pProgress = nullptr;
};
