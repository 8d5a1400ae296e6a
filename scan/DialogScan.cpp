/*
 * Runs a disc scan inside the window's own event handler and mirrors it on screen. Start resets
 * the results and calls m_walk.Run, which reports back through OnFolderAdded and OnFileRecorded
 * while PumpEvents lets clicks through. Abort, close and label edits can therefore arrive in the
 * middle of a walk, and the handlers use IsRunning and the flags m_bWalkAborted, m_bCloseRequested
 * and m_bClosed to keep order. Save assembles the disc from the walk's files and tree, tells the
 * owner and closes.
 */
#include "DialogScan.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "core/Format.h"
#include "core/Messages.h"
#include "scan/ScanCommand.h"
#include "scan/ScanIds.h"
#include "widgets/IconButton.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"

namespace {

constexpr const char* kNoDriveMessage =
    "Please select first one of your CDRom Drives and then push the Scan Button!";
constexpr const char* kNotScannedMessage = "Please, scan the CD first.";
constexpr qint64 kPaintIntervalMs = 20;

// Hands every finished label edit to the window instead of the item: the window
// renames the disc and the edited item keeps its label.
class CLabelEditDelegate : public QStyledItemDelegate {
public:
    CLabelEditDelegate(CDialogScan* dialog, QObject* parent) : QStyledItemDelegate(parent), m_dialog(dialog) {}
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex&) const override {
        if (auto* line = qobject_cast<QLineEdit*>(editor)) m_dialog->OnEndLabelEditTree(line->text());
    }

private:
    CDialogScan* m_dialog;
};

// Holds one running value, which changes with every file. Its label has a fixed size,
// so a new text asks for no new layout of the whole window.
class CValueBox : public QWidget {
public:
    // The box takes over the label as its child. The ignored width keeps a long folder or file
    // name from widening the window.
    CValueBox(QLabel* label, QWidget* parent) : QWidget(parent), m_label(label) {
        label->setParent(this);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {220, m_label->fontMetrics().height() + 4}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // The label has no layout of its own, so its size has to follow the box here.
    void resizeEvent(QResizeEvent*) override { m_label->setFixedSize(size()); }

private:
    QLabel* m_label;
};

}  // namespace

// The folder tree: a cancelled edit (Escape) also reaches the window, with no text.
class CDialogScan::CTree : public QTreeWidget {
public:
    CTree(CDialogScan* dialog) : QTreeWidget(dialog), m_dialog(dialog) {}

protected:
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override {
        QTreeWidget::closeEditor(editor, hint);
        // Only a reverted edit is reported here; a finished one already reached the window through
        // the delegate's setModelData. The base call comes first, so the editor is closed before
        // the label changes.
        if (hint == QAbstractItemDelegate::RevertModelCache) m_dialog->OnEndLabelEditTree(QString());
    }

private:
    CDialogScan* m_dialog;
};

// The order matters: the controls exist before the walk gets its listener, since the callbacks
// write to them, and before OnInitDialog fills them. m_pDisc starts as an empty disc until OnOK
// replaces it.
CDialogScan::CDialogScan(QWidget* owner, std::string discNumber)
    : QDialog(owner), m_strDiscNumber(std::move(discNumber)), m_pDisc(std::make_shared<CQVDisc>()), m_pOwner(owner) {
    setWindowTitle("Scan New Discs");
    setModal(false);
    BuildControls();
    m_walk.SetListener(this);
    OnInitDialog();
}

CDialogScan::~CDialogScan() {
    // Detached first, so the walk holds no pointer to a window that is going away. The owner is
    // told while this object is still a whole CDialogScan.
    m_walk.SetListener(nullptr);
    qv2::SendCommand(m_pOwner.data(), qv2::scan::ids::kScanClosed, this);
}

