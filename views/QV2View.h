#pragma once
// The file list: the files of the folder selected in the disc tree, with icon, name,
// size and type. Files are opened from their CD, audio tracks renamed in place, and
// the rows sort by a click on a column header.
#include <QTreeView>

#include <optional>
#include <string>
#include <vector>

#include "platform/qt/FileIcons.h"
#include "platform/sys/Drives.h"
#include "shell/Panes.h"
#include "shell/View.h"
#include "widgets/SortKinds.h"

class CFileRowsModel;
class CQVFileData;
class CSortHeader;

class CQV2View : public QTreeView, public CView, public qv2::IFileList {
    Q_OBJECT
public:
    explicit CQV2View(CQV2Doc* document, QWidget* parent = nullptr);

    using QTreeView::edit;
    void OnInitialUpdate() override;
    QWidget* Widget() override { return this; }

    // Lists the current disc's files of the folder with this tree path (ItemPath).
    void ShowFolder(const std::string& treePath) override;
    void DeleteAllRows() override;
    // The file record shown in the row (-1 means row 0), or none.
    CQVFileData* FileForRow(int row) const override;
    // The selected rows, top to bottom.
    std::vector<int> SelectedRows() const override;
    // Selects the first row that shows the record; other selected rows stay selected.
    void SelectFileRow(const CQVFileData& record) override;
    // Finds a catalogued file (folder + name) on its drive or on any CD-ROM drive.
    static std::optional<qv2::drives::CLocatedFile> LocateOnCdDrive(const std::string& catalogPath);
    // Opens the first selected file from its CD, asking for the CD until it is found
    // or the user cancels.
    void OpenSelectedFile() override;

    void OnLargeIcons() override;
    void OnSmallIcons() override;
    void OnRenameAudioFile() override;
    void OnViewAttachedCategories();
    void OnFileCdInfo();

    CFileRowsModel* Rows() const { return m_model; }
    CSortHeader* SortHeader() const { return m_header; }
    qv2::listui::SortState m_sortState;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void OnHeaderClicked(int column);
    void OnEndLabelEdit(int row, const std::string& label);
    CQVFileData* FileForRowByText(int row) const;
    int SelectionMarkRow() const;

    CFileRowsModel* m_model;
    CSortHeader* m_header;
    qv2::platform::CSystemImageLists m_imageLists;
    bool m_bFirstUpdate = true;
    // The order a header click chose, kept when the rows are refilled so the mark tells
    // the truth; none until the first click after New or Open.
    int m_nSortedColumn = -1;
    bool m_bSortedAscending = true;
    int m_nEditRow = -1;
    std::string m_strOldLabel;
    std::string m_strNewLabel;
};
