/*
 * Turns header clicks into sorted rows. A click on a column with a nonzero kind flips its entry in
 * m_sortState, and the resulting SortClick sets the header mark and the sort direction. Both the
 * kinds and the state entries must be set before a click has an effect.
 */
#include "widgets/SortableList.h"

#include "widgets/ColumnSorter.h"

CSortableList::CSortableList(QWidget* parent) : QTreeWidget(parent), m_header(new CSortHeader(this)) {
    setHeader(m_header);
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSortingEnabled(false);
    m_header->setSectionsClickable(true);
    // The owner creates the columns afterwards, so no column shows the mark before
    // the first click.
    setColumnCount(0);
    m_header->SetSortMark(0, false);
    connect(m_header, &QHeaderView::sectionClicked, this, &CSortableList::OnHeaderClicked);
}

void CSortableList::OnHeaderClicked(int column) {
    if (column < 0 || static_cast<std::size_t>(column) >= m_kinds.size() || m_kinds[column] == 0) return;
    SortOnHeaderClick(column, m_kinds[column]);
}

void CSortableList::SortOnHeaderClick(int column, int kind) {
    CColumnSorter sorter(this, column);
    const auto click = qv2::listui::ClickColumn(m_sortState, column);
    // Without a "true" or "false" entry the mark stays put and sorted is not emitted.
    if (!click) return;
    m_header->SetSortMark(column, click->markUp);
    sorter.Sort(click->ascending, kind);
    emit sorted(column);
}