void CDialogScan::BuildControls() {
    using namespace qv2::scan::ids;
    m_pStart = new qv2::CIconButton(this);
    m_pAbort = new qv2::CIconButton(this);
    m_pSave = new qv2::CIconButton(this);
    m_pStart->setObjectName(QString::number(kStartScan));
    m_pAbort->setObjectName(QString::number(kAbortScan));
    m_pSave->setObjectName(QString::number(kSaveDisc));
    // Save is the button for the Enter key. Start and Abort give up autoDefault, or they would
    // take over that role whenever they have the focus.
    m_pSave->setDefault(true);
    m_pSave->setAutoDefault(true);
    m_pStart->setAutoDefault(false);
    m_pAbort->setAutoDefault(false);

    m_pTree = new CTree(this);
    m_pTree->setObjectName(QString::number(kTree));
    m_pTree->setHeaderHidden(true);
    m_pTree->setRootIsDecorated(true);
    m_pTree->setIconSize(QSize(16, 16));
    // A label is edited by clicking an item that is already selected or by the platform's edit
    // key, so a first click only selects.
    m_pTree->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    m_pTree->setItemDelegate(new CLabelEditDelegate(this, m_pTree));

    m_pDrives = new QListWidget(this);
    m_pDrives->setObjectName(QString::number(kDriveList));
    m_pDrives->setViewMode(QListView::ListMode);
    m_pDrives->setFlow(QListView::LeftToRight);
    m_pDrives->setWrapping(true);
    m_pDrives->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pDrives->setIconSize(QSize(24, 24));

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QString::number(kProgress));
    m_pProgress->setTextVisible(false);
    m_pState = new QLabel(this);
    m_pState->setObjectName("scanState");
    m_pState->setTextFormat(Qt::PlainText);
    m_pFolder = new QLabel(this);
    m_pFile = new QLabel(this);
    m_pFiles = new QLabel(this);
    m_pSize = new QLabel(this);
    m_pFolder->setObjectName(QString::number(kFolderText));
    m_pFile->setObjectName(QString::number(kFileText));
    m_pFiles->setObjectName(QString::number(kFilesText));
    m_pSize->setObjectName(QString::number(kSizeText));
    m_pUnreadable = new QLabel(this);
    m_pUnreadable->setObjectName("unreadableFolders");
    m_pUnreadable->setWordWrap(true);
    m_pUnreadable->hide();
    // Names from a disc may look like markup. Plain text shows a folder called "<b>" as it is
    // written, where the label's default would interpret it.
    for (QLabel* label : {m_pFolder, m_pFile, m_pFiles, m_pSize, m_pUnreadable}) label->setTextFormat(Qt::PlainText);

    auto* drivesBox = new QGroupBox("Drives", this);
    auto* drivesLayout = new QVBoxLayout(drivesBox);
    drivesLayout->addWidget(m_pDrives);

    auto* values = new QGridLayout;
    values->addWidget(new QLabel("Folder :", this), 0, 0);
    values->addWidget(new CValueBox(m_pFolder, this), 0, 1);
    values->addWidget(new QLabel("File :", this), 1, 0);
    values->addWidget(new CValueBox(m_pFile, this), 1, 1);
    values->addWidget(new QLabel("Files :", this), 2, 0);
    values->addWidget(new CValueBox(m_pFiles, this), 2, 1);
    values->addWidget(new QLabel("CD Size :", this), 3, 0);
    values->addWidget(new CValueBox(m_pSize, this), 3, 1);
    values->setColumnStretch(1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pStart);
    buttons->addWidget(m_pAbort);
    buttons->addStretch(1);
    buttons->addWidget(m_pSave);

    auto* right = new QVBoxLayout;
    right->addWidget(drivesBox);
    right->addLayout(values);
    right->addWidget(m_pProgress);
    right->addWidget(m_pUnreadable);
    right->addWidget(m_pState);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(m_pTree, 1);
    columns->addLayout(right, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);
    resize(640, 400);

    connect(m_pStart, &QPushButton::clicked, this, &CDialogScan::OnButtonStartScan);
    connect(m_pAbort, &QPushButton::clicked, this, &CDialogScan::OnButtonAbortScan);
    connect(m_pSave, &QPushButton::clicked, this, &CDialogScan::OnOK);
    // A click on an item chooses it; a click beside the items leaves none chosen.
    connect(m_pDrives, &QListWidget::itemSelectionChanged, this, &CDialogScan::OnClickDriveList);
}

