#pragma once
// The commands panel (form 102): the current disc's label fields and the buttons of the
// main operations. Menu commands and accelerators reach it through the disc tree. It
// holds no catalogue data of its own: it reads and writes the document.
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "shell/Panes.h"
#include "shell/View.h"

class CCompletionComboBox;
class CDialogSearch;
class CScanThread;
class QButtonGroup;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace qv2 {
class CIconButton;
}

class CCommandsView : public QWidget, public CView, public qv2::ICommandsPanel {
    Q_OBJECT
public:
    explicit CCommandsView(CQV2Doc* document, QWidget* parent = nullptr);
    ~CCommandsView() override;

    void OnInitialUpdate() override;
    QWidget* Widget() override { return this; }

    // Shows the label fields of the current disc and the catalogue statistics.
    void ShowCurrentDisc() override;

    void OnButtonScan() override;
    void OnButtonGaps() override;
    void OnButtonDelete() override;
    void StartCddbLookup() override;
    void OnButtonChangeNumber() override;
    void OnButtonShowCD() override;
    void OnButtonNameSearch() override;
    void OnButtonFileSearch() override;
    void OnButtonLend() override;
    void OnButtonGetBack() override;
    void OnButtonAvailable() override;
    void OnButtonNotAvailable() override;
    void OnButtonSaveArtist() override;

    // Edit changes of the fields.
    void OnChangeEditNumber();
    void OnChangeEditName();
    void OnChangeEditFindNumber();
    void OnChangeEditArtist();
    void OnEditchangeComboSearch();
    void OnEditchangeComboLend();

    // The scan window's commands: 32829 (disc saved) and 32827 (window gone).
    void OnScanFinished(QObject* scanWindow);
    void OnScanClosed(QObject* scanWindow);
    CScanThread* ScanThread() const { return m_pScanThread.get(); }
    // After a scan that saw audio tracks: offers the CDDB lookup of the scanned drive.
    void OfferCddbLookup(const std::string& driveRoot);
    // The catalogue has discs and the current disc has a ".cda" file record.
    bool HasAudioTracks();
    // The CDDB dialog for the drive; OK applies its result to the current disc.
    void OnButtonCddb(const std::string& driveRoot);

    // Opens a search window for the request (pattern, "names" or "files", "all" or
    // "byCat"). The panel keeps a copy of every request and, for "byCat", of the
    // selected categories, for the whole life of the windows.
    void OpenSearch(const std::vector<std::string>& request) override;
    const std::vector<std::string>& LoadRequest(std::size_t position) const { return m_requests.at(position); }
    std::vector<std::string>& KeptRequest(std::size_t position) override { return m_requests.at(position); }
    // The search windows, oldest first; they live as long as the panel.
    const std::vector<CDialogSearch*>& SearchWindows() const { return m_searchWindows; }
    std::size_t RequestCount() const { return m_requests.size(); }
    const std::vector<std::string>& SearchRequest() const { return m_searchRequest; }

    // The values exchanged with the controls (catalogue bytes).
    std::string m_strNumber, m_strName, m_strLocation, m_strArtist, m_strQuality;
    std::string m_strSearch, m_strLend, m_strLastEntry, m_strDiscCount;
    int m_nSearchScope = 0;  // 0 "Everything", 1 "By Category"
    int m_nFindNumber = 1;

    // The controls, by resource number.
    QWidget* Control(int id) const;
    CCompletionComboBox* SearchBox() const { return m_pSearch; }
    CCompletionComboBox* LendBox() const { return m_pLend; }

protected:
    bool event(QEvent* event) override;

private:
    void BuildControls();
    qv2::CIconButton* AddButton(int id, int icon, const char* tooltip, void (CCommandsView::*handler)());
    // Data exchange: the controls into the values, and back.
    void ReadControls();
    void ShowValues();
    void SetRouting(int enterTarget);
    bool CatalogueEmpty() const;
    bool FindNumberFieldEmpty() const;
    void WriteArtistAndQuality();
    void Search(const char* kind, const char* emptyMessage);
    void OnEditchangeCombo(CCompletionComboBox* box, int enterTarget, const char* key, const char* missingMessage);
    // The disc the tree shows for a number chosen in a list ("-1": none).
    void ShowChosenDisc(const std::string& number);
    void EndScan();

    std::unique_ptr<CScanThread> m_pScanThread;
    std::vector<std::string> m_searchRequest;
    std::vector<std::vector<std::string>> m_requests;  // requests and category lists of the search windows
    std::vector<CDialogSearch*> m_searchWindows;

    QLineEdit* m_pNumber = nullptr;
    QLineEdit* m_pName = nullptr;
    QLineEdit* m_pFindNumber = nullptr;
    QLineEdit* m_pArtist = nullptr;
    QLineEdit* m_pQuality = nullptr;
    QLabel* m_pLocation = nullptr;
    QLabel* m_pLastEntry = nullptr;
    QLabel* m_pDiscCount = nullptr;
    QRadioButton* m_pEverything = nullptr;
    QRadioButton* m_pByCategory = nullptr;
    CCompletionComboBox* m_pSearch = nullptr;
    CCompletionComboBox* m_pLend = nullptr;
    std::vector<std::pair<int, QWidget*>> m_controls;
};
