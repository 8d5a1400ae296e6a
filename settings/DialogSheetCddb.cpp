/*
 * Edits the site that the CDDB dialog starts with. m_strSite follows the text of the box through a
 * signal, and the buttons work from that member and not from the box. The default-site button puts
 * the site into the settings map at once, while Save only writes the catalogue. OnInitDialog must
 * run after the settings pointer is set.
 */
#include "settings/DialogSheetCddb.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "cddb/CddbSites.h"
#include "cddb/SiteCombo.h"
#include "core/Messages.h"
#include "settings/PageSave.h"
#include "widgets/ScreenText.h"

CDialogSheetCddb::CDialogSheetCddb(QWidget* parent) : QWidget(parent) {
    // The fallback when the settings name no active site; the site table must therefore have at
    // least one entry.
    m_strSite = qv2::cddb::Sites()[0].entry;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* group = new QGroupBox("CDDB Options", this);
    auto* rows = new QVBoxLayout(group);
    rows->addWidget(new QLabel("Active CDDB site:", group));
    m_pSite = new QComboBox(group);
    m_pSite->setObjectName(QString::number(kComboSite));
    m_pSite->setEditable(true);
    // Typed text stays in the edit field and is not added to the drop-down entries on Enter.
    m_pSite->setInsertPolicy(QComboBox::NoInsert);
    m_pSite->setMinimumContentsLength(34);
    rows->addWidget(m_pSite);
    auto* buttons = new QHBoxLayout;
    m_pDefault = new QPushButton("Defualt Site", group);
    m_pDefault->setObjectName(QString::number(kButtonDefaultSite));
    m_pDefault->setToolTip("Makes the site in the box the one the CDDB dialog starts with");
    m_pSave = new QPushButton("Save", group);
    m_pSave->setObjectName(QString::number(kButtonSave));
    m_pSave->setToolTip("Writes the catalogue to its file now");
    for (QPushButton* b : {m_pDefault, m_pSave}) b->setAutoDefault(false);
    buttons->addWidget(m_pDefault);
    buttons->addStretch(1);
    buttons->addWidget(m_pSave);
    rows->addLayout(buttons);
    rows->addStretch(1);
    outer->addWidget(group);

    // Fires for changes made by code as well as by typing, so each setEditText also rewrites
    // m_strSite.
    connect(m_pSite, &QComboBox::currentTextChanged, this,
            [this](const QString& text) { m_strSite = qv2::ToCatalogueBytes(text); });
    connect(m_pDefault, &QPushButton::clicked, this, &CDialogSheetCddb::OnButtonDefaultSite);
    connect(m_pSave, &QPushButton::clicked, this, &CDialogSheetCddb::OnButtonSave);
}

void CDialogSheetCddb::OnInitDialog() {
    if (m_pSettings) {
        if (const auto active = m_pSettings->MapValue(qv2::kCddbKey, qv2::kCddbActiveKey)) m_strSite = *active;
    }
    // Kept apart from m_strSite, because adding entries to an empty QComboBox can make the first
    // one current; that would replace the text and, through the signal, m_strSite. Setting the
    // text again after the filling restores both.
    const QString site = qv2::ToScreenText(m_strSite);
    m_pSite->setEditText(site);
    qv2::cddb::AddSiteEntries(m_pSite);
    m_pSite->setEditText(site);
}

// An empty box is ignored, so the active site already stored is not wiped out.
void CDialogSheetCddb::OnButtonDefaultSite() {
    if (m_strSite.empty() || !m_pSettings) return;
    m_pSettings->SetMapValue(qv2::kCddbKey, qv2::kCddbActiveKey, m_strSite);
}

// Does not store the site in the box: a site typed without pressing the default-site button is not
// put into the settings here.
void CDialogSheetCddb::OnButtonSave() {
    if (!m_pDiscs) return;
    if (m_strPathName.empty()) {
        qv2::ShowMessage(qv2::settings::kSaveDocumentFirstText, qv2::MsgIcon::Information);
        return;
    }
    // The result is dropped because the writer tells the user about a failure itself.
    if (m_writeCatalogue) m_writeCatalogue(*m_pDiscs, m_strPathName);
}
