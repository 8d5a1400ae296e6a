#pragma once
// The CDDB page of the settings dialog (form 169): the active CDDB site, which the
// CDDB dialog starts with, and "Save", which writes the catalogue at once.
#include <QWidget>

#include <string>

#include "settings/PageSave.h"

#include "core/Settings.h"

class CDiscList;
class QComboBox;
class QPushButton;

class CDialogSheetCddb : public QWidget {
    Q_OBJECT
public:
    enum ControlId { kComboSite = 1091, kButtonDefaultSite = 1076, kButtonSave = 1083 };

    explicit CDialogSheetCddb(QWidget* parent = nullptr);

    // Handed over by the settings dialog before OnInitDialog.
    CDiscList* m_pDiscs = nullptr;
    std::string m_strPathName;
    // How "Save" writes the file; the document's writer in the program.
    qv2::settings::CatalogueWriter m_writeCatalogue;
    qv2::CSettingsMap* m_pSettings = nullptr;  // its "CDDB" map is changed in place

    std::string m_strSite;  // the text of 1091

    void OnInitDialog();
    void OnButtonDefaultSite();
    void OnButtonSave();

    QComboBox* SiteBox() const { return m_pSite; }
    QPushButton* DefaultSiteButton() const { return m_pDefault; }
    QPushButton* SaveButton() const { return m_pSave; }

private:
    QComboBox* m_pSite = nullptr;
    QPushButton* m_pDefault = nullptr;
    QPushButton* m_pSave = nullptr;
};
