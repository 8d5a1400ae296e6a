/*
 * Shows the catalogue's discs as a tree with their folders below, and turns selections, label
 * edits and menu commands into changes of the document. Selecting an item sets the document's
 * current disc, then fills the file list and the side panels from it. A label edit runs from the
 * delegate through m_pendingLabel and closeEditor to ApplyDiscLabel, which updates catalogue and
 * tree together. Items carry their label in catalogue bytes, whose first word is the disc number
 * used for lookups. Folder items are built only when a disc is opened, so code that walks a disc's
 * children must call EnsureFolderItems first.
 */
#include "views/LeftView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <vector>

#include "collection/DialogCDInfo.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "core/TextRules.h"
#include "shell/CommandIds.h"
#include "shell/Panes.h"
#include "shell/QV2Doc.h"
#include "views/ViewCommandIds.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"

namespace {

// The label as the catalogue holds it. Lookups and paths use these bytes, not the shown text,
// which has been converted for the screen.
constexpr int kLabelBytesRole = Qt::UserRole + 1;
// The tree text of a disc whose folder items are not built yet.
constexpr int kPendingTreeRole = Qt::UserRole + 2;

const char* const kClickCdIcon = "Please, click on the CD Icon.";
const char* const kClickCdIconRename = "Please, click on the CD icon.";

// A disc item has depth 0, a folder directly below it depth 1.
int Depth(const QTreeWidgetItem* item) {
    int depth = 0;
    for (auto* p = item->parent(); p; p = p->parent()) ++depth;
    return depth;
}

}  // namespace

// Edits of a disc label end in ApplyDiscLabel; the delegate only hands the text over,
// so the control never changes the label by itself.
class CDiscLabelDelegate : public QStyledItemDelegate {
public:
    explicit CDiscLabelDelegate(CLeftView* view) : QStyledItemDelegate(view), m_view(view) {}
    // A framed field with the whole label selected, so the user sees that an edit began
    // and a key replaces the label instead of seeming to erase the disc.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override {
        auto* line = new QLineEdit(parent);
        line->setFrame(true);
        return line;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        // The base class fills the field first; setting the text afterwards would drop the
        // selection.
        QStyledItemDelegate::setEditorData(editor, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->selectAll();
    }
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyledItemDelegate::updateEditorGeometry(editor, option, index);
        // The frame needs more height than a row, and a short label more width than its text.
        QRect area = editor->geometry();
        // For a row 16 pixels high starting at 100 and a field that wants 24, the centre is 107,
        // so the field starts at 95 and is 24 high. The width is the larger of the row's width
        // plus 24 and 24 average characters.
        const QSize wanted = editor->sizeHint();
        area.setWidth(std::max(area.width() + wanted.height(), option.fontMetrics.averageCharWidth() * 24));
        if (area.height() < wanted.height()) {
            area.setTop(area.center().y() - wanted.height() / 2);
            area.setHeight(wanted.height());
        }
        editor->setGeometry(area);
    }
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        // The text waits in the view until closeEditor fetches it; nothing is written to the
        // model.
        if (auto* line = qobject_cast<QLineEdit*>(editor)) m_view->m_pendingLabel = line->text();
    }

private:
    CLeftView* m_view;
};

CLeftView::CLeftView(CQV2Doc* document, QWidget* parent) : QTreeWidget(parent), CView(document) {
    setHeaderHidden(true);
    setColumnCount(1);
    setRootIsDecorated(true);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // These are the triggers that the edit method lets through, next to a direct call of editItem.
    setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    setItemDelegate(new CDiscLabelDelegate(this));
    // The menu is opened in mousePressEvent, so Qt must not send a context menu event of its own
    // for the same click.
    setContextMenuPolicy(Qt::PreventContextMenu);
    // Both connections are silent while a QSignalBlocker holds this tree. Code that changes items
    // under a blocker must itself bring the document and the panels up to date.
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CLeftView::OnSelectionChanged);
    connect(this, &QTreeWidget::itemExpanded, this, &CLeftView::EnsureFolderItems);
}

std::string CLeftView::LabelOf(const QTreeWidgetItem* item) {
    if (!item) return {};
    return item->data(0, kLabelBytesRole).toByteArray().toStdString();
}