void CDialogScan::OnInitDialog() {
    using namespace qv2::scan::ids;
    m_pProgress->setRange(0, qv2::scan::CDiscWalk::kProgressMax);
    m_pProgress->setValue(0);
    FillDriveList();
    const QColor face = qv2::LightButtonFace();
    const struct {
        qv2::CIconButton* button;
        const char* caption;
        int icon;
    } setup[] = {{m_pStart, "Start Scan", kStartScanIcon},
                 {m_pAbort, "Abort Scan", kAbortScanIcon},
                 {m_pSave, "Save Disc", kSaveDiscIcon}};
    for (const auto& b : setup) {
        b.button->setText(b.caption);
        b.button->SetTooltipText(b.caption);
        b.button->SetIcon(qv2::FormIcon(b.icon), 16);
        b.button->SetBackground(face);
    }
    // Comes after FillDriveList, as it picks from the finished list.
    SelectDefaultDrive();
}

void CDialogScan::FillDriveList() {
    m_drives = qv2::drives::CDriveTable::Current();
    m_pDrives->clear();
    const QIcon icon = qv2::FormIcon(qv2::scan::ids::kDriveIcon);
    const std::uint32_t mask = m_drives.LogicalDrives();
    for (int bit = 0; bit < 26; ++bit) {
        // Bit 0 stands for A and bit 25 for Z. Bit 3, for example, turns the pattern into "D:\",
        // which is listed only when its type is CdRom.
        if (!(mask & (1u << bit))) continue;
        std::string root = "?:\\";
        root[0] = static_cast<char>('A' + bit);
        if (m_drives.GetDriveType(root) != qv2::drives::DriveType::CdRom) continue;
        // Each drive goes before the earlier ones: the highest letter comes first.
        m_pDrives->insertItem(0, new QListWidgetItem(icon, QString::fromStdString(root)));
    }
}

void CDialogScan::SelectDefaultDrive() {
    if (m_pDrives->count() == 0) return;
    m_pDrives->setCurrentRow(0);
    // Set directly as well as through the selection signal, because choosing a row that is already
    // selected sends no signal. With an empty list the root stays as it was.
    m_strDriveRoot = m_pDrives->item(0)->text().toStdString();
}

void CDialogScan::OnClickDriveList() {
    const auto selected = m_pDrives->selectedItems();
    // An empty root is what makes OnButtonStartScan ask for a drive.
    m_strDriveRoot = selected.isEmpty() ? std::string() : selected.front()->text().toStdString();
}

void CDialogScan::ShowTexts() {
    m_pFolder->setText(qv2::ToScreenText(m_walk.FolderText()));
    m_pFile->setText(qv2::ToScreenText(m_walk.FileText()));
    m_pFiles->setText(QString::fromStdString(m_walk.FilesText()));
    m_pSize->setText(QString::fromStdString(m_walk.SizeText()));
}

void CDialogScan::ShowUnreadableFolders() {
    const auto lines = qv2::scan::UnreadableFoldersReport(m_walk.UnreadableFolders());
    std::string text;
    // The line break goes in front of every line but the first, so the text has none at its end.
    for (const auto& line : lines) text += (text.empty() ? "" : "\n") + line;
    m_pUnreadable->setText(qv2::ToScreenText(text));
    m_pUnreadable->setVisible(!lines.empty());
}

