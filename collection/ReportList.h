#pragma once
// The report lists of the collection windows: a sortable list with fixed column widths
// and one small disc icon on every row; and the picture and buttons those windows share.
#include <QStringList>

#include <initializer_list>
#include <string>
#include <utility>

class CSortableList;
class QDialog;
class QDialogButtonBox;
class QLabel;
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

// The window's picture of the given resource number, at the top of its row.
QLabel* MakeWindowPicture(QWidget* parent, int picture);
// OK, and Cancel when asked, named by their ids; OK is the default and accepts the
// dialog, Cancel rejects it.
QDialogButtonBox* MakeDialogButtons(QDialog* dialog, bool withCancel = false);

}  // namespace qv2::collection
