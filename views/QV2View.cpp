/*
 * Shows the files of one folder of the current disc in a sortable list, and opens them, renames
 * audio tracks and looks up their categories. ShowFolder picks the records of a tree path and
 * hands their positions to the model, and the commands go back from a row to its record through
 * FileForRow. Because the document's current disc can change while rows are still shown, that
 * lookup has a second way that compares texts. A label edit runs from edit, which notes the old
 * label, to OnEndLabelEdit, which the model calls with the new one. The sort chosen by a header
 * click is kept and applied again to each folder shown, until OnInitialUpdate resets it.
 */
#include "views/QV2View.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>

#include "collection/DialogAttachedCategories.h"
#include "collection/DialogCDInfo.h"
#include "core/Messages.h"
#include "core/TextRules.h"
#include "platform/qt/Desktop.h"
#include "search/FoundFileActions.h"
#include "search/SearchEngine.h"
#include "shell/CommandIds.h"
#include "shell/QV2Doc.h"
#include "views/FileRowsModel.h"
#include "views/ViewCommandIds.h"
#include "widgets/ColumnWidths.h"
#include "widgets/ScreenText.h"
#include "widgets/SortHeader.h"

namespace {

constexpr int kColumnWidths[] = {182, 70, 60};
// The widest usual texts of the columns: a DVD's largest size, a four-letter type.
const char* const kWidestTexts[] = {"", "0000.000 MB", "MPEG"};
// Indexed by column, like the widths and texts above, so a new column needs an entry in all three
// arrays. The size column sorts by its leading number, since as text "10 MB" would come before "9
// MB".
constexpr int kColumnKinds[] = {qv2::listui::kSortText, qv2::listui::kSortLeadingNumber, qv2::listui::kSortText};

// The folder part of a tree path, as file records store it: "12 Songs\Music\Rock"
// gives "music\rock\".
std::string FolderKey(std::string_view treePath) {
    // Cuts at the first backslash, which drops the disc's label. The closing backslash is added
    // because record folders end with one and the callers compare for equality.
    const auto backslash = treePath.find('\\');
    return qv2::AsciiLower(treePath.substr(backslash + 1)) + "\\";
}

// A record's folder without its drive: "e:\music\rock\" gives "music\rock\".
std::string_view BelowDrive(std::string_view folder) { return folder.substr(folder.find('\\') + 1); }

// True for a drive's root such as "e:\", whatever the letter. The size test comes first because
// substr(1) throws on an empty folder.
bool InRootFolder(std::string_view folder) { return folder.size() >= 1 && folder.substr(1) == ":\\"; }

}  // namespace

CQV2View::CQV2View(CQV2Doc* document, QWidget* parent)
    : QTreeView(parent), CView(document), m_model(new CFileRowsModel(this)), m_header(new CSortHeader(this)) {
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::SelectedClicked);
    setHeader(m_header);
    setModel(m_model);
    m_header->setSectionsClickable(true);  // the view turns it off with sorting, which it does not do
    setIconSize(qv2::platform::CSystemImageLists::IconSize(true));
    // The model reports a finished edit here instead of the view writing the label itself, as the
    // new name has to be worked out from the old one.
    m_model->SetEditHandler([this](int row, const std::string& label) { OnEndLabelEdit(row, label); });
    connect(m_header, &QHeaderView::sectionClicked, this, &CQV2View::OnHeaderClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex&) { OpenSelectedFile(); });
}

void CQV2View::OnInitialUpdate() {
    DeleteAllRows();
    // Widths are set on the first update only, so columns the user has resized keep their size
    // when another catalogue is loaded.
    if (m_bFirstUpdate) {
        m_header->setStretchLastSection(false);
        for (int c = 0; c < CFileRowsModel::kColumnCount; ++c)
            setColumnWidth(c, qv2::listui::ScaledColumnWidth(kColumnWidths[c], *this, QString::fromLatin1(kWidestTexts[c])));
        m_bFirstUpdate = false;
    }
    // Another catalogue starts in disc order, with the mark where it starts.
    m_header->SetSortMark(0, false);
    // With -1 here ShowFolder leaves the rows in record order.
    m_nSortedColumn = -1;
    qv2::listui::ResetSortState(m_sortState, CFileRowsModel::kColumnCount, false);
}