void CLeftView::SetLabel(QTreeWidgetItem* item, std::string_view labelBytes) {
    // Bytes and shown text are always set together. A bare setText would leave the old bytes, and
    // LabelOf would go on returning the former label.
    item->setData(0, kLabelBytesRole, QByteArray(labelBytes.data(), static_cast<qsizetype>(labelBytes.size())));
    item->setText(0, qv2::ToScreenText(labelBytes));
}

void CLeftView::OnInitialUpdate() {
    // Clearing the tree would otherwise report a selection change while the items are being
    // replaced.
    const QSignalBlocker blocker(this);
    clear();
    if (m_bFirstUpdate) {
        m_discIcon = qv2::pictures::Picture(qv2::pictures::kDiscIcon);
        m_folderIcon = qv2::pictures::Picture(qv2::pictures::kFolderIcon);
        const QIcon open = qv2::pictures::Picture(qv2::pictures::kOpenFolderIcon);
        // The open folder's pictures become the Selected state of the folder icon, so a selected
        // folder looks open without any code in the selection handler.
        for (const QSize& size : open.availableSizes()) m_folderIcon.addPixmap(open.pixmap(size), QIcon::Selected);
        m_bFirstUpdate = false;
    }
    // Built detached and added at once: a catalogue may hold thousands of discs. A
    // disc's folders wait until it is opened; there may be a million of them.
    QList<QTreeWidgetItem*> tops;
    for (const auto& disc : GetDocument()->Discs()) tops.append(BuildDiscItemsLater(disc->m_strTree));
    addTopLevelItems(tops);
}

namespace {

// Whether the tree text has folder lines, and whether one of them is no deeper than
// the disc's own line (such a folder stands beside the disc, at the top).
struct TreeShape {
    bool hasFolders = false;
    bool foldersAtTop = false;
};

// Reads the text without making items, by the same line rules as BuildDiscItems: empty lines and
// text after the last line end do not count.
TreeShape ShapeOf(std::string_view treeText) {
    TreeShape shape;
    const auto firstEnd = treeText.find("\r\n");
    if (firstEnd == std::string_view::npos) return shape;
    // The position of the first character that is no tab is also the number of tabs before the
    // disc's label.
    const std::size_t firstDepth = treeText.find_first_not_of('\t');
    for (std::size_t pos = firstEnd + 2;;) {
        const auto end = treeText.find("\r\n", pos);
        if (end == std::string_view::npos) break;
        const std::string_view line = treeText.substr(pos, end - pos);
        pos = end + 2;
        if (line.empty()) continue;
        shape.hasFolders = true;
        std::size_t tabs = 0;
        while (tabs < line.size() && line[tabs] == '\t') ++tabs;
        // With the disc at 0 tabs, "\trock" lies below it, while a line "rock" has 0 tabs as well
        // and belongs at the top.
        if (tabs <= firstDepth) shape.foldersAtTop = true;
    }
    return shape;
}

}  // namespace

QList<QTreeWidgetItem*> CLeftView::BuildDiscItemsLater(std::string_view treeText) const {
    const TreeShape shape = ShapeOf(treeText);
    // Folders at the top cannot wait inside the disc item, so such a text is built in full at
    // once.
    if (!shape.hasFolders || shape.foldersAtTop) return BuildDiscItems(treeText);
    const auto firstEnd = treeText.find("\r\n");
    // Only the disc's own line is built, with its line end, so the result holds exactly one item.
    QList<QTreeWidgetItem*> tops = BuildDiscItems(treeText.substr(0, firstEnd + 2));
    QTreeWidgetItem* root = tops.front();
    root->setData(0, kPendingTreeRole, QByteArray(treeText.data(), static_cast<qsizetype>(treeText.size())));
    // The item has no children yet; without a forced indicator the user would have nothing to open
    // it with.
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    return tops;
}

