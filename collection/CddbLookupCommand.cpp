/*
 * Looks up an audio CD in the CDDB and applies the answer to the current disc. StartCddbLookup
 * finds the drive holding the disc, while OfferAfterScan is given it; both end in OnButtonCddb.
 * That runs the dialog, writes its result to the catalogue's disc, renames the disc through the
 * tree if asked, and finally refreshes the panes.
 */
#include "collection/CddbLookupCommand.h"

#include "cddb/CddbLookup.h"
#include "cddb/CddbResult.h"
#include "cddb/DialogCddb.h"
#include "core/Format.h"
#include "core/Messages.h"
#include "platform/sys/Drives.h"
#include "search/FoundFileActions.h"
#include "widgets/ScreenText.h"
#include "shell/Panes.h"
#include "shell/QV2Doc.h"

namespace {

constexpr const char* kScanDiscFirst = "Please, scan a disc first.";
constexpr const char* kSelectAudioCd = "Please, select an Audio CD.";
constexpr const char* kUndefinedError = "CCommandsView::OnButtonCddb() #Undefined Error.";
constexpr const char* kCddbError = "Error from CDDB received";
constexpr const char* kAudioOffer =
    "Vaultaro detected an Audio Disc,\ndo you want to lookup in the Free CDDB\n to gather information about the CD?";

}  // namespace

// One file name containing ".cda", such as "Track01.cda", is enough.
bool CCddbLookupCommand::HasAudioTracks() {
    if (m_doc.Discs().empty()) {
        qv2::ShowMessage(kScanDiscFirst, qv2::MsgIcon::Error);
        return false;
    }
    for (const CQVFileData& file : m_doc.m_pCurrentDisc.m_files)
        if (file.m_strFileName.view().find(".cda") != std::string_view::npos) return true;
    return false;
}

void CCddbLookupCommand::StartCddbLookup() {
    // Each pass checks the drives again after the user was asked to insert the disc; the loop ends
    // when the disc is found or the user declines.
    while (true) {
        if (!HasAudioTracks()) {
            qv2::ShowMessage(kSelectAudioCd);
            return;
        }
        const CQVDisc& current = m_doc.m_pCurrentDisc;
        // Index 0 exists, because HasAudioTracks has just found a file in this list.
        const CQVFileData& first = current.m_files[0];
        const std::string path = qv2::cddb::PathOnDisc(first.m_strFolder.str(), first.m_strFileName.str());
        if (const auto located = qv2::drives::CDriveTable::Current().LocateOnCdDrive(path)) {
            OnButtonCddb(located->root);
            return;
        }
        if (!qv2::search::AskToInsertDisc(current.m_strNumber)) return;
    }
}

void CCddbLookupCommand::OfferAfterScan(const std::string& driveRoot) {
    if (qv2::ShowMessage(kAudioOffer, qv2::MsgIcon::Question, qv2::MsgButtons::OkCancel) == qv2::MsgAnswer::Ok)
        OnButtonCddb(driveRoot);
}

void CCddbLookupCommand::OnButtonCddb(const std::string& driveRoot) {
    CDialogCddb dialog(m_doc.MainWindow() ? m_doc.MainWindow() : m_pParent);
    dialog.m_strName = m_doc.m_pCurrentDisc.m_strName;
    dialog.m_strNumber = m_doc.m_pCurrentDisc.m_strNumber;
    dialog.m_strDrive = driveRoot;

    // The lookup needs the CDDB settings as a map; if the entry is absent or of another kind, the
    // dialog is not opened.
    const qv2::CSettingValue* cddb = m_doc.Discs().m_pSettings.Find(qv2::kCddbKey);
    if (!cddb || cddb->kind != qv2::CSettingValue::Kind::Map) {
        qv2::ShowMessage(kUndefinedError);
        return;
    }
    // A copy: the map may not move while the dialog reads it, whatever its events do.
    const qv2::StringMap settings = cddb->map;
    dialog.m_pSettings = &settings;

    if (dialog.exec() != QDialog::Accepted) return;
    // An accepted dialog can still carry an error status, and then nothing is written to the disc.
    if (dialog.m_strStatus != CDialogCddb::kStatusNoError) {
        qv2::ShowMessage(kCddbError);
        return;
    }

    // The dialog's events may have changed the catalogue: look the disc up again.
    const std::string number = m_doc.m_pCurrentDisc.m_strNumber;
    CQVDisc* disc = m_doc.Discs().FindDisc(number);
    if (!disc) return;
    qv2::cddb::CCddbResult result;
    result.trackNames = dialog.m_trackNames;
    result.artist = dialog.m_strArtist;
    result.title = dialog.m_strTitle;
    result.year = dialog.m_strYear;
    result.replaceArtist = dialog.m_bOptionA;
    result.renameDisc = dialog.m_bOptionB;
    // Changes the catalogue's record, so the current disc is set again from it further down.
    qv2::cddb::ApplyToDisc(*disc, result);

    qv2::IDiscTree* tree = m_doc.DiscTree();
    if (result.renameDisc && tree) {
        // The tree renames the selected disc: a folder of it may be selected.
        tree->SelectDiscItem(number);
        std::string name = qv2::cddb::DiscNameFromTitle(result.title);
        // The tree takes a leading number of a label text for the disc's own and drops
        // it; a title such as "1999 Live" keeps its first word behind one.
        if (qv2::ParseInteger(qv2::FirstWord(name)) != 0) name = "1 " + name;
        // For "1999 Live" the label passed is "1 1999 Live", of which the tree drops only the 1.
        tree->ApplyDiscLabel(number, name);
    }

    // Fetched again after the renaming, so that the current disc also gets what the tree changed.
    if (const CQVDisc* stored = m_doc.Discs().FindDisc(number)) m_doc.SetCurrentDisc(*stored);
    if (tree) {
        // The disc must be selected first, because the file list shows the folder of the tree's
        // selected item.
        tree->SelectDiscItem(number);
        if (auto* files = m_doc.FileList()) files->ShowFolder(tree->SelectedItemPath());
    }
    if (auto* panel = m_doc.CommandsPanel()) panel->ShowCurrentDisc();
    m_doc.SetModifiedFlag();
}
