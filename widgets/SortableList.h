#pragma once
// A report list whose rows sort by a click on a column header, with the sort mark in
// the header and a sort state per column ("column1" .. -> "true" / "false"). It starts
// without columns: the owner creates them (setHeaderLabels) and sets the state.
#include <QTreeWidget>

#include <vector>

#include "widgets/SortHeader.h"
#include "widgets/SortKinds.h"

class CSortableList : public QTreeWidget {
    Q_OBJECT
public:
    explicit CSortableList(QWidget* parent = nullptr);

    CSortHeader* SortHeader() const { return m_header; }
    qv2::listui::SortState m_sortState;

    // The sort kind of each column (1 integer, 2 text, 5 leading number); columns
    // without a kind do not sort.
    void SetColumnKinds(std::vector<int> kinds) { m_kinds = std::move(kinds); }
    // The click protocol for a column of the given kind.
    void SortOnHeaderClick(int column, int kind);

signals:
    void sorted(int column);

private:
    void OnHeaderClicked(int column);

    CSortHeader* m_header;
    std::vector<int> m_kinds;
};