void CLeftView::EnsureFolderItems(QTreeWidgetItem* item) {
    // Only top items can have waiting folders, so a call with a folder or null does nothing.
    if (!item || item->parent()) return;
    const QVariant pending = item->data(0, kPendingTreeRole);
    if (!pending.isValid()) return;
    const QByteArray treeText = pending.toByteArray();
    const QSignalBlocker blocker(this);
    // The waiting text is removed before the build, so a later call returns at once and the
    // folders are not added twice.
    item->setData(0, kPendingTreeRole, QVariant());
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    // The whole text is built again, its disc line included, and only the children move over to
    // the item in the tree. That item stays the same object, so its selection and pointers to it
    // remain valid; the spare disc item is then deleted.
    QList<QTreeWidgetItem*> built = BuildDiscItems(std::string_view(treeText.constData(), treeText.size()));
    item->addChildren(built.front()->takeChildren());
    qDeleteAll(built);
}

// Turns tab depth into parents by comparing each line with the item made before it. The items
// belong to the caller until they are put into a tree.
QList<QTreeWidgetItem*> CLeftView::BuildDiscItems(std::string_view treeText) const {
    QList<QTreeWidgetItem*> tops;  // the disc item, then items that fell out to the top level
    QTreeWidgetItem* previous = nullptr;
    int firstDepth = 0;
    // A text without any line end (hand-made or foreign files) is the disc's label
    // alone; otherwise text after the last line end is no line.
    const bool singleLine = !treeText.empty() && treeText.find("\r\n") == std::string_view::npos;
    std::size_t pos = 0;
    while (true) {
        auto end = treeText.find("\r\n", pos);
        if (end == std::string_view::npos) {
            // A text that is one line without a line end gets exactly one pass: its end is set to
            // the end of the text, and the next round stops here because previous is set.
            if (!singleLine || previous) break;
            end = treeText.size();
        }
        std::string_view line = treeText.substr(pos, end - pos);
        pos = end + 2;
        std::size_t tabs = 0;
        while (tabs < line.size() && line[tabs] == '\t') ++tabs;
        // The first line becomes the disc even when it is empty. Its tabs are the base from which
        // the depth of the later lines is counted.
        if (!previous) {
            firstDepth = static_cast<int>(tabs);
            auto* root = new QTreeWidgetItem;
            SetLabel(root, line.substr(tabs));
            root->setIcon(0, m_discIcon);
            root->setFlags(root->flags() | Qt::ItemIsEditable);
            tops.append(root);
            previous = root;
            continue;
        }
        if (line.empty()) continue;
        // r is the wanted depth and n the depth of the previous item. A deeper line goes directly
        // below the previous item, even if it skips a level. After disc, rock and live, the line
        // "\tjazz" has r 1 and n 2, so the climb takes two steps from live over rock to the disc,
        // which becomes the parent.
        const int r = static_cast<int>(tabs) - firstDepth;
        const int n = Depth(previous);
        QTreeWidgetItem* parent = previous;
        if (r == n)
            parent = previous->parent();
        else if (r < n)
            for (int up = n - r + 1; up > 0 && parent; --up) parent = parent->parent();
        auto* item = new QTreeWidgetItem;
        SetLabel(item, line.substr(tabs));
        item->setIcon(0, m_folderIcon);
        if (parent) {
            parent->addChild(item);
        } else {
            // An item that climbed past the disc stands at the top level and gets an editable
            // label like a disc.
            item->setFlags(item->flags() | Qt::ItemIsEditable);
            tops.append(item);
        }
        previous = item;
    }
    return tops;
}

QTreeWidgetItem* CLeftView::InsertDiscTree(std::string_view treeText, QTreeWidgetItem* after) {
    // Without a neighbour the disc goes to the end; a folder given as neighbour stands for its
    // disc.
    int position = topLevelItemCount();
    if (after) {
        while (after->parent()) after = after->parent();
        position = indexOfTopLevelItem(after) + 1;
    }
    return InsertDiscItemsAt(treeText, position);
}

QTreeWidgetItem* CLeftView::InsertDiscItemsAt(std::string_view treeText, int position) {
    QList<QTreeWidgetItem*> tops = BuildDiscItems(treeText);
    if (tops.isEmpty()) return nullptr;
    insertTopLevelItem(position, tops.front());
    // Only the disc item takes the wanted position; items that fell out to the top level go to the
    // end of the tree.
    for (qsizetype i = 1; i < tops.size(); ++i) addTopLevelItem(tops[i]);
    return tops.front();
}

