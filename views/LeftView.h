#pragma once
// The disc tree: every disc as a root item labelled with its number and name, its
// folders below. Selecting an item makes its disc current and lists the folder's
// files; disc labels are edited in place.
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeWidget>

#include <optional>
#include <string>
#include <string_view>

#include "presence/ServerThread.h"
#include "shell/Panes.h"
#include "shell/View.h"

class CQVDisc;
class CQVFileData;

class CLeftView : public QTreeWidget, public CView, public qv2::IDiscTree {
    Q_OBJECT
public:
    explicit CLeftView(CQV2Doc* document, QWidget* parent = nullptr);

    using QTreeWidget::edit;
    void OnInitialUpdate() override;
    QWidget* Widget() override { return this; }

    // Inserts a disc's items from its tree text after the given root item (after the
    // last root item when none); returns the new root item.
    QTreeWidgetItem* InsertDiscTree(std::string_view treeText, QTreeWidgetItem* after = nullptr) override;
    // Inserts the tree as the first root item.
    QTreeWidgetItem* InsertDiscTreeFirst(std::string_view treeText);
    // The root item of the disc with this number; the first root item when there is
    // none; none for an empty tree.
    QTreeWidgetItem* FindDiscItem(std::string_view number) const override;
    void SelectDiscItem(std::string_view number) override;
    std::string SelectedItemPath() const override;
    // The labels from the root down to the item, joined by backslashes (catalogue bytes).
    static std::string ItemPath(const QTreeWidgetItem* item);
    // Renames, and when asked renumbers, the disc of the selected root item.
    void ApplyDiscLabel(const std::string& numberText, std::string nameText) override;
    // Deletes the disc of the selected root item after asking.
    void DeleteSelectedDisc() override;
    // Selects the folder that holds the file, and the file's row in the file list.
    void RevealFile(QTreeWidgetItem* discItem, const CQVFileData& file) override;
    void SelectFirstVisible() override;
    // Builds the folder items of a disc's root item, when they wait to be built.
    void EnsureFolderItems(QTreeWidgetItem* item);
    // The selected item and the root item above it.
    QTreeWidgetItem* SelectedItem() const;
    QTreeWidgetItem* SelectedRoot() const;

    // An item's label as catalogue bytes.
    static std::string LabelOf(const QTreeWidgetItem* item);
    static void SetLabel(QTreeWidgetItem* item, std::string_view labelBytes);

    // Document commands carried out by the tree.
    void OnCdInfo() override;
    void OnChat() override;
    // The owner of the chat window opened last.
    CServerThread* ServerThread() const { return m_pServerThread; }

    // Context menu 137 commands.
    void OnTreeDelete() { DeleteSelectedDisc(); }
    void OnTreeRename();
    void OnTreeCdInfo();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    friend class CDiscLabelDelegate;
    QList<QTreeWidgetItem*> BuildDiscItems(std::string_view treeText) const;
    // The disc's root item alone, its folders kept to be built when it is opened;
    // all items at once for a tree without folders or with folders beside the disc.
    QList<QTreeWidgetItem*> BuildDiscItemsLater(std::string_view treeText) const;
    QTreeWidgetItem* InsertDiscItemsAt(std::string_view treeText, int position);
    void OnSelectionChanged();
    void OnEndLabelEdit(const QString& editedText);
    void ShowContextMenu(const QPoint& position);
    void ShowFolderOf(const QTreeWidgetItem* item);
    void RefreshPanelsForCurrentDisc();

    QIcon m_discIcon;
    QIcon m_folderIcon;
    bool m_bFirstUpdate = true;
    int m_bNameChanged = 1;
    bool m_bEditing = false;
    // The item the user last selected with a click, and whether the press under way
    // is a second click on it.
    QPersistentModelIndex m_clickSelected;
    bool m_bClickMayEdit = false;
    std::optional<QString> m_pendingLabel;
    QPointer<CServerThread> m_pServerThread;
};
