/*
 * Fills one results list in two ways, by groups of repeated files or by the current disc's unique
 * files. ShowFor finds or makes the window and ends in Refresh, which clears the list and runs the
 * fill method of the checked radio button. Each fill reads the document's discs afresh, so a later
 * change of the catalogue shows only after the next Refresh. Open and Go to act on whichever hit
 * the list reports as marked.
 */
#include "search/DialogDuplicates.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "core/Codec.h"
#include "core/Format.h"
#include "search/Duplicates.h"
#include "search/FoundFileActions.h"
#include "search/SearchIds.h"
#include "search/SearchResultsList.h"
#include "shell/QV2Doc.h"
#include "widgets/OwnWindow.h"

namespace search = qv2::search;

namespace {

// Gives "1 file" for 1, but "0 files" and "2 files": zero takes the plural too. The C locale keeps
// the digits the same whatever the system's settings.
QString Plural(std::size_t n, const char* one, const char* many) {
    return QString("%1 %2").arg(QLocale::c().toString(static_cast<qulonglong>(n))).arg(n == 1 ? one : many);
}

}  // namespace

CDialogDuplicates::CDialogDuplicates(CQV2Doc* document, QWidget* parent) : QDialog(parent), m_pDocument(document) {
    setWindowTitle("Find Duplicates");
    setObjectName("CDialogDuplicates");
    m_pDuplicates = new QRadioButton("Duplicates", this);
    m_pDuplicates->setToolTip("Files found on two or more discs, most wasted space first");
    m_pSingles = new QRadioButton("Single Copies", this);
    m_pSingles->setToolTip("Files of the current disc that no other disc holds");
    // Checked before the toggled signals are connected below, so building the window starts no
    // search; the first one comes from the Refresh in ShowFor.
    m_pDuplicates->setChecked(true);
    auto* refresh = new QPushButton("Refresh", this);
    m_pFound = new QLabel(this);
    m_pResults = new CSearchResultsList(this);
    m_pResults->MakeColumns(CSearchResultsModel::Kind::Copies);
    m_pResults->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);

    auto* modes = new QHBoxLayout;
    modes->addWidget(m_pDuplicates);
    modes->addWidget(m_pSingles);
    modes->addStretch();
    modes->addWidget(refresh);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(modes);
    layout->addWidget(m_pResults, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_pFound, 1);
    bottom->addWidget(buttons);
    layout->addLayout(bottom);
    resize(760, 460);

    // A change of mode makes both radio buttons emit toggled, one with false and one with true.
    // Only the button switched on refreshes, so the list is filled once per change.
    connect(m_pDuplicates, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Refresh();
    });
    connect(m_pSingles, &QRadioButton::toggled, this, [this](bool on) {
        if (on) Refresh();
    });
    connect(refresh, &QPushButton::clicked, this, &CDialogDuplicates::Refresh);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_pResults, &QWidget::customContextMenuRequested, this, &CDialogDuplicates::ShowResultMenu);
    connect(m_pResults, &QAbstractItemView::doubleClicked, this, &CDialogDuplicates::OnSearchOpen);
}

CDialogDuplicates* CDialogDuplicates::ShowFor(CQV2Doc& document) {
    // The lookup relies on the object name set in the constructor; the two strings must stay
    // equal, or each call would make another window. Without a main window there is no parent to
    // look under, and a new window is made.
    QWidget* owner = document.MainWindow();
    auto* window = owner ? owner->findChild<CDialogDuplicates*>("CDialogDuplicates", Qt::FindDirectChildrenOnly) : nullptr;
    if (!window) {
        window = new CDialogDuplicates(&document, owner);
        // Go to minimises the window, which must not take the main window along.
        qv2::MakeOwnWindow(*window);
    }
    window->show();
    window->raise();
    window->activateWindow();
    window->Refresh();
    return window;
}

// Override cursors form a stack, so the set here needs its restore below. ShowSingleCopies may
// return early, but it returns to this method, and the restore still runs.
void CDialogDuplicates::Refresh() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_pResults->Rows()->Clear();
    if (m_pSingles->isChecked())
        ShowSingleCopies();
    else
        ShowDuplicates();
    QApplication::restoreOverrideCursor();
}

void CDialogDuplicates::ShowDuplicates() {
    auto groups = search::FindDuplicates(m_pDocument->Discs());
    std::size_t copies = 0;
    std::uint64_t wasted = 0;
    std::uint32_t number = 0;
    // The groups arrive sorted by size times the copies after the first: three copies of a
    // 100-byte file rank by 200. Numbering them in this order makes group 1 the one that wastes
    // most.
    for (auto& group : groups) {
        copies += group.copies.size();
        wasted += group.WastedBytes();
        m_pResults->Rows()->AppendGroup(++number, group.copies);
    }
    m_pFound->setText(groups.empty() ? QString("No file is on two or more discs.")
                                     : Plural(copies, "copy", "copies") + " in " + Plural(groups.size(), "group", "groups") +
                                           ", " + QString::fromStdString(qv2::FormatSize(static_cast<double>(wasted))) +
                                           " beyond the first copies");
}

void CDialogDuplicates::ShowSingleCopies() {
    // With no current disc the number is empty and the lookup is skipped. A null disc from either
    // branch ends in the message below, with the list already cleared by Refresh.
    const auto disc = m_pDocument->m_pCurrentDisc.m_strNumber.empty()
                          ? CDiscList::DiscPtr()
                          : m_pDocument->Discs().FindDiscShared(m_pDocument->m_pCurrentDisc.m_strNumber);
    if (!disc) {
        m_pFound->setText("Select a disc in the main window first.");
        return;
    }
    auto singles = search::FindSingleCopies(m_pDocument->Discs(), disc);
    const QString label = QString::fromStdString(qv2::codec::ToScreen(disc->Label()));
    const std::size_t count = singles.size();
    std::uint32_t number = 0;
    for (auto& hit : singles) {
        // Each file forms a group of its own with a single row, so the numbers count files here:
        // three single files become groups 1, 2 and 3.
        std::vector<search::CSearchHit> one{std::move(hit)};
        m_pResults->Rows()->AppendGroup(++number, one);
    }
    m_pFound->setText(count == 0 ? "Every file of CD " + label + " is on another disc as well."
                                 : Plural(count, "file", "files") + " of CD " + label + " on no other disc");
}

void CDialogDuplicates::ShowResultMenu(const QPoint& position) {
    QMenu menu(this);
    menu.addAction("Open", this, &CDialogDuplicates::OnSearchOpen)->setData(qv2::cmd::kSearchOpen);
    menu.addAction("Go to CD/File", this, &CDialogDuplicates::OnSearchGoto)->setData(qv2::cmd::kSearchGoto);
    // For a scrolling view Qt reports the position in viewport coordinates. Mapping it from the
    // list itself would shift the menu by the height of the header.
    menu.exec(m_pResults->viewport()->mapToGlobal(position));
}

void CDialogDuplicates::OnSearchOpen() {
    if (const search::CSearchHit* hit = m_pResults->MarkedHit()) search::OpenFoundFile(*m_pDocument, *hit);
}

void CDialogDuplicates::OnSearchGoto() {
    const search::CSearchHit* hit = m_pResults->MarkedHit();
    // Without a hit the window stays as it is and is not minimised.
    if (!hit) return;
    search::GoToFound(*m_pDocument, *hit, m_strLastGotoNumber);
    // The main window shows the result.
    showMinimized();
}
