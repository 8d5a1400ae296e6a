/*
 * Runs the CDDB lookup from a window: the first show schedules OnInitDialog, which fills the site
 * and category boxes and lists plain track rows, and Start calls OnButtonQuery, which reads the
 * table again and fetches the entry. Both do their slow work through Wait, which stays in a local
 * event loop while a worker runs the job, so Cancel can still be pressed. The members hold the
 * state; ReadControls copies widgets into them and ShowValues copies them back. OK collects the
 * track rows, and Cancel during a request closes the dialog after the waiting handler has regained
 * control.
 */
#include "cddb/DialogCddb.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <memory>

#include "cddb/AudioToc.h"
#include "cddb/CddbClient.h"
#include "cddb/CddbLookup.h"
#include "cddb/CddbServices.h"
#include "cddb/SiteCombo.h"
#include "core/Messages.h"
#include "widgets/IconButton.h"
#include "widgets/ScreenText.h"

namespace {

constexpr int kDialogIcon = 156;
constexpr int kTrackIcon = 167;
constexpr int kStartIcon = 189;
constexpr int kBytesRole = Qt::UserRole;  // a track row's catalogue bytes

QString Screen(const std::string& bytes) { return qv2::ToScreenText(bytes); }
std::string Bytes(const QString& text) { return qv2::ToCatalogueBytes(text); }

// What a worker needs to read a table: the device outlives any request.
struct CTocJob {
    qv2::ICdAudioDevice* device = nullptr;
    std::string drive;
    // Shared, because a cancelled read may still be writing the table after the handler that
    // started it has returned.
    std::shared_ptr<CAudioToc> toc = std::make_shared<CAudioToc>();
};

void ShowTocMessages() {
    qv2::ShowMessage(CAudioToc::kReadFailedText);
    qv2::ShowMessage(CAudioToc::kInsertCdText);
}

}  // namespace

CDialogCddb::CDialogCddb(QWidget* parent) : QDialog(parent) {
    setWindowTitle("CDDB Dialog");
    BuildControls();
    connect(&m_wait, &qv2::cddb::CRequestWait::waitingChanged, this, &CDialogCddb::SetBusy);
}

CDialogCddb::~CDialogCddb() = default;

