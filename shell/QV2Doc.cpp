/*
 * Keeps the catalogue's file name, modified flag and panes in step through new, open and save, and
 * passes menu and key commands on to the pane that carries them out. Panes register through
 * AddView and are found again by widget class name, so a command whose pane is absent does nothing
 * or falls back to a stored flag. Saves from the File commands and from the settings pages meet in
 * WriteCatalogueFile, which takes the lock and asks about outside changes. The enter and delete
 * targets are shared state that decides what the next key press does and is normally reset
 * afterwards.
 */
#include "shell/QV2Doc.h"

#include <QFileInfo>
#include <QUrl>
#include <QWidget>

#include <exception>

#include "convert/DialogConvert.h"
#include "convert/DiscBuilder.h"
#include "core/Messages.h"
#include "export/ExportCommand.h"
#include "search/DialogDuplicates.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/FileDialogs.h"
#include "platform/qt/ProfileStore.h"
#include "platform/sys/CatalogueFiles.h"
#include "platform/sys/CatalogueLock.h"
#include "settings/DialogSettings.h"
#include "shell/CommandIds.h"
#include "shell/HelpDocument.h"
#include "shell/HelpWindow.h"
#include "shell/Panes.h"
#include "shell/ProductInfo.h"
#include "shell/View.h"

namespace {
const char* const kNoHelpMessage = "Could Not Find Help Files.";
const char* const kChangedOnDiskMessage =
    "The catalogue was changed by another program since it was opened. Overwrite it?";
}  // namespace

CQV2Doc::CQV2Doc(QObject* parent) : QObject(parent), CCatalogueDocument(qv2::DiskCatalogueStorage()) {}

// The order of registration is also the order of rebuilding and of the search in FindView. Only
// the pointer is kept; the document does not delete its panes.
void CQV2Doc::AddView(CView* view) { m_views.push_back(view); }

// Compares the exact name from Qt's meta-object. A pane class without its own Q_OBJECT would
// report its base class's name and not be found.
CView* CQV2Doc::FindView(std::string_view className) const {
    for (CView* view : m_views)
        if (std::string_view(view->Widget()->metaObject()->className()) == className) return view;
    return nullptr;
}

// The cast goes sideways from CView to the pane's interface. A missing pane and a pane without
// that interface both give null, so callers need one test.
qv2::IDiscTree* CQV2Doc::DiscTree() const { return dynamic_cast<qv2::IDiscTree*>(FindView("CLeftView")); }
qv2::IFileList* CQV2Doc::FileList() const { return dynamic_cast<qv2::IFileList*>(FindView("CQV2View")); }
qv2::ICommandsPanel* CQV2Doc::CommandsPanel() const {
    return dynamic_cast<qv2::ICommandsPanel*>(FindView("CCommandsView"));
}
qv2::ICategoriesPanel* CQV2Doc::CategoriesPanel() const {
    return dynamic_cast<qv2::ICategoriesPanel*>(FindView("CCategoriesView"));
}

void CQV2Doc::InitialUpdateAllViews() {
    for (CView* view : m_views) view->OnInitialUpdate();
}

QString CQV2Doc::GetTitle() const {
    return m_pathName.isEmpty() ? QStringLiteral("Untitled") : QFileInfo(m_pathName).fileName();
}

// The path is made absolute so that a later change of the working directory cannot send File Save
// elsewhere. The signal is sent even when the name stays the same.
void CQV2Doc::SetPathName(const QString& path) {
    m_pathName = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    emit titleChanged();
}

// Discards the contents without asking, so callers with a catalogue open run SaveModified first.
// The panes come last because they rebuild from the emptied document.
bool CQV2Doc::OnNewDocument() {
    DeleteContents();
    SetModifiedFlag(false);
    SetPathName({});
    InitialUpdateAllViews();
    return true;
}

bool CQV2Doc::OnOpenDocument(const QString& path) {
    try {
        LoadFrom(path.toStdString());
    } catch (const std::exception& error) {
        qv2::ShowMessage("Failed to open document " + path.toStdString() + ".\n" + error.what());
        // Nothing of the file is kept, and the catalogue that was open stays as it was.
        return false;
    }
    SetModifiedFlag(false);
    SetPathName(path);
    // Sends the absolute name stored by SetPathName, not the argument, so a relative path from the
    // command line enters the recent list in full.
    emit fileUsed(m_pathName);
    InitialUpdateAllViews();
    return true;
}

bool CQV2Doc::WriteCatalogueFile(const QString& path) {
    try {
        // Held from the check to the rename, so no other writer slips in between.
        qv2::platform::CatalogueLock::Waiting noWaiting;
        noWaiting.wait = false;
        const qv2::platform::CatalogueLock lock(path.toStdString(), noWaiting);
        // Any answer but Yes gives up the save without a further message, and leaving the block
        // ends the lock's lifetime. The question itself is asked while the lock is held.
        if (ChangedOnDisk(path.toStdString()) &&
            qv2::ShowMessage(kChangedOnDiskMessage, qv2::MsgIcon::Exclamation, qv2::MsgButtons::YesNo) !=
                qv2::MsgAnswer::Yes)
            return false;
        WriteTo(path.toStdString());
    } catch (const std::exception& error) {
        qv2::ShowMessage("Failed to save document " + path.toStdString() + ".\n" + error.what());
        return false;
    }
    return true;
}