void CDialogScan::OnButtonStartScan() {
    // The button stays enabled during a walk; a second walk never starts inside the first.
    if (m_walk.IsRunning() || m_bClosed) return;
    if (m_strDriveRoot.empty()) {
        qv2::ShowMessage(kNoDriveMessage);
        m_pSave->setEnabled(true);
        return;
    }
    m_pSave->setEnabled(false);
    // Set before the walk, so that an abort during Run can take it back through ClearWalkResults
    // and Save then asks for a scan.
    m_bScanned = true;
    m_bAudio = false;
    m_walk.Reset();
    ShowTexts();
    ShowUnreadableFolders();
    m_pTree->clear();
    // The table holds plain pointers to items that the tree widget owns and has just deleted, so
    // both are always cleared together.
    m_treeItems.clear();
    m_pProgress->setValue(0);
    m_pState->clear();
    // Has to be cleared before Run, because OnButtonAbortScan may set it while Run is still on the
    // stack.
    m_bWalkAborted = false;

    // Media come and go while the window is open: the drive's place is looked up now.
    m_drives = qv2::drives::CDriveTable::Current();
    // A click in the drive list during the walk changes m_strDriveRoot; the copy keeps this walk
    // on the drive it began with.
    const std::string root = m_strDriveRoot;
    m_strScannedRoot = root;
    const auto source = m_drives.OpenFolderSource(root);
    // Started before Run, since OnFileRecorded measures its paint interval with this clock.
    m_paintClock.start();
    m_lastPainted = 0;
    // Returns only when the walk has ended or was stopped. Disc number "7" gives the root label "7
    // Untitled".
    m_walk.Run(*source, root, m_strDiscNumber + " Untitled");
    // The last file may have left painting off; without this the final values would stay
    // invisible.
    SetValuesPainted(true);
    m_bAudio = m_walk.HasAudio();

    // An aborted walk leaves the bar where it stopped: a full bar would read as done.
    if (!m_bWalkAborted) m_pProgress->setValue(qv2::scan::CDiscWalk::kProgressMax);
    ShowTexts();
    ShowUnreadableFolders();
    // After an abort the tree can be empty, so there may be no item to select.
    if (QTreeWidgetItem* first = m_pTree->topLevelItemCount() ? m_pTree->topLevelItem(0) : nullptr) {
        m_pTree->setCurrentItem(first);
        first->setExpanded(true);
    }
    m_pSave->setEnabled(true);
    // A close asked for during the walk was only noted. It is carried out here, as the last step,
    // when the walk no longer runs and nothing below uses the window.
    if (m_bCloseRequested) CloseAndFree(m_nCloseResult);
}

void CDialogScan::OnFolderAdded(qv2::scan::CFolderTree::ItemId parent, qv2::scan::CFolderTree::ItemId item) {
    using qv2::pictures::Picture;
    auto* widgetItem = new QTreeWidgetItem;
    widgetItem->setText(0, qv2::ToScreenText(m_walk.Tree()[item].label));
    // Folders can be edited too, but the text still goes to OnEndLabelEditTree, which renames the
    // disc and leaves the folder's label alone.
    widgetItem->setFlags(widgetItem->flags() | Qt::ItemIsEditable);
    if (parent == qv2::scan::CFolderTree::kNone) {
        widgetItem->setIcon(0, Picture(qv2::pictures::kDiscIcon));
        m_pTree->addTopLevelItem(widgetItem);
    } else {
        QIcon folder;
        folder.addPixmap(Picture(qv2::pictures::kOpenFolderIcon).pixmap(16), QIcon::Normal, QIcon::Off);
        folder.addPixmap(Picture(qv2::pictures::kFolderIcon).pixmap(16), QIcon::Selected, QIcon::Off);
        widgetItem->setIcon(0, folder);
        // A parent has to be reported before its children: at() throws for an id beyond the table.
        m_treeItems.at(static_cast<std::size_t>(parent))->addChild(widgetItem);
    }
    // Ids of the walk's tree serve as indexes. With 3 entries, item 5 makes the table 6 long and
    // leaves 3 and 4 null until they are reported.
    if (m_treeItems.size() <= static_cast<std::size_t>(item)) m_treeItems.resize(static_cast<std::size_t>(item) + 1);
    m_treeItems[static_cast<std::size_t>(item)] = widgetItem;
}

// User input is included, so the slots of this window can run while Run is still on the stack. A
// slot that must not do so has to test IsRunning itself.
void CDialogScan::PumpEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void CDialogScan::OnFileRecorded() {
    // The values follow every file; the screen repaints them at most every 20 ms, since
    // a repaint per file would cost many times the walk itself.
    const qint64 now = m_paintClock.elapsed();
    // With the last paint at 40 ms, a file at 55 ms is 15 ms later and stays unpainted; one at 61
    // ms is painted and becomes the new mark.
    const bool paint = now - m_lastPainted >= kPaintIntervalMs;
    if (paint) m_lastPainted = now;
    // Painting is switched before the new values are set, so that a due repaint shows this file
    // and not the one before.
    SetValuesPainted(paint);
    ShowTexts();
    m_pProgress->setValue(m_walk.ProgressPosition());
}

