#pragma once
// Sorts the rows of a list by the texts of one column. Every row keeps its own data:
// rows move as a whole.
#include <QString>

#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

class CColumnSorter {
public:
    CColumnSorter(QTreeWidget* list, int column);
    // Sorts by the kind (1 integer, 2 text, 5 leading number), ascending or not.
    void Sort(bool ascending, int kind);

private:
    QTreeWidget* m_list;
    int m_column;
};
