/*
 * Frames the settings pages: a list on the left switches a stacked widget on the right. The
 * constructor only builds widgets; exec() then hands the caller's settings, path, discs and writer
 * to the pages, so those fields must be set before it runs. The CDDB page works on the settings
 * map itself, while the list page gets copies that accept() writes back.
 */
#include "settings/DialogSettings.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "core/DiscList.h"
#include "platform/sys/CatalogueFiles.h"
#include "settings/DialogSheetActiveList.h"
#include "settings/DialogSheetCddb.h"
#include "widgets/IconButton.h"

namespace {
constexpr int kCddbPageIcon = 296;
constexpr int kListPageIcon = 248;
constexpr int kGroupPicture = 246;
}  // namespace

CDialogSettings::CDialogSettings(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Vaultaro Settings");
    auto* outer = new QVBoxLayout(this);
    auto* body = new QHBoxLayout;

    m_pPages = new QListWidget(this);
    m_pPages->setObjectName(QString::number(kListPages));
    m_pPages->setViewMode(QListView::IconMode);
    m_pPages->setIconSize(QSize(32, 32));
    m_pPages->setFlow(QListView::TopToBottom);
    m_pPages->setMovement(QListView::Static);
    m_pPages->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pPages->setGridSize(QSize(80, 64));
    m_pPages->setFixedWidth(92);
    body->addWidget(m_pPages);

    m_pGroup = new QGroupBox(this);
    m_pGroup->setObjectName(QString::number(kGroupIcon));
    auto* groupRows = new QVBoxLayout(m_pGroup);
    auto* picture = new QLabel(m_pGroup);
    picture->setPixmap(qv2::FormIcon(kGroupPicture).pixmap(32));
    groupRows->addWidget(picture, 0, Qt::AlignLeft);
    m_pPlaceholder = new QStackedWidget(m_pGroup);
    m_pPlaceholder->setObjectName(QString::number(kPlaceholder));
    m_pCddbPage = new CDialogSheetCddb(m_pPlaceholder);
    m_pListPage = new CDialogSheetActiveList(m_pPlaceholder);
    m_pPlaceholder->addWidget(m_pCddbPage);
    m_pPlaceholder->addWidget(m_pListPage);
    groupRows->addWidget(m_pPlaceholder, 1);
    body->addWidget(m_pGroup, 1);
    outer->addLayout(body, 1);

    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(QDialogButtonBox::Ok);
    m_pCancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_pOk->setText("OK");
    m_pCancel->setText("Cancel");
    // Enter presses OK; the pages switch off auto-default on their own buttons so that none of
    // them takes the key over.
    m_pOk->setDefault(true);
    outer->addWidget(buttons);
    connect(m_pOk, &QPushButton::clicked, this, &CDialogSettings::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CDialogSettings::reject);
    // A click on another item fires this signal and the one below; the second call just selects
    // the page that is already up.
    connect(m_pPages, &QListWidget::itemClicked, this, &CDialogSettings::OnClickPageList);
    // The arrow keys move through the pages as clicks do.
    connect(m_pPages, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { OnClickPageList(item); });
    resize(520, 340);
}

// The setup happens here and not in the constructor because the caller fills the public fields in
// between. Showing the dialog by show() or open() would skip it and leave the page list empty.
int CDialogSettings::exec() {
    OnInitDialog();
    return QDialog::exec();
}

void CDialogSettings::OnInitDialog() {
    // Each item goes to the top: "Search" shows first, "CDDB" second.
    auto* cddbItem = new QListWidgetItem(qv2::FormIcon(kCddbPageIcon), kCddbPage);
    m_pPages->insertItem(0, cddbItem);
    m_pPages->insertItem(0, new QListWidgetItem(qv2::FormIcon(kListPageIcon), kListPage));

    // Must be settled before the pages get it, as each page takes its own copy of the function and
    // would not notice a later change.
    if (!m_writeCatalogue) {
        m_writeCatalogue = [](const CDiscList& discs, const std::string& path) {
            return qv2::settings::SaveCatalogueNow(qv2::DiskCatalogueStorage(), discs, path);
        };
    }
    m_pCddbPage->m_writeCatalogue = m_writeCatalogue;
    m_pListPage->m_writeCatalogue = m_writeCatalogue;

    // The page's OnInitDialog reads the active site from the settings, so the fields have to be in
    // place before that call.
    m_pCddbPage->m_pSettings = m_pSettings;
    m_pCddbPage->m_strPathName = m_strPathName;
    m_pCddbPage->m_pDiscs = m_pDiscs;
    m_pCddbPage->OnInitDialog();

    // The fresh lists have no choice yet, which matches the page's drop-down starting at index -1.
    // Without settings the page works on empty copies.
    if (m_pSettings) m_pListPage->m_lists = qv2::settings::CActiveLists::FromSettings(*m_pSettings);
    m_pListPage->m_strPathName = m_strPathName;
    m_pListPage->m_pDiscs = m_pDiscs;

    // Shown first: the CDDB page, its item marked so the list tells which page is up.
    m_pPlaceholder->setCurrentWidget(m_pCddbPage);
    m_pPages->setCurrentItem(cddbItem);
}

// Pages are matched by item text, so the items must carry the same constants they were created
// with. The item is null when the list loses its current item.
void CDialogSettings::OnClickPageList(QListWidgetItem* item) {
    if (!item) return;
    if (item->text() == kCddbPage) m_pPlaceholder->setCurrentWidget(m_pCddbPage);
    if (item->text() == kListPage) m_pPlaceholder->setCurrentWidget(m_pListPage);
}

// The only place where the dialog itself writes the copies back; Cancel goes to reject(), which
// leaves them unused.
void CDialogSettings::accept() {
    if (m_pSettings) m_pListPage->m_lists.ApplyTo(*m_pSettings);
    QDialog::accept();
}