void CQV2View::DeleteAllRows() { m_model->Clear(); }

// Lists only files lying directly in the folder, not those in folders below it. A path without a
// backslash is the disc's root item and lists the files in the drive's root.
void CQV2View::ShowFolder(const std::string& treePath) {
    const CQVDisc& current = GetDocument()->m_pCurrentDisc;
    std::vector<std::uint32_t> rows;
    const bool subfolder = treePath.find('\\') != std::string::npos;
    // The rows are positions in this very list, so the model is given the shared list together
    // with them. FileForRow later compares the same pointer to tell whether the rows still belong
    // to the current disc.
    std::shared_ptr<CFileList::Records> records = current.m_files.Share();
    const std::size_t count = records->size();
    if (subfolder) {
        const std::string key = FolderKey(treePath);
        for (std::size_t i = 0; i < count; ++i)
            if (BelowDrive((*records)[i].m_strFolder.view()) == key) rows.push_back(static_cast<std::uint32_t>(i));
    } else {
        for (std::size_t i = 0; i < count; ++i)
            if (InRootFolder((*records)[i].m_strFolder.view())) rows.push_back(static_cast<std::uint32_t>(i));
    }
    m_model->SetRows(std::move(records), std::move(rows), subfolder);
    // New rows arrive in record order, so the sort last chosen is applied again.
    if (m_nSortedColumn >= 0) m_model->SortRows(m_nSortedColumn, kColumnKinds[m_nSortedColumn], m_bSortedAscending);
}

CQVFileData* CQV2View::FileForRow(int row) const {
    // SelectionMarkRow gives -1 when there is no current row; the first row then stands in for it.
    if (row == -1) row = 0;
    // A row refers to its record while the current disc still holds that list; the
    // texts only decide when the current disc has changed since.
    if (m_model->RecordList() && GetDocument()->m_pCurrentDisc.m_files.Share() == m_model->RecordList())
        return m_model->Record(row);
    return FileForRowByText(row);
}

// Finds the record by the folder selected in the tree and the file name put together from the
// row's texts: "Song" and "MP3" give "song.mp3". Both sides are lowered before comparing. The
// first match wins, and null is returned when the row is out of range or nothing matches.
CQVFileData* CQV2View::FileForRowByText(int row) const {
    if (row < 0 || row >= m_model->rowCount()) return nullptr;
    std::string name = m_model->NameText(row);
    const std::string type = m_model->TypeText(row);
    if (!type.empty()) name += "." + qv2::AsciiLower(type);
    name = qv2::AsciiLower(name);
    const qv2::IDiscTree* tree = GetDocument()->DiscTree();
    const std::string path = tree ? tree->SelectedItemPath() : std::string();
    CQVDisc& current = GetDocument()->m_pCurrentDisc;
    const bool subfolder = path.find('\\') != std::string::npos;
    const std::string key = subfolder ? FolderKey(path) : std::string();
    for (CQVFileData& record : current.m_files) {
        const std::string_view folder = record.m_strFolder.view();
        const bool inFolder = subfolder ? BelowDrive(qv2::AsciiLower(folder)) == key : InRootFolder(qv2::AsciiLower(folder));
        if (inFolder && qv2::AsciiLower(record.m_strFileName.view()) == name) return &record;
    }
    return nullptr;
}

