#pragma once
// The settings dialog (form 168): a list of pages on the left, the chosen page on the
// right. The list page's copies reach the settings at OK; what a page did at once
// ("Defualt Site", "Save") stays also after Cancel.
#include <QDialog>

#include <string>

#include "core/Settings.h"
#include "settings/PageSave.h"

class CDiscList;
class CDialogSheetActiveList;
class CDialogSheetCddb;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QStackedWidget;

class CDialogSettings : public QDialog {
    Q_OBJECT
public:
    enum ControlId { kListPages = 1037, kPlaceholder = 1074, kGroupIcon = 1096 };
    static constexpr const char* kCddbPage = "CDDB";
    static constexpr const char* kListPage = "Search";

    explicit CDialogSettings(QWidget* parent = nullptr);

    // Given by the caller before the run.
    qv2::CSettingsMap* m_pSettings = nullptr;
    std::string m_strPathName;  // empty for a catalogue never saved
    CDiscList* m_pDiscs = nullptr;
    // How the pages' "Save" writes the file; without one, straight to the disk.
    qv2::settings::CatalogueWriter m_writeCatalogue;

    int exec() override;
    void accept() override;
    // Shows the page of the item clicked in the page list.
    void OnClickPageList(QListWidgetItem* item);

    CDialogSheetCddb* CddbPage() const { return m_pCddbPage; }
    CDialogSheetActiveList* ListPage() const { return m_pListPage; }
    QListWidget* PageList() const { return m_pPages; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

private:
    void OnInitDialog();

    QListWidget* m_pPages = nullptr;
    QGroupBox* m_pGroup = nullptr;
    QStackedWidget* m_pPlaceholder = nullptr;
    CDialogSheetCddb* m_pCddbPage = nullptr;
    CDialogSheetActiveList* m_pListPage = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
};