QTreeWidgetItem* CLeftView::InsertDiscTreeFirst(std::string_view treeText) { return InsertDiscItemsAt(treeText, 0); }

QTreeWidgetItem* CLeftView::FindDiscItem(std::string_view number) const {
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        if (qv2::FirstWord(LabelOf(item)) == number) return item;
    }
    // An unknown number gives the first disc, so a result that is not null does not prove a match.
    // Null means an empty tree.
    return topLevelItemCount() > 0 ? topLevelItem(0) : nullptr;
}

std::string CLeftView::ItemPath(const QTreeWidgetItem* item) {
    if (!item) return {};
    // The path starts with the disc label, as in "1 Music\rock\live". A label that already ends in
    // a backslash gets no second one.
    std::string path = LabelOf(item);
    for (auto* up = item->parent(); up; up = up->parent()) {
        std::string label = LabelOf(up);
        if (label.empty() || label.back() != '\\') label += '\\';
        path.insert(0, label);
    }
    return path;
}

void CLeftView::SelectDiscItem(std::string_view number) {
    if (QTreeWidgetItem* item = FindDiscItem(number)) setCurrentItem(item);
}

std::string CLeftView::SelectedItemPath() const { return ItemPath(SelectedItem()); }

QTreeWidgetItem* CLeftView::SelectedItem() const {
    const auto items = selectedItems();
    return items.isEmpty() ? nullptr : items.front();
}

QTreeWidgetItem* CLeftView::SelectedRoot() const {
    QTreeWidgetItem* item = SelectedItem();
    while (item && item->parent()) item = item->parent();
    return item;
}

void CLeftView::SelectFirstVisible() {
    if (topLevelItemCount() == 0) return;
    QTreeWidgetItem* first = topLevelItem(0);
    if (first->isSelected() && currentItem() == first) {
        // Making the current item current again sends no signal, so the handler is called
        // directly.
        OnSelectionChanged();  // already selected: show it again for the new catalogue
        return;
    }
    setCurrentItem(first);
}

void CLeftView::ShowFolderOf(const QTreeWidgetItem* item) {
    if (auto* files = GetDocument()->FileList()) files->ShowFolder(ItemPath(item));
}

void CLeftView::RefreshPanelsForCurrentDisc() {
    if (auto* commands = GetDocument()->CommandsPanel()) commands->ShowCurrentDisc();
    if (auto* categories = GetDocument()->CategoriesPanel()) {
        categories->ShowCurrentDiscCategories();
        categories->FillAttachedList();
    }
}

void CLeftView::OnSelectionChanged() {
    // A selection that came from somewhere other than the user's last click cancels that click's
    // right to start an edit.
    if (currentIndex() != m_clickSelected) m_clickSelected = QPersistentModelIndex();
    CQV2Doc& doc = *GetDocument();
    doc.m_nDeleteTarget = qv2::cmd::del::kDisc;
    QTreeWidgetItem* s = SelectedItem();
    // An empty selection leaves the current disc and the panels as they are.
    if (!s) return;
    EnsureFolderItems(s);
    const std::string label = LabelOf(s);
    const std::string w(qv2::FirstWord(label));
    if (const CQVDisc* disc = doc.Discs().FindDisc(w)) {
        doc.SetCurrentDisc(*disc);
        ShowFolderOf(s);
        RefreshPanelsForCurrentDisc();
        return;
    }
    QTreeWidgetItem* root = s;
    while (root->parent()) root = root->parent();
    if (w == doc.m_pCurrentDisc.m_strNumber) return;
    // A folder label does not name its disc, so the disc is looked up through the top item.
    const CQVDisc* disc = doc.Discs().FindDisc(qv2::FirstWord(LabelOf(root)));
    if (!disc) return;
    // The current disc is set before the panels and the file list are refreshed, since they are
    // asked to show the disc that is current then.
    doc.SetCurrentDisc(*disc);
    RefreshPanelsForCurrentDisc();
    ShowFolderOf(s);
}