void CDialogCddb::BuildControls() {
    // Gives a control its id as object name and an entry in the list that Control() searches.
    auto remember = [this](int id, QWidget* w) {
        w->setObjectName(QString::number(id));
        m_controls.emplace_back(id, w);
    };
    auto* outer = new QVBoxLayout(this);

    // The disc.
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(qv2::FormIcon(kDialogIcon).pixmap(32));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* disc = new QFormLayout;
    m_pNumberLabel = new QLabel(this);
    m_pNameLabel = new QLabel(this);
    remember(kStaticNumber, m_pNumberLabel);
    remember(kStaticName, m_pNameLabel);
    disc->addRow("CD :", m_pNumberLabel);
    disc->addRow("CD Name :", m_pNameLabel);
    top->addLayout(disc, 1);
    outer->addLayout(top);

    // Site and category.
    auto* server = new QGridLayout;
    m_pSite = new QComboBox(this);
    m_pSite->setEditable(true);
    // Typed text counts as a choice but is not added to the list.
    m_pSite->setInsertPolicy(QComboBox::NoInsert);
    m_pSite->setMinimumContentsLength(34);
    remember(kComboSite, m_pSite);
    m_pCategory = new QComboBox(this);
    m_pCategory->setEditable(true);
    m_pCategory->setInsertPolicy(QComboBox::NoInsert);
    m_pCategory->setMinimumContentsLength(14);
    remember(kComboCategory, m_pCategory);
    m_pQuery = new qv2::CIconButton(this);
    m_pQuery->setText("Start");
    // Otherwise Start would become the default button while it has the focus, and Enter would
    // query instead of confirming.
    m_pQuery->setAutoDefault(false);
    remember(kButtonQuery, m_pQuery);
    server->addWidget(new QLabel("Select the nearest site:", this), 0, 0);
    server->addWidget(m_pSite, 0, 1, 1, 2);
    server->addWidget(new QLabel("Select Category:", this), 1, 0);
    server->addWidget(m_pCategory, 1, 1);
    server->addWidget(m_pQuery, 1, 2);
    server->setColumnStretch(1, 1);
    outer->addLayout(server);

    // What the server knows of the disc.
    auto* info = new QGroupBox("CD Information", this);
    auto* infoRow = new QHBoxLayout(info);
    m_pTracks = new QTreeWidget(info);
    m_pTracks->setRootIsDecorated(false);
    m_pTracks->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTracks->setMinimumWidth(240);
    m_pTracks->setMinimumHeight(200);
    remember(kListTracks, m_pTracks);
    infoRow->addWidget(m_pTracks, 1);
    auto* fields = new QFormLayout;
    m_pArtistLabel = new QLabel(info);
    m_pTitleLabel = new QLabel(info);
    m_pYearLabel = new QLabel(info);
    remember(kStaticArtist, m_pArtistLabel);
    remember(kStaticTitle, m_pTitleLabel);
    remember(kStaticYear, m_pYearLabel);
    fields->addRow("Artist / Band Name:", m_pArtistLabel);
    fields->addRow("Album Title:", m_pTitleLabel);
    fields->addRow("Release Year:", m_pYearLabel);
    for (QLabel* l : {m_pNumberLabel, m_pNameLabel, m_pArtistLabel, m_pTitleLabel, m_pYearLabel}) {
        // These texts come from a server or the catalogue, so markup in them is shown as it stands
        // instead of being rendered.
        l->setTextFormat(Qt::PlainText);
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    for (QLabel* l : {m_pArtistLabel, m_pTitleLabel, m_pYearLabel}) {
        l->setWordWrap(true);
        l->setMinimumWidth(180);
    }
    infoRow->addLayout(fields, 1);
    outer->addWidget(info, 1);

    auto* options = new QGroupBox("Options", this);
    auto* optionRows = new QVBoxLayout(options);
    m_pReplaceName = new QCheckBox("Replace CD Name with Album Title", options);
    m_pReplaceArtist = new QCheckBox("Replace Artist Info with Album Artist / Year", options);
    remember(kCheckReplaceName, m_pReplaceName);
    remember(kCheckReplaceArtist, m_pReplaceArtist);
    optionRows->addWidget(m_pReplaceName);
    optionRows->addWidget(m_pReplaceArtist);
    outer->addWidget(options);

    auto* buttons = new QDialogButtonBox(this);
    m_pOk = buttons->addButton(QDialogButtonBox::Ok);
    m_pCancel = buttons->addButton(QDialogButtonBox::Cancel);
    m_pOk->setDefault(true);
    m_pOk->setText("OK");
    m_pCancel->setText("Cancel");
    m_pOk->setObjectName("1");
    m_pCancel->setObjectName("2");
    outer->addWidget(buttons);

    connect(m_pOk, &QPushButton::clicked, this, &CDialogCddb::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CDialogCddb::reject);
    connect(m_pQuery, &QPushButton::clicked, this, &CDialogCddb::OnButtonQuery);
    // clicked fires for the user's clicks and not for setChecked, so ShowValues can set a box
    // without flipping its option.
    connect(m_pReplaceName, &QCheckBox::clicked, this, &CDialogCddb::OnCheckReplaceName);
    connect(m_pReplaceArtist, &QCheckBox::clicked, this, &CDialogCddb::OnCheckReplaceArtist);
}

// Returns null for an id that was not registered. OK and Cancel are not registered; they have
// accessors of their own.
QWidget* CDialogCddb::Control(int id) const {
    for (const auto& [controlId, widget] : m_controls)
        if (controlId == id) return widget;
    return nullptr;
}

void CDialogCddb::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog hidden and shown again gets another show event, but the opening steps must start
    // just once.
    if (m_bInitStarted) return;
    m_bInitStarted = true;
    // The dialog is painted before it waits for the server.
    QTimer::singleShot(0, this, &CDialogCddb::OnInitDialog);
}

void CDialogCddb::ReadControls() {
    m_strSite = Bytes(m_pSite->currentText());
    m_strCategory = Bytes(m_pCategory->currentText());
    m_bOptionA = m_pReplaceArtist->isChecked();
    m_bOptionB = m_pReplaceName->isChecked();
}

// Writes the members over the widgets, so edits not yet fetched with ReadControls are lost. The
// two combo boxes are left alone when their text already matches, which keeps cursor and
// selection.
void CDialogCddb::ShowValues() {
    m_pNumberLabel->setText(Screen(m_strNumber));
    m_pNameLabel->setText(Screen(m_strName));
    if (m_pSite->currentText() != Screen(m_strSite)) m_pSite->setEditText(Screen(m_strSite));
    if (m_pCategory->currentText() != Screen(m_strCategory)) m_pCategory->setEditText(Screen(m_strCategory));
    m_pArtistLabel->setText(Screen(m_strArtist));
    m_pTitleLabel->setText(Screen(m_strTitle));
    m_pYearLabel->setText(Screen(m_strYear));
    m_pReplaceArtist->setChecked(m_bOptionA);
    m_pReplaceName->setChecked(m_bOptionB);
}

