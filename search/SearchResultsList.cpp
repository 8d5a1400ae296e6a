/*
 * A flat, sortable list over its own CSearchResultsModel. The constructor sets up view, header and
 * model, but the list has no columns laid out until MakeColumns is called with the kind of rows.
 * From then on a header click goes through the per-column sort state, which decides both the mark
 * in the header and the order the model sorts in.
 */
#include "search/SearchResultsList.h"

#include <algorithm>

#include "platform/qt/FileIcons.h"
#include "widgets/ColumnWidths.h"
#include "widgets/SortHeader.h"

namespace {

// MakeColumns indexes these tables by column up to the model's column count, so a column added to
// the model for a kind needs an entry here too.
constexpr int kDiscWidths[] = {200, 70, 70};
constexpr int kFileWidths[] = {180, 50, 68, 45};
constexpr int kCopyWidths[] = {55, 220, 80, 45, 300};
constexpr int kCopySizeColumn = 2;
constexpr int kFileSizeColumn = 2;
constexpr int kFileTypeColumn = 3;

}  // namespace

CSearchResultsList::CSearchResultsList(QWidget* parent)
    : QTreeView(parent), m_model(new CSearchResultsModel(this)), m_header(new CSortHeader(this)) {
    setRootIsDecorated(false);
    // Lets the view measure one row and use that height for the rest, so rows must not differ in
    // height.
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setHeader(m_header);
    setModel(m_model);
    m_header->setStretchLastSection(false);
    // The header emits sectionClicked only for clickable sections, and sorting hangs on that
    // signal.
    m_header->setSectionsClickable(true);
    // No column shows the mark before the first click.
    m_header->SetSortMark(0, false);
    setIconSize(qv2::platform::CSystemImageLists::IconSize(true));
    connect(m_header, &QHeaderView::sectionClicked, this, &CSearchResultsList::OnHeaderClicked);
}

// The text is measured in the header's own font; a heading 40 pixels wide asks for 68.
int CSearchResultsList::HeadingWidth(int column) const {
    const QString heading = m_model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    // Room for the margins and the sort mark.
    return m_header->fontMetrics().horizontalAdvance(heading) + 28;
}

// The first call decides the kind, and later calls return without touching widths or sort state.
// SetKind has to come first, because the column count and the headings measured below are read
// from the model.
void CSearchResultsList::MakeColumns(CSearchResultsModel::Kind kind) {
    if (m_model->GetKind() != CSearchResultsModel::Kind::None) return;
    m_model->SetKind(kind);
    const bool discs = kind == CSearchResultsModel::Kind::Discs;
    const bool copies = kind == CSearchResultsModel::Kind::Copies;
    const int count = m_model->columnCount();
    // Laid out for a small font: the widths grow with the desktop's so sizes and types fit,
    // and never narrower than the heading.
    for (int column = 0; column < count; ++column) {
        // A sample of the widest text expected, given only for size and type columns; the others
        // pass an empty one.
        const QString widest = discs    ? QString()
                               : copies ? (column == kCopySizeColumn ? "0000.000 MB" : QString())
                               : column == kFileSizeColumn ? "0000.000 MB"
                               : column == kFileTypeColumn ? "MPEG"
                                                           : QString();
        const int laidOut = discs ? kDiscWidths[column] : copies ? kCopyWidths[column] : kFileWidths[column];
        // The larger value wins: a scaled width of 45 under a heading that needs 60 gives 60.
        setColumnWidth(column, std::max(qv2::listui::ScaledColumnWidth(laidOut, *this, widest), HeadingWidth(column)));
    }
    qv2::listui::ResetSortState(m_sortState, count, false);
}

int CSearchResultsList::SelectionMarkRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Follows the current row, not the selection, so with several rows selected it still yields one
// hit.
const qv2::search::CSearchHit* CSearchResultsList::MarkedHit() const { return m_model->Hit(SelectionMarkRow()); }

void CSearchResultsList::OnHeaderClicked(int column) {
    const int kind = m_model->ColumnKind(column);
    // Leaves before ClickColumn, so a click on a column of kind 0 changes neither the sort state
    // nor the mark.
    if (kind == 0) return;
    const auto click = qv2::listui::ClickColumn(m_sortState, column);
    if (!click) return;
    // The direction of the mark and that of the sort are separate results of the click; neither is
    // derived from the other here.
    m_header->SetSortMark(column, click->markUp);
    m_model->SortRows(column, click->ascending);
}
