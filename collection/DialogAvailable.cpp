/*
 * Lists the discs that are at home and hands back the number of the one double-clicked. The rows
 * are built once in the constructor, so later changes to the disc list do not show. The choice
 * travels through m_strChosenNumber, which the opener reads after the dialog has closed.
 */
#include "collection/DialogAvailable.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "collection/CollectionIds.h"
#include "collection/Lending.h"
#include "collection/ReportList.h"
#include "core/DiscList.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"
#include "widgets/SortableList.h"

namespace ids = qv2::collection::ids;

CDialogAvailable::CDialogAvailable(const CDiscList& discs, QWidget* parent)
    : QDialog(parent),
      m_discs(discs),
      m_pList(qv2::collection::MakeReportList(
          this, {{"CD Name", 270, qv2::listui::kSortText}, {"CD Number", 100, qv2::listui::kSortInteger}})) {
    setObjectName(QString::number(ids::kDialogAvailable));
    setWindowTitle("List of All Available Discs");
    qv2::listui::ResetSortState(m_pList->m_sortState, 2);

    QList<QTreeWidgetItem*> rows;
    for (const CQVDisc* disc : qv2::lending::AvailableDiscs(m_discs))
        rows << qv2::collection::MakeRow({qv2::ToScreenText(disc->m_strName), qv2::ToScreenText(disc->m_strNumber)},
                                           disc->m_strNumber);
    m_pList->addTopLevelItems(rows);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, &CDialogAvailable::OnDoubleClick);

    QLabel* icon = qv2::collection::MakeWindowPicture(this, 216);
    QDialogButtonBox* buttons = qv2::collection::MakeDialogButtons(this);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(m_pList, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    m_pList->setMinimumWidth(qv2::collection::ReportListWidth(m_pList));
    // The size hint takes in the finished layout and the list's minimum width, so this has to come
    // last.
    resize(sizeHint().width(), 420);
}

void CDialogAvailable::OnDoubleClick() {
    if (QTreeWidgetItem* row = m_pList->currentItem()) {
        // Stored before accept, which ends the dialog; closing it another way leaves "-1".
        m_strChosenNumber = qv2::collection::RowNumber(row);
        accept();
    }
}
