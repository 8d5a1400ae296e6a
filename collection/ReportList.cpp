/*
 * Builds the shared parts of the collection windows: a list with several columns, its rows, and
 * the picture and buttons around it. MakeReportList fixes the columns, MakeRow stores the disc
 * number's bytes in a row, and RowNumber reads them back, so a row leads to its disc whatever text
 * it shows. ReportListWidth adds up the scaled widths, so it is of use only after MakeReportList
 * has set them.
 */
#include "collection/ReportList.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTreeWidgetItem>

#include <vector>

#include "collection/CollectionIds.h"
#include "widgets/ColumnWidths.h"
#include "widgets/Pictures.h"
#include "widgets/SortableList.h"

namespace qv2::collection {

CSortableList* MakeReportList(QWidget* parent, std::initializer_list<CColumn> columns) {
    auto* list = new CSortableList(parent);
    list->setObjectName(QString::number(ids::kList));
    QStringList titles;
    std::vector<int> kinds;
    for (const CColumn& c : columns) {
        titles << QString::fromUtf8(c.title);
        kinds.push_back(c.sortKind);
    }
    // The labels create the columns; a width set before them would find no column to apply to.
    list->setHeaderLabels(titles);
    list->SetColumnKinds(std::move(kinds));
    int column = 0;
    // Laid out for a small font: the widths grow with the desktop's.
    for (const CColumn& c : columns) list->setColumnWidth(column++, qv2::listui::ScaledColumnWidth(c.width, *list));
    // A stretched last column would lose the width set above and upset the sum in ReportListWidth.
    list->header()->setStretchLastSection(false);
    list->setIconSize(QSize(16, 16));
    list->setAllColumnsShowFocus(true);
    return list;
}

namespace {
constexpr int kNumberRole = Qt::UserRole + 1;
}

// The row has no parent yet: the list it is added to takes ownership.
QTreeWidgetItem* MakeRow(const QStringList& texts, const std::string& number) {
    static const QIcon icon = qv2::pictures::Picture(qv2::pictures::kDiscIcon);
    auto* item = new QTreeWidgetItem(texts);
    item->setIcon(0, icon);
    // The screen text of a number need not give back its bytes; the row keeps them.
    item->setData(0, kNumberRole, QByteArray::fromStdString(number));
    return item;
}

// A null row and a row made without a number both give an empty string.
std::string RowNumber(const QTreeWidgetItem* row) {
    return row ? row->data(0, kNumberRole).toByteArray().toStdString() : std::string();
}

// Both sides of the frame, room for a vertical scroll bar, then the columns: a frame of 1, a bar
// of 16 and columns of 200 and 100 give 2 + 16 + 300 = 318.
int ReportListWidth(const CSortableList* list) {
    int width = 2 * list->frameWidth() + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    for (int c = 0; c < list->columnCount(); ++c) width += list->columnWidth(c);
    return width;
}

QLabel* MakeWindowPicture(QWidget* parent, int picture) {
    auto* label = new QLabel(parent);
    label->setPixmap(qv2::pictures::Picture(picture).pixmap(32));
    label->setAlignment(Qt::AlignTop);
    return label;
}

QDialogButtonBox* MakeDialogButtons(QDialog* dialog, bool withCancel) {
    auto* buttons = new QDialogButtonBox(
        withCancel ? QDialogButtonBox::Ok | QDialogButtonBox::Cancel : QDialogButtonBox::Ok, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QString::number(ids::kOk));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    if (withCancel) {
        buttons->button(QDialogButtonBox::Cancel)->setObjectName(QString::number(ids::kCancel));
        QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    }
    return buttons;
}

}  // namespace qv2::collection