// Flag, name and recent list change only after the write has succeeded. A failed Save As therefore
// keeps the old file name and leaves the catalogue marked as modified.
bool CQV2Doc::OnSaveDocument(const QString& path) {
    if (!WriteCatalogueFile(path)) return false;
    SetModifiedFlag(false);
    SetPathName(path);
    emit fileUsed(m_pathName);
    return true;
}

bool CQV2Doc::DoFileSave() {
    if (m_pathName.isEmpty()) return DoSaveAs();
    return OnSaveDocument(m_pathName);
}

bool CQV2Doc::DoSaveAs() {
    const QString suggested = m_pathName.isEmpty() ? QString::fromLatin1(qv2::product::kAppTitle) : m_pathName;
    const QString path = qv2::platform::GetSaveCataloguePath(m_pMainWindow, suggested);
    // A cancelled file dialog counts as not saved; through SaveModified the false also stops the
    // new or open command that asked.
    if (path.isEmpty()) return false;
    return OnSaveDocument(path);
}

// True means the caller may go on, not that something was saved: an unmodified catalogue and the
// answer No both give it. After Yes the result is that of the save, so a failed or cancelled save
// keeps the catalogue open.
bool CQV2Doc::SaveModified() {
    if (!IsModified()) return true;
    const QString name = m_pathName.isEmpty() ? GetTitle() : m_pathName;
    switch (qv2::ShowMessage("Save changes to " + name.toStdString() + "?", qv2::MsgIcon::Exclamation,
                             qv2::MsgButtons::YesNoCancel)) {
        case qv2::MsgAnswer::Yes: return DoFileSave();
        case qv2::MsgAnswer::No: return true;
        default: return false;
    }
}

void CQV2Doc::OnOptionsSettings() {
    // Neither the answer nor what the pages did marks the catalogue modified.
    CDialogSettings dialog(m_pMainWindow);
    // The dialog gets pointers into the live document, not copies, so the document must outlive
    // it; exec() ensures that by returning before the dialog goes out of scope.
    dialog.m_pSettings = &Discs().m_pSettings;
    dialog.m_strPathName = m_pathName.toStdString();
    dialog.m_pDiscs = &Discs();
    // The list argument is left unused, since WriteCatalogueFile writes this document, whose discs
    // the dialog was given above.
    dialog.m_writeCatalogue = [this](const CDiscList&, const std::string& path) {
        return WriteCatalogueFile(QString::fromStdString(path));
    };
    dialog.exec();
}

void CQV2Doc::OnFileExport() { qv2::exporting::RunExportCommand(*this); }

void CQV2Doc::OnConvertOldFiles() {
    if (!Discs().empty()) {
        qv2::ShowMessage(qv2::convert::kSaveFirstMessage, qv2::MsgIcon::Error);
        return;
    }
    // Without a parent, as the converter has always been run; modal all the same.
    CDialogConvert dialog;
    if (dialog.exec() != QDialog::Accepted) return;
    std::unique_ptr<CDiscList> converted = dialog.TakeResult();
    // An accepted dialog may still have no result to hand over; the catalogue then stays
    // unmodified.
    if (!converted) return;
    qv2::convert::AppendConvertedDiscs(Discs(), *converted);
    // Only the disc tree and the categories are rebuilt here; the other panes get no
    // OnInitialUpdate.
    if (CView* tree = FindView("CLeftView")) tree->OnInitialUpdate();
    if (CView* categories = FindView("CCategoriesView")) categories->OnInitialUpdate();
    SetModifiedFlag();
}

void CQV2Doc::OnCdScan() {
    if (auto* commands = CommandsPanel()) commands->OnButtonScan();
}
// Commands that work on existing discs stop at an empty catalogue. OnCdScan has no such test, so
// it reaches the panel even when there are no discs.
void CQV2Doc::OnFindGaps() {
    if (Discs().empty()) return;
    if (auto* commands = CommandsPanel()) commands->OnButtonGaps();
}
void CQV2Doc::OnDeleteCd() {
    if (Discs().empty()) return;
    if (auto* commands = CommandsPanel()) commands->OnButtonDelete();
}
void CQV2Doc::OnCddb() {
    if (Discs().empty()) return;
    if (auto* commands = CommandsPanel()) commands->StartCddbLookup();
}
void CQV2Doc::OnCdInfo() {
    if (Discs().empty()) return;
    if (auto* tree = DiscTree()) tree->OnCdInfo();
}
void CQV2Doc::OnLend() {
    if (auto* commands = CommandsPanel()) commands->OnButtonLend();
}
void CQV2Doc::OnGetBack() {
    if (auto* commands = CommandsPanel()) commands->OnButtonGetBack();
}
void CQV2Doc::OnShowAvailable() {
    if (auto* commands = CommandsPanel()) commands->OnButtonAvailable();
}
void CQV2Doc::OnShowNotAvailable() {
    if (auto* commands = CommandsPanel()) commands->OnButtonNotAvailable();
}
void CQV2Doc::OnCdSearch() {
    if (auto* commands = CommandsPanel()) commands->OnButtonNameSearch();
}
void CQV2Doc::OnFileSearch() {
    if (auto* commands = CommandsPanel()) commands->OnButtonFileSearch();
}

