/*
 * Shows category names as rows and reports clicks and edits as signals. An edit passes through
 * three steps: edit() notes the item and emits editStarted, the delegate puts the typed text aside
 * in m_pendingText, and closeEditor emits editEnded with it. The item changes only if the receiver
 * then calls SetName.
 */
#include "collection/CategoryList.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include "widgets/ColumnWidths.h"
#include "widgets/ScreenText.h"
#include "widgets/SortKinds.h"

namespace {
// Holds the name's exact bytes beside the displayed text, so that NameOf need not convert the
// screen text back.
constexpr int kNameBytesRole = Qt::UserRole + 1;
}  // namespace

// Hands the edited text to the list, which reports it; the item keeps its text.
class CCategoryNameDelegate : public QStyledItemDelegate {
public:
    explicit CCategoryNameDelegate(CCategoryList* list) : QStyledItemDelegate(list), m_list(list) {}
    // Overrides the step that would write the text into the model; for a cancelled edit nothing is
    // put aside.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) m_list->m_pendingText = line->text();
    }

private:
    CCategoryList* m_list;
};

CCategoryList::CCategoryList(const QString& heading, int width, QWidget* parent) : CSortableList(parent) {
    setHeaderLabels({heading});
    setColumnWidth(0, qv2::listui::ScaledColumnWidth(width, *this));
    header()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new CCategoryNameDelegate(this));
    setIconSize(QSize(24, 24));
    SetColumnKinds({qv2::listui::kSortText});
    qv2::listui::ResetSortState(m_sortState, 1, false);
}

// A null item gives an empty name.
std::string CCategoryList::NameOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kNameBytesRole).toByteArray().toStdString() : std::string();
}

// Sets bytes and text together, as they must always describe the same name. The row keeps its
// position.
void CCategoryList::SetName(QTreeWidgetItem* item, const std::string& name) {
    item->setData(0, kNameBytesRole, QByteArray::fromStdString(name));
    item->setText(0, qv2::ToScreenText(name));
}

QTreeWidgetItem* CCategoryList::NewItem(const std::string& name) const {
    auto* item = new QTreeWidgetItem;
    SetName(item, name);
    item->setIcon(0, m_icon);
    if (editTriggers() != QAbstractItemView::NoEditTriggers) item->setFlags(item->flags() | Qt::ItemIsEditable);
    return item;
}

// Walks past every name that sorts before or equal to the new one: with Blues and Rock listed,
// Jazz goes to position 1. An equal name lands behind the existing one. The rows must already be
// ascending.
QTreeWidgetItem* CCategoryList::InsertSorted(const std::string& name) {
    int position = 0;
    const int count = topLevelItemCount();
    while (position < count &&
           qv2::listui::CompareTexts(qv2::listui::kSortText, NameOf(topLevelItem(position)), name) <= 0)
        ++position;
    QTreeWidgetItem* item = NewItem(name);
    insertTopLevelItem(position, item);
    return item;
}

QTreeWidgetItem* CCategoryList::InsertAtTop(const std::string& name) {
    QTreeWidgetItem* item = NewItem(name);
    insertTopLevelItem(0, item);
    return item;
}

std::vector<std::string> CCategoryList::Names() const {
    std::vector<std::string> names;
    for (int i = 0; i < topLevelItemCount(); ++i) names.push_back(NameOf(topLevelItem(i)));
    return names;
}

std::vector<std::string> CCategoryList::SelectedNames() const {
    std::vector<std::string> names;
    for (int i = 0; i < topLevelItemCount(); ++i)
        if (topLevelItem(i)->isSelected()) names.push_back(NameOf(topLevelItem(i)));
    return names;
}

// The base call passes AllEditTriggers, which edit() below lets through even when the list's own
// triggers would not.
void CCategoryList::EditName(QTreeWidgetItem* item) {
    if (!item) return;
    setFocus();
    setCurrentItem(item);
    QAbstractItemView::edit(indexFromItem(item));
}

void CCategoryList::mousePressEvent(QMouseEvent* event) {
    CSortableList::mousePressEvent(event);
    if (event->button() == Qt::RightButton) emit rightClicked();
}

void CCategoryList::mouseReleaseEvent(QMouseEvent* event) {
    CSortableList::mouseReleaseEvent(event);
    // After the list has settled its selection, as a click notification comes.
    if (event->button() == Qt::LeftButton) emit leftClicked();
}

void CCategoryList::mouseDoubleClickEvent(QMouseEvent* event) {
    CSortableList::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) emit doubleClickedAnywhere();
}

// Refuses a trigger the list does not have, an index without an item, and a second edit while one
// is open.
bool CCategoryList::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger != QAbstractItemView::AllEditTriggers && (trigger & editTriggers()) == 0) return false;
    QTreeWidgetItem* item = itemFromIndex(index);
    if (!item || m_pEdited) return false;
    if (!CSortableList::edit(index, trigger, event)) return false;
    // A click on a selected name only starts the wait for a double click; the editor
    // opens when that wait is over, through here again.
    if (state() != QAbstractItemView::EditingState) return true;
    // Any text left from an earlier edit is dropped, so it cannot be reported for this item.
    m_pEdited = item;
    m_pendingText.reset();
    emit editStarted(item);
    return true;
}

// Does nothing when no edit was noted, so one edit gives at most one editEnded.
void CCategoryList::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    CSortableList::closeEditor(editor, hint);
    QTreeWidgetItem* item = m_pEdited;
    if (!item) return;
    // Cleared before the signal, because edit() refuses to start while an item is noted and a
    // receiver may want to edit again.
    m_pEdited = nullptr;
    // Escape closes with RevertModelCache and gives an empty text, as does an edit that handed
    // over no text.
    const QString text = hint == QAbstractItemDelegate::RevertModelCache ? QString() : m_pendingText.value_or(QString());
    m_pendingText.reset();
    emit editEnded(item, text);
}
