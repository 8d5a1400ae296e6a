#pragma once
// A result list: a report list over the rows of a CSearchResultsModel, sorted by a click
// on a column header with the sort mark in the header and a sort state per column. Any
// window that lists discs or files it found (a search, a duplicate report) uses it.
#include <QTreeView>

#include "search/SearchResultsModel.h"
#include "widgets/SortKinds.h"

class CSortHeader;

class CSearchResultsList : public QTreeView {
    Q_OBJECT
public:
    explicit CSearchResultsList(QWidget* parent = nullptr);

    CSearchResultsModel* Rows() const { return m_model; }
    CSortHeader* SortHeader() const { return m_header; }

    // Makes the columns for disc or file rows, with their widths, once; the sort state
    // of every column starts "false".
    void MakeColumns(CSearchResultsModel::Kind kind);
    // The row that carries the selection mark (the current row), or -1. A click on empty
    // space keeps the mark where it was.
    int SelectionMarkRow() const;
    // The hit of that row, or none.
    const qv2::search::CSearchHit* MarkedHit() const;

    qv2::listui::SortState m_sortState;

private:
    void OnHeaderClicked(int column);
    int HeadingWidth(int column) const;

    CSearchResultsModel* m_model;
    CSortHeader* m_header;
};
