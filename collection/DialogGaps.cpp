/*
 * Shows the free disc numbers of a finished gap report, one per row, with their total above. When
 * the report was cut at its row limit, a note row tells how many numbers are left out. Sorting
 * would mix that note with the numbers, so the list's sorted signal leads to KeepNoteLast, which
 * moves it back to the end.
 */
#include "collection/DialogGaps.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

#include "collection/CollectionIds.h"
#include "collection/ReportList.h"
#include "widgets/Pictures.h"
#include "widgets/SortableList.h"

namespace ids = qv2::collection::ids;

CDialogGaps::CDialogGaps(const qv2::gaps::CGapReport& report, QWidget* parent)
    : QDialog(parent),
      m_pList(qv2::collection::MakeReportList(this, {{"Number", 100, qv2::listui::kSortInteger}})),
      m_pCount(new QLabel(this)) {
    setObjectName(QString::number(ids::kDialogGaps));
    setWindowTitle("Find Gaps in the CD Index");

    QList<QTreeWidgetItem*> rows;
    // One row more than the gaps, as room for the note.
    rows.reserve(static_cast<qsizetype>(report.gaps.size()) + 1);
    for (const std::string& gap : report.gaps) rows << qv2::collection::MakeRow({QString::fromStdString(gap)}, gap);
    // A total of 150000 with 100000 listed gaps leaves 50000 for the note; a complete list gives 0
    // and no note.
    if (report.NotListed() > 0) {
        m_pNote = new QTreeWidgetItem({QString::fromStdString(qv2::gaps::NotListedText(report.NotListed()))});
        // Enabled but not selectable, so the note cannot be picked like a number.
        m_pNote->setFlags(Qt::ItemIsEnabled);
        rows << m_pNote;
    }
    m_pList->addTopLevelItems(rows);
    if (m_pNote) {
        // The note is longer than a number: its column grows so that it can be read.
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_pList) + 1;
        // A style margin of 2 makes margin 3, so a text 120 pixels wide needs 120 + 6 + 2 = 128.
        // The column is widened to that but never narrowed.
        const int needed = m_pList->fontMetrics().horizontalAdvance(m_pNote->text(0)) + 2 * margin + 2;
        m_pList->setColumnWidth(0, std::max(m_pList->columnWidth(0), needed));
    }
    qv2::listui::ResetSortState(m_pList->m_sortState, 1);
    connect(m_pList, &CSortableList::sorted, this, &CDialogGaps::KeepNoteLast);

    // Every free number, also those a cut list leaves out.
    m_pCount->setObjectName(QString::number(ids::kGapCount));
    m_pCount->setText(QString::number(report.total));

    QLabel* icon = qv2::collection::MakeWindowPicture(this, 206);
    QDialogButtonBox* buttons = qv2::collection::MakeDialogButtons(this);

    auto* caption = new QHBoxLayout;
    caption->addWidget(new QLabel("Unassigned Indices:", this));
    caption->addWidget(m_pCount);
    caption->addStretch(1);
    auto* column = new QVBoxLayout;
    column->addLayout(caption);
    column->addWidget(m_pList, 1);
    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addLayout(column, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    // Comes after the note has had its chance to widen the column.
    m_pList->setMinimumWidth(qv2::collection::ReportListWidth(m_pList));
    resize(sizeHint().width(), 420);
}

void CDialogGaps::KeepNoteLast() {
    // The pointer stays null for a complete list, which then needs no repair after a sort.
    if (!m_pNote) return;
    const int at = m_pList->indexOfTopLevelItem(m_pNote);
    if (at == m_pList->topLevelItemCount() - 1) return;
    // takeTopLevelItem detaches the row without deleting it, so m_pNote stays valid and the tree
    // owns it again after the add.
    m_pList->takeTopLevelItem(at);
    m_pList->addTopLevelItem(m_pNote);
}
