#pragma once
// What the four panes of the main window offer each other and the shell. A pane never
// includes another pane's class: it finds the other through its document
// (CQV2Doc::DiscTree(), FileList(), CommandsPanel(), CategoriesPanel(), which look the
// pane up by class name) and calls it through one of these interfaces. A new operation
// that another pane needs is added here and in the pane that carries it out.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CQVFileData;
class QTreeWidgetItem;

namespace qv2 {

// The disc tree (CLeftView): every disc as a root item, its folders below.
class IDiscTree {
public:
    virtual ~IDiscTree() = default;

    // Inserts a disc's items from its tree text after the given root item (after the
    // last root item when none); returns the new root item.
    virtual QTreeWidgetItem* InsertDiscTree(std::string_view treeText, QTreeWidgetItem* after = nullptr) = 0;
    // The root item of the disc with this number; the first root item when there is
    // none; none for an empty tree.
    virtual QTreeWidgetItem* FindDiscItem(std::string_view number) const = 0;
    // Selects the item FindDiscItem gives, which makes its disc current and refreshes
    // the panes.
    virtual void SelectDiscItem(std::string_view number) = 0;
    // The labels from the root down to the selected item, joined by backslashes
    // (catalogue bytes); empty without a selection.
    virtual std::string SelectedItemPath() const = 0;
    // Renames, and when asked renumbers, the disc of the selected root item.
    virtual void ApplyDiscLabel(const std::string& numberText, std::string nameText) = 0;
    // Deletes the disc of the selected root item after asking.
    virtual void DeleteSelectedDisc() = 0;
    // Selects the folder that holds the file, and the file's row in the file list.
    virtual void RevealFile(QTreeWidgetItem* discItem, const CQVFileData& file) = 0;
    // Selects the first root item, showing it again when it is selected already.
    virtual void SelectFirstVisible() = 0;
    // The disc information dialog for the current disc, when it has a number.
    virtual void OnCdInfo() = 0;
    // The chat window (the chat subsystem).
    virtual void OnChat() = 0;
};

// The file list (CQV2View): the files of the folder selected in the disc tree.
class IFileList {
public:
    virtual ~IFileList() = default;

    // Lists the current disc's files of the folder with this tree path.
    virtual void ShowFolder(const std::string& treePath) = 0;
    virtual void DeleteAllRows() = 0;
    // Selects the first row that shows the record; other selected rows stay selected.
    virtual void SelectFileRow(const CQVFileData& record) = 0;
    // The file record shown in the row (-1 means row 0), or none.
    virtual CQVFileData* FileForRow(int row) const = 0;
    // The selected rows, top to bottom.
    virtual std::vector<int> SelectedRows() const = 0;
    // Opens the first selected file from its CD, asking for the CD until it is found
    // or the user cancels.
    virtual void OpenSelectedFile() = 0;
    virtual void OnLargeIcons() = 0;
    virtual void OnSmallIcons() = 0;
    virtual void OnRenameAudioFile() = 0;
};

// The commands panel (CCommandsView): the current disc's label fields and the buttons
// of the main operations, which menu commands and accelerators also reach.
class ICommandsPanel {
public:
    virtual ~ICommandsPanel() = default;

    // Shows the label fields of the current disc and the catalogue statistics.
    virtual void ShowCurrentDisc() = 0;
    // Opens a search window for the request (pattern, "names" or "files", "all" or
    // "byCat").
    virtual void OpenSearch(const std::vector<std::string>& request) = 0;
    // A request or category list that the panel keeps for a search window, by its
    // position; the window edits it (pattern, categories) for its next search.
    virtual std::vector<std::string>& KeptRequest(std::size_t position) = 0;

    virtual void OnButtonScan() = 0;
    virtual void OnButtonGaps() = 0;
    virtual void OnButtonDelete() = 0;
    virtual void StartCddbLookup() = 0;
    virtual void OnButtonChangeNumber() = 0;
    virtual void OnButtonShowCD() = 0;
    virtual void OnButtonNameSearch() = 0;
    virtual void OnButtonFileSearch() = 0;
    virtual void OnButtonLend() = 0;
    virtual void OnButtonGetBack() = 0;
    virtual void OnButtonAvailable() = 0;
    virtual void OnButtonNotAvailable() = 0;
    virtual void OnButtonSaveArtist() = 0;
};

// The categories panel (CCategoriesView): all categories, those of the current disc,
// and the current disc's notes.
class ICategoriesPanel {
public:
    virtual ~ICategoriesPanel() = default;

    virtual void ShowCurrentDiscCategories() = 0;
    virtual void FillAttachedList() = 0;

    virtual void OnButtonNewCategory() = 0;
    virtual void OnButtonSaveNotes() = 0;
    virtual void OnDeleteCategory() = 0;
    virtual void OnRemoveFromCD() = 0;
};

}  // namespace qv2