// Applies a new name and, if numberText is not empty, a new number to the selected disc. The name
// is settled first under the old number, and only then is the disc renumbered and moved in the
// list and the tree.
void CLeftView::ApplyDiscLabel(const std::string& numberText, std::string nameText) {
    CQV2Doc& doc = *GetDocument();
    CDiscList& discs = doc.Discs();
    CQVDisc& current = doc.m_pCurrentDisc;

    // An edited label that still carries its number keeps only the name.
    const auto blank = nameText.find(' ');
    // For "1 Live" the first word reads as 1, so "1 " is cut and "Live" is left.
    if (blank != std::string::npos && qv2::ParseInteger(std::string_view(nameText).substr(0, blank)) != 0)
        nameText.erase(0, blank + 1);
    if (nameText.empty() || nameText == current.m_strName) {
        nameText = current.m_strName;
        // Zero means that the name stays, which keeps this call from marking the catalogue as
        // modified for it. Every way out of the method sets it back to 1 for the next call.
        m_bNameChanged = 0;
    }

    QTreeWidgetItem* s = SelectedItem();
    if (!s || s->parent()) {
        qv2::ShowMessage(kClickCdIconRename);
        m_bNameChanged = 1;
        return;
    }
    // A taken number refuses the whole label: nothing of it is applied.
    if (!numberText.empty() && numberText != current.m_strNumber && discs.HasDisc(numberText)) {
        qv2::ShowMessage(CDiscList::kNumberTakenMessage);
        m_bNameChanged = 1;
        return;
    }
    // The label keeps the old number for now; a new one is written further down, once the list has
    // accepted it.
    SetLabel(s, current.m_strNumber + " " + nameText);

    // Copies, because current refers to the document's current disc, which SetCurrentDisc replaces
    // below.
    const std::string oldName = current.m_strName;
    const std::string number = current.m_strNumber;
    discs.RenameDisc(number, nameText, oldName);
    if (const CQVDisc* disc = discs.FindDisc(number)) doc.SetCurrentDisc(*disc);
    if (m_bNameChanged) doc.SetModifiedFlag();

    if (!numberText.empty() && numberText != number && !discs.HasDisc(numberText) && discs.FindDisc(number)) {
        if (discs.size() > 1) {
            // The result is the number of the disc that the moved one now follows, or "0" if it
            // has become the first.
            const std::string after = discs.RenumberDisc(number, numberText);
            {
                // Deleting the item moves the selection to a neighbour. Unblocked, that would make
                // another disc current in the middle of the change.
                const QSignalBlocker blocker(this);
                delete s;
            }
            const CQVDisc* moved = discs.FindDisc(numberText);
            QTreeWidgetItem* root = after == "0" ? InsertDiscTreeFirst(moved->m_strTree)
                                                 : InsertDiscTree(moved->m_strTree, FindDiscItem(after));
            // No blocker here: this selection change shows the moved disc's files and refreshes
            // the panels.
            setCurrentItem(root);
            doc.SetCurrentDisc(*moved);
        } else {
            // A single disc has no place to move to, so its number and label are changed where
            // they are.
            CQVDisc& only = discs[0];
            only.m_strNumber = numberText;
            only.RewriteTreeLabel();
            doc.SetCurrentDisc(only);
            SetLabel(s, numberText + " " + only.m_strName);
        }
        // A new number must reach the file even when the name stayed.
        doc.SetModifiedFlag();
    }
    m_bNameChanged = 1;
}