std::vector<int> CQV2View::SelectedRows() const {
    std::vector<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows.push_back(index.row());
    // Qt does not promise selected rows in row order.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CQV2View::SelectFileRow(const CQVFileData& record) {
    const int count = m_model->rowCount();
    int match = -1;
    // The record itself is looked for first; name and size texts are compared only when no row
    // refers to that very object, as with a copy of the record.
    for (int row = 0; row < count && match < 0; ++row)
        if (m_model->Record(row) == &record) match = row;
    for (int row = 0; row < count && match < 0; ++row) {
        std::string name = m_model->NameText(row);
        const std::string type = m_model->TypeText(row);
        if (!type.empty()) name += "." + type;
        if (qv2::EqualsIgnoreCase(name, record.m_strFileName.view()) && m_model->SizeText(row) == record.SizeText())
            match = row;
    }
    if (match < 0) return;
    const QModelIndex index = m_model->index(match, 0);
    // Select without Clear adds the row to the selection, so rows selected earlier stay selected.
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    scrollTo(index);
}

std::optional<qv2::drives::CLocatedFile> CQV2View::LocateOnCdDrive(const std::string& catalogPath) {
    return qv2::drives::CDriveTable::Current().LocateOnCdDrive(catalogPath);
}

void CQV2View::OpenSelectedFile() {
    // Each round looks up the record and searches the CD drives again, so a disc inserted after
    // the question is found. The loop ends when the file is located, even if opening it fails,
    // when no record is found, or when the user declines.
    while (true) {
        QModelIndexList selected = selectionModel()->selectedRows();
        int row = 0;
        // Of several selected rows the topmost is opened; without a selection it is row 0.
        if (!selected.isEmpty())
            row = std::min_element(selected.begin(), selected.end(), [](const QModelIndex& a, const QModelIndex& b) {
                      return a.row() < b.row();
                  })->row();
        const CQVFileData* record = FileForRow(row);
        if (!record) {
            qv2::ShowMessage("Please select one more time.Selection Failed");
            return;
        }
        // A track that carries a title is still TrackNN.cda on the CD.
        const std::string path = qv2::search::TrackPathOnCd(record->m_strFolder.str() + record->m_strFileName.str());
        if (const auto located = LocateOnCdDrive(path)) {
            if (!qv2::desktop::OpenFile(located->hostPath))
                qv2::ShowMessage(qv2::search::kOpenFailed, qv2::MsgIcon::Error);
            return;
        }
        if (!qv2::search::AskToInsertDisc(GetDocument()->m_pCurrentDisc.m_strNumber)) return;
    }
}

void CQV2View::OnLargeIcons() {
    GetDocument()->m_bLargeIcons = 1;
    setIconSize(qv2::platform::CSystemImageLists::IconSize(false));
}

void CQV2View::OnSmallIcons() {
    GetDocument()->m_bLargeIcons = 0;
    setIconSize(qv2::platform::CSystemImageLists::IconSize(true));
}

int CQV2View::SelectionMarkRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

void CQV2View::OnRenameAudioFile() {
    const int row = SelectionMarkRow();
    if (row < 0) return;
    setFocus();
    const QModelIndex name = m_model->index(row, CFileRowsModel::kNameColumn);
    // Qt's one-argument edit calls the virtual three-argument one, so the override below still
    // notes the row and old label. The flag is tested first because Qt logs a warning when editing
    // is refused.
    if (m_model->flags(name) & Qt::ItemIsEditable) QTreeView::edit(name);
}

bool CQV2View::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!index.isValid()) return false;
    // A click in any column edits the name.
    const QModelIndex nameIndex = m_model->index(index.row(), CFileRowsModel::kNameColumn);
    // Only audio tracks: the model makes no other row editable.
    if (!QTreeView::edit(nameIndex, trigger, event)) return false;
    // After a slow second click Qt returns true at once and opens the editor only when the
    // double-click interval has passed, so the old label is noted before the user can type.
    m_nEditRow = index.row();
    m_strOldLabel = m_model->NameText(index.row());
    return true;
}