// Each row keeps its original bytes beside the screen text, so accept() can return them exactly
// without converting the shown text back.
void CDialogCddb::SetTrackRows(const std::vector<std::string>& rows) {
    m_pTracks->clear();
    const QIcon icon = qv2::FormIcon(kTrackIcon);
    for (const std::string& row : rows) {
        auto* item = new QTreeWidgetItem(m_pTracks, QStringList{Screen(row)});
        item->setIcon(0, icon);
        item->setData(0, kBytesRole, QByteArray::fromStdString(row));
    }
}

// Called through waitingChanged when a wait starts and ends. Cancel is left out so that it stays
// usable, and the option boxes come back only for a disc with a number.
void CDialogCddb::SetBusy(bool busy) {
    for (QWidget* w : {static_cast<QWidget*>(m_pSite), static_cast<QWidget*>(m_pCategory),
                       static_cast<QWidget*>(m_pQuery), static_cast<QWidget*>(m_pOk)})
        w->setEnabled(!busy);
    const bool boxes = !busy && !m_strNumber.empty();
    m_pReplaceName->setEnabled(boxes);
    m_pReplaceArtist->setEnabled(boxes);
}

bool CDialogCddb::Wait(qv2::cddb::CRequestWait::Job job) {
    std::string error;
    bool finished = false;
    try {
        finished = m_wait.Run(std::move(job));
    } catch (const std::exception& e) {
        error = e.what();
    }
    // Comes before the error check: a cancelled request may end with an exception, which should
    // raise no message box. It also covers a job that finished just as Cancel was pressed, for
    // which Run returns true.
    if (m_bRejectAfterWait) return false;
    if (!error.empty()) {
        // The transport's own text; the dialog stays open.
        qv2::ShowMessage(error, qv2::MsgIcon::Error);
        return false;
    }
    return finished;
}

// Must follow a Wait before its results are used, because after a cancel the worker may still be
// writing them. On true the dialog is already closed and the handler has to return at once.
bool CDialogCddb::CloseIfCancelled() {
    if (!m_bRejectAfterWait) return false;
    QDialog::reject();
    return true;
}

