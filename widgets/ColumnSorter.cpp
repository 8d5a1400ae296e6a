#include "widgets/ColumnSorter.h"

#include <QTreeWidget>

#include <algorithm>
#include <string>

#include "widgets/SortKinds.h"

CColumnSorter::CColumnSorter(QTreeWidget* list, int column) : m_list(list), m_column(column) {}

void CColumnSorter::Sort(bool ascending, int kind) {
    struct Row {
        std::string text;
        QTreeWidgetItem* item;
    };
    std::vector<Row> rows;
    const int count = m_list->topLevelItemCount();
    rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* item = m_list->topLevelItem(i);
        rows.push_back({item->text(m_column).toStdString(), item});
    }
    const int signedKind = ascending ? kind : -kind;
    std::stable_sort(rows.begin(), rows.end(), [signedKind](const Row& a, const Row& b) {
        return qv2::listui::SortsBefore(a.text, b.text, signedKind);
    });
    QTreeWidgetItem* current = m_list->currentItem();
    QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    {
        const QSignalBlocker blocker(m_list);
        while (m_list->topLevelItemCount() > 0) m_list->takeTopLevelItem(m_list->topLevelItemCount() - 1);
        QList<QTreeWidgetItem*> ordered;
        ordered.reserve(count);
        for (const Row& row : rows) ordered.append(row.item);
        m_list->addTopLevelItems(ordered);
        if (current) m_list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        for (QTreeWidgetItem* item : selected) item->setSelected(true);
    }
}
