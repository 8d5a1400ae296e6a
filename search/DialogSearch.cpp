/*
 * Runs one search window: it copies the panel's kept request into m_request, lets m_engine search
 * it, and shows the hits the engine hands back through the host methods. OnButtonSearch stays
 * inside DoSearch for the whole search, while ProcessPendingEvents lets the windows react, so
 * other handlers of this class can run in the middle of it. Hits gather in m_pending and reach the
 * list through FlushHits. Edits of the pattern and deleted categories go into the kept request and
 * count from the next search on.
 */
#include "search/DialogSearch.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>

#include "collection/CategoryList.h"
#include "core/Messages.h"
#include "core/TextRules.h"
#include "platform/qt/Desktop.h"
#include "platform/sys/Drives.h"
#include "search/DialogSearchProgress.h"
#include "search/FoundFileActions.h"
#include "search/SearchIds.h"
#include "search/SearchResultsList.h"
#include "shell/Panes.h"
#include "shell/QV2Doc.h"
#include "widgets/IconButton.h"
#include "widgets/OwnWindow.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"

namespace {

namespace search = qv2::search;

constexpr const char* kEnterPattern = "Please, enter the name to search for.";
constexpr const char* kDeleteFault = "CDialogSearch::OnSearchDelete() #Undefined Error";

// Up to this many rows, hits show at every turn of the events.
constexpr int kRowsShownAtOnce = 10000;
// The least time between two insertions by ProcessPendingEvents once the list is that long.
constexpr qint64 kLongListFlushMs = 250;

search::CSearchEngine::Clock::duration g_eventInterval = std::chrono::milliseconds(15);

QLabel* Heading(const char* text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

void CDialogSearch::SetEventInterval(search::CSearchEngine::Clock::duration interval) { g_eventInterval = interval; }

// Only builds the window. The engine receives it as host before the widgets exist, so no search
// may start in here; OnInitDialog has to follow to load the request and search.
CDialogSearch::CDialogSearch(CQV2Doc* document, qv2::ICommandsPanel& owner, std::size_t requestPosition,
                             std::optional<std::size_t> categoryPosition, QWidget* parent)
    : QDialog(parent),
      m_pDocument(document),
      m_owner(owner),
      m_nRequestPosition(requestPosition),
      m_nCategoryPosition(categoryPosition),
      m_engine(*this) {
    setObjectName("139");
    setWindowTitle("Search Result");
    setSizeGripEnabled(true);
    m_engine.SetEventInterval(g_eventInterval);

    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    m_pIcon = new QLabel(this);
    m_pIcon->setObjectName("1042");
    m_pIcon->setFixedSize(32, 32);
    top->addWidget(m_pIcon);
    top->addWidget(new QLabel("Search Pattern", this));
    m_pPattern = new QLineEdit(this);
    m_pPattern->setObjectName("1043");
    top->addWidget(m_pPattern, 1);
    m_pSearch = new QPushButton("Search", this);
    m_pSearch->setObjectName("1045");
    // With autoDefault off, Return belongs to OK, the default button, even while this button has
    // the focus.
    m_pSearch->setAutoDefault(false);
    top->addWidget(m_pSearch);
    layout->addLayout(top);

    auto* lists = new QGridLayout;
    lists->addWidget(Heading("Search Result", this), 0, 0);
    lists->addWidget(new QLabel("Selected Categories", this), 0, 1);
    m_pResults = new CSearchResultsList(this);
    m_pResults->setObjectName("1037");
    m_pResults->setContextMenuPolicy(Qt::CustomContextMenu);
    lists->addWidget(m_pResults, 1, 0);
    m_pCategories = new CCategoryList("Category", 120, this);
    m_pCategories->setObjectName("1046");
    m_pCategories->SetItemIcon(qv2::FormIcon(qv2::pictures::kCategoryIcon));
    m_pCategories->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pCategories->setFixedWidth(150);
    // The first header click sorts the categories ascending.
    m_pCategories->m_sortState[qv2::listui::SortStateKey(0)] = "true";
    lists->addWidget(m_pCategories, 1, 1);
    lists->setColumnStretch(0, 1);
    lists->setRowStretch(1, 1);
    layout->addLayout(lists, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel("Found Items", this));
    m_pFound = new QLabel(this);
    m_pFound->setObjectName("1047");
    m_pFound->setMinimumWidth(60);
    bottom->addWidget(m_pFound);
    bottom->addStretch(1);
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("1");
    ok->setDefault(true);
    bottom->addWidget(ok);
    layout->addLayout(bottom);
    resize(600, 420);

    // Delete in the category list is the menu's Delete.
    auto* deleteKey = new QAction(this);
    deleteKey->setShortcut(QKeySequence::Delete);
    // The shortcut works only while the category list itself has the focus, so Delete in the
    // pattern field still deletes text.
    deleteKey->setShortcutContext(Qt::WidgetShortcut);
    m_pCategories->addAction(deleteKey);
    connect(deleteKey, &QAction::triggered, this, &CDialogSearch::OnSearchDelete);

    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_pSearch, &QPushButton::clicked, this, &CDialogSearch::OnButtonSearch);
    // textEdited reports the user's typing only. With textChanged, the setText in LoadRequest
    // would write the shown text back into the kept request.
    connect(m_pPattern, &QLineEdit::textEdited, this, &CDialogSearch::OnChangePattern);
    connect(m_pResults, &QWidget::customContextMenuRequested, this, &CDialogSearch::ShowResultMenu);
    connect(m_pCategories, &QWidget::customContextMenuRequested, this, &CDialogSearch::ShowCategoryMenu);
    connect(m_pResults, &QAbstractItemView::doubleClicked, this, &CDialogSearch::OnResultDoubleClicked);
}

CDialogSearch::~CDialogSearch() = default;

// The window is shown before the search because OnButtonSearch returns only when the search is
// over; the other way round, the hits could not be watched coming in.
void CDialogSearch::OnInitDialog() {
    LoadRequest();
    // Go to minimises the window, which must not take the main window along.
    qv2::MakeOwnWindow(*this);
    show();
    raise();
    activateWindow();
    OnButtonSearch();
}

// During a search this runs from the event handling inside DoSearch, so it can only ask the engine
// to stop. The window hides now, and OnButtonSearch finishes its clean-up after this handler has
// returned.
void CDialogSearch::done(int result) {
    if (m_engine.Running()) OnCancelSearch();
    QDialog::done(result);
}

// The window keeps a position and asks the panel anew at each use, rather than holding on to a
// reference.
std::vector<std::string>& CDialogSearch::KeptRequest() const { return m_owner.KeptRequest(m_nRequestPosition); }

std::vector<std::string>* CDialogSearch::KeptCategories() const {
    return m_nCategoryPosition ? &m_owner.KeptRequest(*m_nCategoryPosition) : nullptr;
}

// The request holds the pattern, the kind and, as its last string, the scope. Four strings a, b,
// c, d give pattern a, kind b and scope d; with only two the scope stays empty instead of
// repeating the kind. Missing strings become empty ones.
void CDialogSearch::LoadRequest() {
    const std::vector<std::string>& request = KeptRequest();
    m_strPattern = request.size() > 0 ? request[0] : std::string();
    m_strKind = request.size() > 1 ? request[1] : std::string();
    m_strScope = request.size() > 2 ? request.back() : std::string();
    setWindowTitle(qv2::ToScreenText(m_strPattern));
    const QString shown = qv2::ToScreenText(m_strPattern);
    // Only a changed text goes into the field, so the cursor stays where the user is.
    if (m_pPattern->text() != shown) m_pPattern->setText(shown);
}

void CDialogSearch::OnChangePattern(const QString& text) {
    std::vector<std::string>& request = KeptRequest();
    // An empty request gets its first string here, so that the assignment below has a place to
    // write to. The caption and m_strPattern keep the old pattern until the next LoadRequest.
    if (request.empty()) request.resize(1);
    request[0] = qv2::ToCatalogueBytes(text);
}

void CDialogSearch::MakeColumns() {
    // The columns are made once, at the first search that has a pattern, and m_nResultKind then
    // holds their kind. Any kind other than kKindFiles counts as a disc search.
    if (m_nResultKind != 0) return;
    const bool files = m_strKind == search::kKindFiles;
    m_nResultKind = files ? 1 : 2;
    m_pResults->MakeColumns(files ? CSearchResultsModel::Kind::Files : CSearchResultsModel::Kind::Discs);
    const int icon = files ? qv2::pictures::kFileSearchIcon : qv2::pictures::kDiscSearchIcon;
    m_pIcon->setPixmap(qv2::FormIcon(icon).pixmap(32));
}

void CDialogSearch::OnButtonSearch() {
    // A second click while this window searches changes nothing.
    if (m_engine.Running()) return;
    LoadRequest();
    m_engine.m_bContinueSearch = 1;
    // Leaves before the list is cleared, so the hits of an earlier search stay visible.
    if (m_strPattern.empty()) {
        qv2::ShowMessage(kEnterPattern);
        return;
    }
    m_pResults->Rows()->Clear();
    m_pCategories->clear();
    MakeColumns();

    // The engine reads its own copy: the kept requests may change while it runs.
    m_request.m_strPattern = m_strPattern;
    // Taken from the columns already made and not from m_strKind, so the hits fit the list even if
    // the kept request has changed its kind since the first search.
    m_request.m_strKind = m_nResultKind == 1 ? search::kKindFiles : search::kKindNames;
    m_request.m_strScope = m_strScope;
    m_request.m_categories.clear();
    // An invalid timer makes the first turn of the events insert its hits at once and start the
    // timing.
    m_lastFlush.invalidate();
    if (const std::vector<std::string>* categories = KeptCategories(); categories && m_strScope == search::kScopeByCategory)
        m_request.m_categories = *categories;
    // Must be noted before DoSearch, since Catalogue compares against it and returns null as soon
    // as the document's number differs.
    m_nGeneration = m_pDocument->ContentsGeneration();

    m_pProgress = new CDialogSearchProgress(this);
    connect(m_pProgress, &CDialogSearchProgress::cancelSearch, this, &CDialogSearch::OnCancelSearch);
    m_pProgress->SetDiscCount(static_cast<int>(m_pDocument->Discs().size()));
    m_pProgress->show();

    m_engine.DoSearch(m_request);
    // Hits that were held back by the pace in ProcessPendingEvents may still wait in m_pending;
    // without this call the end of a long list could be missing.
    FlushHits();

    // Not from inside one of its own handlers: the search has returned.
    delete m_pProgress;
    // ProcessPendingEvents and ProgressWindow rely on null meaning that there is no progress
    // window.
    m_pProgress = nullptr;
}

const CDiscList* CDialogSearch::Catalogue() const {
    // New and Open replace the discs: the search ends there.
    if (m_pDocument->ContentsGeneration() != m_nGeneration) return nullptr;
    return &m_pDocument->Discs();
}

void CDialogSearch::AddHit(search::CSearchHit hit) { m_pending.push_back(std::move(hit)); }

// Nothing else in this class empties m_pending, so InsertAtTop has to take the hits out of it;
// otherwise the next flush would insert them again.
void CDialogSearch::FlushHits() { m_pResults->Rows()->InsertAtTop(m_pending); }

// Flushes whatever the pace, so that the counted rows are in the list before the number appears.
void CDialogSearch::ShowFoundCount(int count) {
    FlushHits();
    m_pFound->setText(QString::number(count));
}

void CDialogSearch::ProcessPendingEvents(const search::CSearchProgress& progress) {
    // Each insertion lays the whole list out again: a long list takes new rows a few
    // times a second only, so the events keep running often.
    if (m_pResults->Rows()->rowCount() < kRowsShownAtOnce || !m_lastFlush.isValid() ||
        m_lastFlush.elapsed() >= kLongListFlushMs) {
        // With 12000 rows, a turn 100 ms after the last insertion leaves the hits waiting, and one
        // after 250 ms inserts them.
        FlushHits();
        m_lastFlush.start();
    }
    if (m_pProgress) m_pProgress->ShowProgress(progress);
    // User input is handled here, so a cancel, a closed window, a deleted category or even a
    // replaced catalogue can happen inside this call. A pointer obtained from Catalogue before it
    // may be out of date afterwards.
    QApplication::processEvents(QEventLoop::AllEvents);
}

// Reads the kept list and not the copy in m_request, so a deletion made during a search shows at
// once. Without a kept list the view is left empty.
void CDialogSearch::ShowCategories() {
    m_pCategories->clear();
    // Each name goes to the top, so the list shows the request's names last first.
    if (const std::vector<std::string>* categories = KeptCategories())
        for (const std::string& name : *categories) m_pCategories->InsertAtTop(name);
}

// Works on the kept names and leaves the list widget alone until the end, when ShowCategories
// rebuilds it from what remains.
void CDialogSearch::OnSearchDelete() {
    std::vector<std::string>* categories = KeptCategories();
    for (const std::string& name : m_pCategories->SelectedNames()) {
        if (categories) {
            if (const auto found = std::find(categories->begin(), categories->end(), name); found != categories->end()) {
                // Removes the first equal name only: if a name is kept twice, one selected row
                // takes away one of the two.
                categories->erase(found);
                // Skips the message below, which thus appears once for each selected name that
                // could not be removed, because it was not found or because there is no kept list.
                continue;
            }
        }
        qv2::ShowMessage(kDeleteFault);
    }
    ShowCategories();
}

void CDialogSearch::ShowResultMenu(const QPoint& position) {
    QMenu menu(this);
    QAction* open = menu.addAction("Open", this, &CDialogSearch::OnSearchOpen);
    open->setData(qv2::cmd::kSearchOpen);
    // A disc hit names no file to open, so the entry is greyed out there.
    open->setEnabled(m_strKind == search::kKindFiles);
    menu.addAction("Go to CD/File", this, &CDialogSearch::OnSearchGoto)->setData(qv2::cmd::kSearchGoto);
    menu.exec(m_pResults->viewport()->mapToGlobal(position));
}

void CDialogSearch::ShowCategoryMenu(const QPoint& position) {
    QMenu menu(this);
    menu.addAction("Delete", this, &CDialogSearch::OnSearchDelete)->setData(qv2::cmd::kSearchDelete);
    menu.exec(m_pCategories->viewport()->mapToGlobal(position));
}

void CDialogSearch::OnResultDoubleClicked() {
    // The kind of the rows decides: file rows open their file, disc rows jump to the disc.
    if (m_nResultKind == 1)
        OnSearchOpen();
    else
        OnSearchGoto();
}

void CDialogSearch::OnSearchOpen() {
    if (const search::CSearchHit* hit = m_pResults->MarkedHit()) search::OpenFoundFile(*m_pDocument, *hit);
}

void CDialogSearch::OnSearchGoto() {
    const search::CSearchHit* hit = m_pResults->MarkedHit();
    // Nothing to go to: the window must not be minimised.
    if (!hit) return;
    search::GoToFound(*m_pDocument, *hit, m_strLastGotoNumber);
    // The main window shows the result.
    showMinimized();
}