void CQV2View::OnEndLabelEdit(int row, const std::string& label) {
    m_strNewLabel = label;
    if (label.empty()) return;
    // The noted label belongs to another row, so it is read again from the row being renamed.
    if (row != m_nEditRow) m_strOldLabel = m_model->NameText(row);
    const std::string& oldLabel = m_strOldLabel;
    // Qt opens the editor on a slow second click: leaving it unchanged renames nothing.
    // Compared as shown, since the editor's text goes back through the codec.
    if (qv2::ToScreenText(label) == qv2::ToScreenText(oldLabel)) return;
    CQVDisc& current = GetDocument()->m_pCurrentDisc;
    std::string number;
    std::string newName;
    if (oldLabel.empty() || oldLabel.front() != 'T') {
        // A titled track ("02 Old title") keeps its number.
        number = std::string(qv2::FirstWord(oldLabel));
        // With old label "02 Old title", both "New" and "02 New" become "02 New", so the number is
        // not doubled.
        newName = std::string(qv2::FirstWord(label)) == number ? label : number + " " + label;
    } else {
        // An untitled track ("Track02"): the number is what follows "Track".
        const auto k = oldLabel.rfind('k');
        // For "Track02" the last k is at 4, so m is 2 and the last two characters, "02", are the
        // number; the label "New" then gives "02 New". The clamp keeps the count within the
        // label's length, so substr cannot throw.
        const long long m = k == std::string::npos ? 0 : static_cast<long long>(k) - 2;
        const std::size_t take = static_cast<std::size_t>(std::clamp<long long>(m, 0, static_cast<long long>(oldLabel.size())));
        number = oldLabel.substr(oldLabel.size() - take);
        newName = number + " " + label;
    }
    // The label is shown without its extension, which is put back for an exact, case-sensitive
    // match over the whole disc. Only the first match is renamed.
    const std::string wanted = oldLabel + ".cda";
    for (CQVFileData& record : current.m_files) {
        if (record.m_strFileName.view() == wanted) {
            record.m_strFileName = newName + ".cda";
            GetDocument()->SetModifiedFlag();
            // The row shows its record, which now carries the new name.
            for (int r = 0; r < m_model->rowCount(); ++r)
                if (m_model->Record(r) == &record) m_model->RowChanged(r);
            return;
        }
    }
}

void CQV2View::OnHeaderClicked(int column) {
    if (column < 0 || column >= CFileRowsModel::kColumnCount) return;
    const auto click = qv2::listui::ClickColumn(m_sortState, column);
    // No result means the click changes nothing, so the mark and the kept sort stay as they were.
    if (!click) return;
    m_header->SetSortMark(column, click->markUp);
    m_nSortedColumn = column;
    m_bSortedAscending = click->ascending;
    m_model->SortRows(column, kColumnKinds[column], click->ascending);
}

void CQV2View::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // Pressing in this list makes opening a file the target of Enter and leaves Delete without
        // one.
        GetDocument()->m_nEnterTarget = qv2::cmd::enter::kOpenFile;
        GetDocument()->m_nDeleteTarget = qv2::cmd::del::kNone;
    }
    QTreeView::mousePressEvent(event);
}

void CQV2View::contextMenuEvent(QContextMenuEvent* event) {
    if (GetDocument()->Discs().empty()) return;
    QMenu menu(this);
    menu.addAction("&View and Edit Attached Categories", this, &CQV2View::OnViewAttachedCategories)
        ->setData(qv2::cmd::kFileListCategories);
    menu.addSeparator();
    menu.addAction("&Open File", this, &CQV2View::OpenSelectedFile)->setData(qv2::cmd::kFileListOpen);
    menu.addAction("&CD Info", this, &CQV2View::OnFileCdInfo)->setData(qv2::cmd::kFileListCdInfo);
    menu.addAction("Rename Audio File", this, &CQV2View::OnRenameAudioFile)->setData(qv2::cmd::kRenameAudioFile);
    menu.exec(event->globalPos());
}

void CQV2View::OnViewAttachedCategories() {
    // Works on the current row, not on the topmost selected one as opening does.
    CQVFileData* record = FileForRow(SelectionMarkRow());
    if (!record) {
        qv2::ShowMessage("Could not find file");
        return;
    }
    CDialogAttachedCategories dialog(GetDocument(), *record, record->m_strFileName.str(), this);
    dialog.exec();
}

void CQV2View::OnFileCdInfo() {
    CDialogCDInfo dialog(GetDocument()->m_pCurrentDisc, this);
    dialog.exec();
}