void CLeftView::DeleteSelectedDisc() {
    CQV2Doc& doc = *GetDocument();
    QTreeWidgetItem* s = SelectedItem();
    if (!s || s->parent()) {
        qv2::ShowMessage(kClickCdIcon);
        return;
    }
    // The number is copied before the item goes, since the label goes with it.
    const std::string w(qv2::FirstWord(LabelOf(s)));
    if (qv2::ShowMessage("Do you really want to delete CD " + qv2::codec::ToScreen(w) + " ?", qv2::MsgIcon::Question,
                         qv2::MsgButtons::YesNo) != qv2::MsgAnswer::Yes)
        return;
    {
        // The selection moves on during the deletion, while the catalogue still holds the disc.
        // The handler runs further down, after the disc has been removed from the list.
        const QSignalBlocker blocker(this);
        delete s;
    }
    doc.Discs().RemoveDisc(w);
    if (QTreeWidgetItem* next = SelectedItem() ? SelectedItem() : currentItem()) {
        // The tree moved the selection on while the item went: show that item as a
        // selection does, its files included.
        if (!next->isSelected()) {
            // Blocked so that the handler runs once, through the direct call below.
            const QSignalBlocker blocker(this);
            setCurrentItem(next);
        }
        OnSelectionChanged();
    }
    // True when the last disc is gone or the next item did not lead to a disc of the catalogue.
    if (!doc.Discs().HasDisc(doc.m_pCurrentDisc.m_strNumber)) {
        // Nothing of the catalogue to show: no pane may keep the deleted disc.
        doc.m_pCurrentDisc.Clear();
        if (auto* files = doc.FileList()) files->DeleteAllRows();
        RefreshPanelsForCurrentDisc();
    }
    doc.SetModifiedFlag();
}

void CLeftView::RevealFile(QTreeWidgetItem* discItem, const CQVFileData& file) {
    if (!discItem) return;
    EnsureFolderItems(discItem);
    // Selecting the disc makes it the document's current one, and the path below is built from
    // that disc's number and name.
    setCurrentItem(discItem);
    discItem->setExpanded(true);
    const CQVDisc& current = GetDocument()->m_pCurrentDisc;
    std::string folder = current.m_strNumber + " " + current.m_strName;
    std::string_view stored = file.m_strFolder.view();
    const auto firstBackslash = stored.find('\\');
    // The drive is cut off, then the closing backslash: "e:\rock\live\" becomes "rock\live" and
    // the wanted path "1 Music\rock\live". A file in the root leaves nothing, so the wanted item
    // is the disc itself.
    std::string_view below = firstBackslash == std::string_view::npos ? std::string_view{} : stored.substr(firstBackslash + 1);
    if (!below.empty() && below.back() == '\\') below.remove_suffix(1);
    if (!below.empty()) {
        if (folder.empty() || folder.back() != '\\') folder += '\\';
        folder += below;
    }
    // Both sides are compared in lower case, so a folder is found even if its ASCII letters differ
    // in case between the file record and the tree.
    const std::string wanted = qv2::AsciiLower(folder);
    std::vector<QTreeWidgetItem*> pending{discItem};
    while (!pending.empty()) {
        QTreeWidgetItem* item = pending.back();
        pending.pop_back();
        if (qv2::AsciiLower(ItemPath(item)) == wanted) {
            setCurrentItem(item);
            item->setExpanded(true);
            scrollToItem(item);
            // The file row comes last, because selecting the folder has just refilled the file
            // list. If no folder matches, the disc simply stays selected.
            if (auto* files = GetDocument()->FileList()) files->SelectFileRow(file);
            return;
        }
        for (int i = item->childCount() - 1; i >= 0; --i) pending.push_back(item->child(i));
    }
}

bool CLeftView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    QTreeWidgetItem* item = itemFromIndex(index);
    // The base view also calls this for triggers that are not enabled, and those are refused here.
    // AllEditTriggers is what a direct call such as editItem passes.
    if (trigger != QAbstractItemView::AllEditTriggers && (trigger & editTriggers()) == 0) return false;
    // A click renames only what the user had already picked with a click of their own;
    // an item the program selected takes the first click as a plain selection.
    if (trigger == QAbstractItemView::SelectedClicked && !m_bClickMayEdit) return false;
    // Only disc labels are edited; folders are what the disc holds.
    if (!item || item->parent()) return false;
    if (!QTreeWidget::edit(index, trigger, event)) return false;
    // Set only once the base class has taken the edit; closeEditor ignores a close for which this
    // flag is not set.
    m_bEditing = true;
    m_pendingLabel.reset();
    return true;
}

