/*
 * Reads one column's texts as keys, gets the old row indices in sorted order from SortedOrder,
 * then takes the row items out and adds them again in that order, so the items themselves survive.
 */
#include "widgets/ColumnSorter.h"

#include <QTreeWidget>

#include <string>
#include <vector>

#include "widgets/SortOrder.h"

CColumnSorter::CColumnSorter(QTreeWidget* list, int column) : m_list(list), m_column(column) {}

void CColumnSorter::Sort(bool ascending, int kind) {
    const int count = m_list->topLevelItemCount();
    std::vector<QTreeWidgetItem*> items;
    std::vector<std::string> keys;
    items.reserve(static_cast<std::size_t>(count));
    keys.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        items.push_back(m_list->topLevelItem(i));
        keys.push_back(items.back()->text(m_column).toStdString());
    }
    const std::vector<std::size_t> order = qv2::listui::SortedOrder(keys, kind, ascending);
    // An item taken out of the list loses its current and selected state, so both are noted here
    // and put back after the refill.
    QTreeWidgetItem* current = m_list->currentItem();
    QList<QTreeWidgetItem*> selected = m_list->selectedItems();
    {
        // Keeps the list's own signals from reporting the passing changes of current row and
        // selection.
        const QSignalBlocker blocker(m_list);
        while (m_list->topLevelItemCount() > 0) m_list->takeTopLevelItem(m_list->topLevelItemCount() - 1);
        QList<QTreeWidgetItem*> ordered;
        ordered.reserve(count);
        for (const std::size_t i : order) ordered.append(items[i]);
        m_list->addTopLevelItems(ordered);
        if (current) m_list->setCurrentItem(current, 0, QItemSelectionModel::NoUpdate);
        for (QTreeWidgetItem* item : selected) item->setSelected(true);
    }
}
