/*
 * Shows the categories of one file record and lets the user remove the selected ones. The record
 * is the single source: the list is filled from it, a removal changes the record first, and the
 * list is then rebuilt from it. The document is needed just to mark the catalogue as modified.
 */
#include "collection/DialogAttachedCategories.h"

#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "collection/CategoryIds.h"
#include "collection/CategoryList.h"
#include "collection/CategoryRules.h"
#include "core/QVFileData.h"
#include "shell/QV2Doc.h"
#include "widgets/ElidedLabel.h"
#include "widgets/IconButton.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"

// The record is held by reference and edited in place, so it must outlive the dialog. The document
// may be null; a removal then sets no modified flag.
CDialogAttachedCategories::CDialogAttachedCategories(CQV2Doc* document, CQVFileData& record,
                                                     const std::string& fileName, QWidget* parent)
    : QDialog(parent), m_pDocument(document), m_record(record), m_fileName(fileName) {
    setWindowTitle("List of Attached Categories");
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(qv2::FormIcon(qv2::pictures::kCategoryIcon).pixmap(32));
    m_pFileName = new qv2::CElidedLabel(this);
    m_pFileName->setObjectName("1049");
    // Plain text keeps a file name that contains something like <b> from being shown as markup.
    m_pFileName->setTextFormat(Qt::PlainText);
    m_pFileName->setText(qv2::ToScreenText(m_fileName));
    top->addWidget(icon);
    top->addWidget(m_pFileName, 1);
    layout->addLayout(top);

    layout->addWidget(new QLabel("Edit the Attached Categories:", this));
    m_pList = new CCategoryList("Category", 100, this);
    m_pList->setObjectName("1037");
    m_pList->SetItemIcon(qv2::FormIcon(qv2::pictures::kCategoryIcon));
    layout->addWidget(m_pList, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    layout->addWidget(buttons);
    resize(340, 340);

    FillList();
}

void CDialogAttachedCategories::FillList() {
    // Without the clear, a refill after a removal would list the remaining names twice.
    m_pList->clear();
    // Each name goes to the top: the newest attachment is listed first until a sort.
    for (const std::string& name : m_record.m_categories) m_pList->InsertAtTop(name);
}

void CDialogAttachedCategories::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    menu.addAction("Delete", this, &CDialogAttachedCategories::OnFileCategoryDelete)
        ->setData(qv2::cmd::kFileCategoryDelete);
    // exec blocks until the menu closes, so the menu can live on the stack; Delete runs its slot
    // before this returns.
    menu.exec(event->globalPos());
}

void CDialogAttachedCategories::OnFileCategoryDelete() {
    const std::vector<std::string> selected = m_pList->SelectedNames();
    bool removed = false;
    // The |= form still calls RemoveFirst once an earlier name has set the flag; a
    // short-circuiting || would stop after the first success.
    for (const std::string& name : selected) removed |= qv2::categories::RemoveFirst(m_record.m_categories, name);
    // The record is part of the catalogue: a removal must reach the next save.
    if (removed && m_pDocument) m_pDocument->SetModifiedFlag();
    // The rebuild also drops the selection and any order the user had sorted the rows into.
    FillList();
}
