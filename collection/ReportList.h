#pragma once
// The report lists of the collection windows: a sortable list with fixed column widths
// and one small disc icon on every row.
#include <QStringList>

#include <initializer_list>
#include <string>
#include <utility>

class CSortableList;
class QTreeWidgetItem;
class QWidget;

namespace qv2::collection {

struct CColumn {
    const char* title;
    int width;
    int sortKind;  // 0: the column does not sort
};

// A list 1037 with the columns; the caller sets the sort states.
CSortableList* MakeReportList(QWidget* parent, std::initializer_list<CColumn> columns);
// A row of screen texts with the list's icon, carrying the disc number's own bytes.
QTreeWidgetItem* MakeRow(const QStringList& texts, const std::string& number = {});
// The disc number a row carries.
std::string RowNumber(const QTreeWidgetItem* row);
// The width the list needs to show every column without a scroll bar.
int ReportListWidth(const CSortableList* list);

}  // namespace qv2::collection