void CQV2Doc::OnFindDuplicates() { CDialogDuplicates::ShowFor(*this); }

void CQV2Doc::OnEnterKey() {
    namespace enter = qv2::cmd::enter;
    // Read before the handler runs, because the reset at the end is decided by the target that was
    // armed at the key press. A target set by the handler itself is overwritten.
    const int target = m_nEnterTarget;
    qv2::ICommandsPanel* commands = CommandsPanel();
    qv2::ICategoriesPanel* categories = CategoriesPanel();
    switch (target) {
        case enter::kChangeNumber:
            if (commands) commands->OnButtonChangeNumber();
            break;
        case enter::kOpenFile:
            if (auto* files = FileList()) files->OpenSelectedFile();
            break;
        case enter::kShowCd:
            if (commands) commands->OnButtonShowCD();
            break;
        case enter::kFileSearch:
            if (commands) commands->OnButtonFileSearch();
            break;
        case enter::kLend:
            if (commands) commands->OnButtonLend();
            break;
        case enter::kSaveArtist:
            if (commands) commands->OnButtonSaveArtist();
            break;
        case enter::kNewCategory:
            if (categories) categories->OnButtonNewCategory();
            break;
        case enter::kSaveNotes:
            if (categories) categories->OnButtonSaveNotes();
            break;
        // An unknown target runs nothing but is still reset to none below, unlike in OnDeleteKey.
        default: break;
    }
    // A file search stays armed, so Ctrl+Enter repeats it.
    m_nEnterTarget = target == enter::kFileSearch ? enter::kFileSearch : enter::kNone;
}

void CQV2Doc::OnDeleteKey() {
    namespace del = qv2::cmd::del;
    switch (m_nDeleteTarget) {
        case del::kDisc: OnDeleteCd(); break;
        case del::kCategory:
            if (auto* categories = CategoriesPanel()) categories->OnDeleteCategory();
            break;
        case del::kAttachedCategory:
            if (auto* categories = CategoriesPanel()) categories->OnRemoveFromCD();
            break;
        default: return;  // any other value is kept
    }
    // Disarmed after one use, even if the pane was missing or the catalogue empty, so a second key
    // press does not delete again until a target is set anew.
    m_nDeleteTarget = del::kNone;
}

// Without a file list the choice is kept in the document's flag instead: 1 here, 0 in
// OnSmallIcons.
void CQV2Doc::OnLargeIcons() {
    if (auto* files = FileList())
        files->OnLargeIcons();
    else
        m_bLargeIcons = 1;
}

void CQV2Doc::OnSmallIcons() {
    if (auto* files = FileList())
        files->OnSmallIcons();
    else
        m_bLargeIcons = 0;
}

void CQV2Doc::OnRenameAudioFile() {
    if (auto* files = FileList()) files->OnRenameAudioFile();
}

void CQV2Doc::OnHelp() {
    const QString help = qv2::FindHelpDocument();
    if (help.isEmpty()) {
        qv2::ShowMessage(kNoHelpMessage, qv2::MsgIcon::Error);
        return;
    }
    // The built-in help window is only the fallback for when the desktop fails to open the guide.
    if (!qv2::desktop::OpenUrl(QUrl::fromLocalFile(help))) qv2::ShowHelpWindow(help);
}

void CQV2Doc::OnTipsAndTricks() {
    namespace product = qv2::product;
    const QString stored =
        qv2::platform::ReadProfileString(product::kTipsSettingSection, product::kTipsSettingEntry, QString())
            .trimmed();
    const QUrl address(stored, QUrl::StrictMode);
    // An address without a scheme counts as relative: "tips.html" leads to the guide, not to the
    // desktop. Trimming has already made a setting of blanks count as unset.
    if (!stored.isEmpty() && address.isValid() && !address.isRelative()) {
        qv2::desktop::OpenUrl(address);  // the user's own page: no report either way
        return;
    }
    // Unset, or no full address: the tips of the guide that comes with the program.
    const QString help = qv2::FindHelpDocument();
    if (help.isEmpty()) {
        qv2::ShowMessage(kNoHelpMessage, qv2::MsgIcon::Error);
        return;
    }
    QUrl tips = QUrl::fromLocalFile(help);
    // The fragment is set separately because fromLocalFile would treat a "#" in its argument as
    // part of the file name.
    tips.setFragment(QString::fromLatin1(product::kTipsSection));
    if (!qv2::desktop::OpenUrl(tips)) qv2::ShowHelpWindow(help, QString::fromLatin1(product::kTipsSection));
}

void CQV2Doc::OnChat() {
    if (auto* tree = DiscTree()) tree->OnChat();
}
