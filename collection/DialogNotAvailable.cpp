/*
 * Lists the discs that are away, optionally those of one borrower, and can take selected ones
 * back. Fill reads the catalogue afresh on each call, first from the constructor and again after
 * Get Back, so the rows follow the stored locations. A double-click ends the dialog with a chosen
 * number, whereas Get Back changes the discs and keeps the dialog open.
 */
#include "collection/DialogNotAvailable.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "collection/CollectionIds.h"
#include "collection/Lending.h"
#include "collection/ReportList.h"
#include "core/Messages.h"
#include "shell/QV2Doc.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"
#include "widgets/SortableList.h"

namespace ids = qv2::collection::ids;
namespace listui = qv2::listui;

CDialogNotAvailable::CDialogNotAvailable(CQV2Doc* document, std::string borrowerFilter, QWidget* parent)
    : QDialog(parent),
      m_pDocument(document),
      m_strFilter(std::move(borrowerFilter)),
      m_pList(qv2::collection::MakeReportList(this, {{"CD Name", 270, listui::kSortText},
                                                     {"CD Number", 100, listui::kSortInteger},
                                                     {"CD Location", 100, listui::kSortText},
                                                     {"Lent at...", 150, 0}})),
      m_pMenu(new QMenu("Dlg Lend", this)) {
    setObjectName(QString::number(ids::kDialogNotAvailable));
    setWindowTitle("Non-available Discs");
    // Several rows can be marked, so that one Get Back returns them together.
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    connect(m_pList, &QTreeWidget::itemDoubleClicked, this, &CDialogNotAvailable::OnDoubleClick);

    m_pMenu->setObjectName(QString::number(ids::kMenuDlgLend));
    m_pMenu->addAction("Get Back", this, &CDialogNotAvailable::OnGetBackSelected)->setData(ids::kGetBackSelected);

    QLabel* icon = qv2::collection::MakeWindowPicture(this, 217);
    QDialogButtonBox* buttons = qv2::collection::MakeDialogButtons(this, true);

    auto* row = new QHBoxLayout;
    row->addWidget(icon);
    row->addWidget(m_pList, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
    m_pList->setMinimumWidth(qv2::collection::ReportListWidth(m_pList));
    resize(sizeHint().width(), 420);

    // Needs the list and the document pointer in place. It also replaces the caption set above,
    // and with no disc away it shows its message before the dialog itself appears.
    Fill();
    // Three states for four columns: "Lent at..." is the one declared with kind 0 instead of a
    // sort kind.
    listui::ResetSortState(m_pList->m_sortState, 3);
}

void CDialogNotAvailable::Fill() {
    m_pList->clear();
    // The disc pointers are used within this call only; the rows keep texts and numbers, not
    // pointers.
    const auto taken = qv2::lending::LentDiscs(m_pDocument->Discs(), m_strFilter);
    QList<QTreeWidgetItem*> rows;
    rows.reserve(static_cast<qsizetype>(taken.size()));
    for (const CQVDisc* disc : taken) {
        rows << qv2::collection::MakeRow({qv2::ToScreenText(disc->m_strName), qv2::ToScreenText(disc->m_strNumber),
                                          qv2::ToScreenText(disc->m_strLocation),
                                          qv2::ToScreenText(disc->m_strLendDate)},
                                         disc->m_strNumber);
    }
    m_pList->addTopLevelItems(rows);
    // Checked after the rows are replaced, so the list is already empty when the message appears.
    // This also happens when Get Back returns the last disc shown.
    if (taken.empty()) {
        // The caption stays as it was.
        qv2::ShowMessage(qv2::lending::kAllAvailable);
        return;
    }
    setWindowTitle(qv2::ToScreenText(qv2::lending::LentListTitle(m_strFilter)));
}

void CDialogNotAvailable::OnDoubleClick() {
    if (QTreeWidgetItem* row = m_pList->currentItem()) {
        // Must be stored before accept, because the opener reads it once the dialog has ended.
        // Without a double-click it stays "-1".
        m_strChosenNumber = qv2::collection::RowNumber(row);
        accept();
    }
}

void CDialogNotAvailable::contextMenuEvent(QContextMenuEvent* event) { m_pMenu->exec(event->globalPos()); }

void CDialogNotAvailable::OnGetBackSelected() {
    std::vector<std::string> numbers;
    // The numbers are copied out first, since Fill clears the list and destroys the selected rows.
    for (const QTreeWidgetItem* row : m_pList->selectedItems()) numbers.push_back(qv2::collection::RowNumber(row));
    qv2::lending::ReturnFromList(m_pDocument->Discs(), numbers);
    // The locations are part of the catalogue, so the change has to be flagged for saving.
    m_pDocument->SetModifiedFlag();
    Fill();
}