void CDialogScan::SetValuesPainted(bool painted) {
    for (QWidget* shown : {static_cast<QWidget*>(m_pFolder), static_cast<QWidget*>(m_pFile),
                           static_cast<QWidget*>(m_pFiles), static_cast<QWidget*>(m_pSize),
                           static_cast<QWidget*>(m_pProgress)}) {
        // Text set while updates are off is kept, and switching them on again repaints the widget.
        // The test avoids repeating the call when nothing changes.
        if (shown->updatesEnabled() != painted) shown->setUpdatesEnabled(painted);
    }
}

void CDialogScan::ClearWalkResults() {
    m_pTree->clear();
    m_treeItems.clear();
    // From here on OnOK refuses to save until another scan is started.
    m_bScanned = false;
    m_walk.Stop();
    m_walk.Reset();
    ShowUnreadableFolders();
}

void CDialogScan::OnButtonAbortScan() {
    // Read before ClearWalkResults stops the walk. OnButtonStartScan uses the answer afterwards to
    // leave the bar where it stopped.
    m_bWalkAborted = m_walk.IsRunning();
    if (!m_bWalkAborted) m_pProgress->setValue(0);  // the results of a finished walk go
    m_pState->setText(kAbortedText);
    ClearWalkResults();
    SelectDefaultDrive();
    // Follows the reset in ClearWalkResults, so the labels show the values of an emptied walk.
    ShowTexts();
}

// Gets finished edits and, with an empty text, cancelled ones. The new label goes to the first
// top-level item whichever item was edited, and to the walk's own tree, which OnOK hands to
// AssembleDisc. Number "7" and name "Photos" give "7 Photos". With no tree, only the name is kept.
void CDialogScan::OnEndLabelEditTree(const QString& newText) {
    const std::string name = qv2::scan::DiscNameFromLabelEdit(qv2::ToCatalogueBytes(newText), m_strDiscName);
    const std::string label = m_strDiscNumber + " " + name;
    if (m_pTree->topLevelItemCount() > 0) m_pTree->topLevelItem(0)->setText(0, qv2::ToScreenText(label));
    if (!m_walk.Tree().empty()) m_walk.Tree().SetLabel(m_walk.Tree().Roots().front(), label);
    m_strDiscName = name;
}

void CDialogScan::OnOK() {
    if (m_walk.IsRunning() || m_bClosed) return;  // Save is off during a walk
    if (!m_bScanned) {
        qv2::ShowMessage(kNotScannedMessage);
        return;
    }
    m_pDisc = qv2::scan::AssembleDisc(m_walk.TakeFiles(), m_strDiscNumber, m_strDiscName, qv2::TodayText(),
                                      m_walk.Tree());
    // Sent after m_pDisc is filled and before closing, so the owner finds the new disc in a window
    // that still exists.
    qv2::SendCommand(m_pOwner.data(), qv2::scan::ids::kScanSaved, this);
    CloseAndFree(QDialog::Accepted);
}

void CDialogScan::OnCancel() { CloseAndFree(QDialog::Rejected); }

// QDialog's accept and reject end here, so they take the same path as OnCancel and also wait for a
// running walk.
void CDialogScan::done(int result) { CloseAndFree(result); }

void CDialogScan::CloseAndFree(int result) {
    if (m_bClosed) return;
    if (m_walk.IsRunning()) {
        // The walk's handler is still on the stack: stop it and finish once it returns.
        m_walk.Stop();
        m_bCloseRequested = true;
        // A further request during the same walk replaces the result, so the last one counts.
        m_nCloseResult = result;
        hide();
        return;
    }
    // Set before QDialog::done, whose signals could lead back here; a second call then returns at
    // once.
    m_bClosed = true;
    // The qualified call is needed: a plain done would enter the override and come back to this
    // method.
    QDialog::done(result);
    // Deletion waits for the event loop, because callers such as OnOK and OnButtonStartScan are
    // still running in this object.
    deleteLater();
}