void CLeftView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    QTreeWidget::closeEditor(editor, hint);
    if (!m_bEditing) return;
    // Lowered before the label is applied, which can open a message box or replace the item, so a
    // further close does not apply it twice.
    m_bEditing = false;
    // Escape closes with RevertModelCache. It then passes on an empty text, which ApplyDiscLabel
    // reads as keeping the old name.
    const QString edited = hint == QAbstractItemDelegate::RevertModelCache ? QString() : m_pendingLabel.value_or(QString());
    m_pendingLabel.reset();
    OnEndLabelEdit(edited);
}

void CLeftView::OnEndLabelEdit(const QString& editedText) {
    // Text the user left as it was keeps its own bytes, whatever code page they are in.
    const CQVDisc& current = GetDocument()->m_pCurrentDisc;
    const std::string label = LabelOf(SelectedItem());
    std::string bytes;
    // Converting to the screen and back might change bytes, so the text is compared in its shown
    // form and the stored bytes are used if it matches the name or the whole label.
    if (editedText == qv2::ToScreenText(current.m_strName))
        bytes = current.m_strName;
    else if (editedText == qv2::ToScreenText(label))
        bytes = label;
    else
        bytes = qv2::ToCatalogueBytes(editedText);
    // The empty number means that an edit in the tree changes the name alone.
    ApplyDiscLabel(std::string(), bytes);
    if (auto* commands = GetDocument()->CommandsPanel()) commands->ShowCurrentDisc();
}

void CLeftView::OnTreeRename() {
    QTreeWidgetItem* s = SelectedItem();
    if (!s) return;
    setCurrentItem(s);
    editItem(s);
}

void CLeftView::OnTreeCdInfo() {
    CDialogCDInfo dialog(GetDocument()->m_pCurrentDisc, this);
    dialog.exec();
}

void CLeftView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        ShowContextMenu(event->position().toPoint());
        return;  // the tree's own right-button handling does not run
    }
    const QModelIndex pressed = indexAt(event->position().toPoint());
    // Worked out before the base class handles the press and before m_clickSelected moves on. The
    // first click on an item therefore only selects it, and a second one on the same item may
    // start an edit.
    m_bClickMayEdit = event->button() == Qt::LeftButton && pressed.isValid() && pressed == m_clickSelected;
    QTreeWidget::mousePressEvent(event);
    // Stored after the base class, whose selection change may have just cleared it.
    if (event->button() == Qt::LeftButton && pressed.isValid() && currentIndex() == pressed)
        m_clickSelected = pressed;
}

bool CLeftView::event(QEvent* event) {
    // F2 renames the selected disc while the tree has the focus; elsewhere it stays the
    // window's Rename Audio File.
    if (event->type() == QEvent::ShortcutOverride) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QTreeWidgetItem* item = SelectedItem();
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier && item && !item->parent()) {
            // Accepting the override keeps the window's shortcut from firing, and F2 then arrives
            // as a normal key press that starts the edit. With a folder selected the shortcut
            // still applies.
            event->accept();
            return true;
        }
    }
    return QTreeWidget::event(event);
}

void CLeftView::ShowContextMenu(const QPoint& position) {
    if (GetDocument()->Discs().empty()) return;
    // The item under the pointer is selected first, so the commands act on it. A click on empty
    // space leaves the selection, and the menu works on that.
    if (QTreeWidgetItem* item = itemAt(position)) setCurrentItem(item);
    QMenu menu(this);
    menu.addAction("Delete", this, &CLeftView::OnTreeDelete)->setData(qv2::cmd::kTreeDelete);
    menu.addAction("Rename", this, &CLeftView::OnTreeRename)->setData(qv2::cmd::kTreeRename);
    menu.addAction("CD Info", this, &CLeftView::OnTreeCdInfo)->setData(qv2::cmd::kTreeCdInfo);
    menu.exec(viewport()->mapToGlobal(position));
}

void CLeftView::OnCdInfo() {
    // Without a current disc there is nothing to show; its empty number is the sign for that.
    if (GetDocument()->m_pCurrentDisc.m_strNumber.empty()) return;
    OnTreeCdInfo();
}

void CLeftView::OnChat() {
    // A new owner and window for every command; earlier chat windows stay open.
    m_pServerThread = new CServerThread(this);
    m_pServerThread->m_pParentWnd = window();
    m_pServerThread->OpenChat();
}