void CDialogCddb::OnInitDialog() {
    // The dialog may have been closed between the show event and this timer call.
    if (m_bOpened || !isVisible()) return;
    const qv2::cddb::CLookupServices& services = qv2::cddb::Services();

    // 1, 2: the site from the settings, the site list.
    if (m_pSettings) {
        // The first matching key wins; without one, m_strSite keeps the value it had.
        for (const auto& [key, value] : *m_pSettings)
            if (key == qv2::kCddbActiveKey) {
                m_strSite = value;
                break;
            }
    }
    qv2::cddb::AddSiteEntries(m_pSite);
    m_pSite->setEditText(Screen(m_strSite));

    // 3: the categories of the default host.
    auto categories = std::make_shared<std::vector<std::string>>();
    // The job owns copies of what it uses and shares the vector, so a cancelled request can end
    // after the dialog is gone. After a failed request the opening goes on, if need be with
    // "automatic" as the sole entry.
    Wait([categories, makeHttp = services.makeHttp, host = services.defaultHost](const std::atomic<bool>& cancel) {
        const auto http = makeHttp(&cancel);
        CCddbClient client(*http, host);
        client.ListCategories(*categories);
    });
    if (CloseIfCancelled()) return;
    QStringList items{QStringLiteral("automatic")};
    for (const std::string& c : *categories) items << Screen(c);
    // The fixed entry is sorted in with the rest, ignoring case: "automatic", "Rock" and "blues"
    // end up as automatic, blues, Rock.
    std::sort(items.begin(), items.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    m_pCategory->clear();
    m_pCategory->addItems(items);
    // Filling an empty combo box selects its first item, so the wanted category is put back
    // afterwards.
    m_pCategory->setEditText(Screen(m_strCategory));

    // 4: the track list.
    m_pTracks->setHeaderLabels({"Song"});
    m_pTracks->setIconSize(QSize(16, 16));
    m_pTracks->header()->resizeSection(0, 220);

    // 5: the rows of the disc in the drive, read on the worker (a drive may spin up).
    CTocJob toc{services.device, m_strDrive};
    // This job ignores the cancel flag: after a cancel the window moves on while the read runs to
    // its end on the shared table.
    Wait([toc](const std::atomic<bool>&) { toc.toc->ReadToc(*toc.device, toc.drive); });
    if (CloseIfCancelled()) return;
    // Not fatal: the opening goes on, so the user can insert a disc and press Start, which reads
    // the table afresh.
    if (toc.toc->TrackCount() < 1) {
        ShowTocMessages();
    } else {
        SetTrackRows(qv2::cddb::TrackRows(toc.toc->TrackCount()));
    }

    // 6: a disc without number gets neither option.
    if (m_strNumber.empty()) {
        // Must happen before ShowValues, which then shows both boxes unticked.
        m_bOptionA = false;
        m_bOptionB = false;
        m_pReplaceName->setEnabled(false);
        m_pReplaceArtist->setEnabled(false);
    }

    // 7.
    ShowValues();
    m_pQuery->SetIcon(qv2::FormIcon(kStartIcon), 16);
    m_pQuery->SetTooltipText("Start");
    m_bOpened = true;
    emit opened();
}

void CDialogCddb::OnButtonQuery() {
    // A request started from within another's event loop would nest a second wait inside it.
    if (m_wait.IsWaiting()) return;
    // The widgets are read first because ShowValues below would otherwise undo the user's choice
    // of site and category. Clearing the old entry keeps a failed lookup from leaving an earlier
    // disc's titles for OK to take.
    ReadControls();
    m_strArtist.clear();
    m_strTitle.clear();
    m_strYear.clear();
    m_pTracks->clear();
    ShowValues();

    const qv2::cddb::CLookupServices& services = qv2::cddb::Services();
    CTocJob toc{services.device, m_strDrive};
    Wait([toc](const std::atomic<bool>&) { toc.toc->ReadToc(*toc.device, toc.drive); });
    if (CloseIfCancelled()) return;
    if (toc.toc->TrackCount() < 1) {
        ShowTocMessages();
        return;
    }

    auto result = std::make_shared<qv2::cddb::CLookupResult>();
    // Site and category are copied as they stand at this press. The table read has ended by now,
    // so the worker can share the table without a second writer.
    const bool done = Wait([result, makeHttp = services.makeHttp, toc = toc.toc, site = m_strSite,
                            category = m_strCategory](const std::atomic<bool>& cancel) {
        const auto http = makeHttp(&cancel);
        *result = qv2::cddb::LookUp(*http, *toc, site, category);
    });
    if (CloseIfCancelled()) return;
    // Otherwise Wait has already shown the error. After an error or NotFound the artist and the
    // track list stay empty.
    if (done) {
        if (result->outcome == qv2::cddb::CLookupResult::Outcome::NotFound) {
            qv2::ShowMessage(qv2::cddb::kNotFoundText);
        } else if (result->outcome == qv2::cddb::CLookupResult::Outcome::Found) {
            m_strArtist = result->entry.m_strArtist;
            m_strTitle = result->entry.m_strTitle;
            m_strYear = result->entry.m_strYear;
            SetTrackRows(result->entry.m_tracks);
        }
    }
    ShowValues();
}

// Flips the option along with the box; accept() reads the boxes themselves through ReadControls.
void CDialogCddb::OnCheckReplaceName() { m_bOptionB = !m_bOptionB; }
void CDialogCddb::OnCheckReplaceArtist() { m_bOptionA = !m_bOptionA; }

void CDialogCddb::accept() {
    if (m_wait.IsWaiting()) return;
    // The artist is also empty before any lookup. The rows are collected all the same, so the
    // names may then be the plain "Track 01" texts.
    if (m_strArtist.empty()) m_strStatus = kStatusNoData;
    for (int i = 0; i < m_pTracks->topLevelItemCount(); ++i)
        m_trackNames.push_back(m_pTracks->topLevelItem(i)->data(0, kBytesRole).toByteArray().toStdString());
    ReadControls();
    QDialog::accept();
}

// During a wait the handler that started the request is still on the stack and will use the
// members, so closing is put off: the flag is set, Cancel ends the loop, and CloseIfCancelled then
// closes the dialog.
void CDialogCddb::reject() {
    if (m_wait.IsWaiting()) {
        m_bRejectAfterWait = true;
        m_wait.Cancel();
        return;
    }
    QDialog::reject();
}
