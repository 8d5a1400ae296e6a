/*
 * Acts on a hit that may be older than the catalogue it came from. DiscOfHit finds the disc again
 * by number, RecordOnDisc finds the matching record on it, and only then is the file opened or
 * shown in the tree. Opening loops between the CD drives and the insert box; going to a row
 * touches only the tree.
 */
#include "search/FoundFileActions.h"

#include <QTreeWidgetItem>

#include "core/Codec.h"
#include "core/Messages.h"
#include "core/TextRules.h"
#include "platform/qt/Desktop.h"
#include "platform/sys/Drives.h"
#include "shell/Panes.h"
#include "shell/QV2Doc.h"

namespace qv2::search {

CQVDisc* DiscOfHit(CQV2Doc& document, const CSearchHit& hit) {
    return hit.disc ? document.Discs().FindDisc(hit.disc->m_strNumber) : nullptr;
}

// Another disc object is scanned in order and the first match wins. With sameSize the texts of
// ResultSize are compared, not the bytes, so 1048576 and 1048600 both count as 1.000.
const CQVFileData* RecordOnDisc(const CSearchHit& hit, const CQVDisc& disc, bool sameSize) {
    const CQVFileData* own = hit.Record();
    if (!own) return nullptr;
    if (&disc == hit.disc.get()) return own;
    const std::string size = ResultSize(own->m_strSize.view());
    for (const CQVFileData& record : disc.m_files)
        if (EqualsIgnoreCase(record.m_strFileName.view(), own->m_strFileName.view()) &&
            (!sameSize || ResultSize(record.m_strSize.view()) == size))
            return &record;
    return nullptr;
}

bool AskToInsertDisc(const std::string& number) {
    const std::string prompt = "Please, insert CD " + codec::ToScreen(number) + " and then press OK.";
    return ShowMessage(prompt, MsgIcon::Exclamation, MsgButtons::OkCancel) == MsgAnswer::Ok;
}

void OpenFoundFile(CQV2Doc& document, CSearchHit hit) {
    if (!hit.IsFile() || !hit.disc) return;
    // Copied before the loop, so the prompt can still name the CD when the disc has left the
    // catalogue. In that case path stays empty and the round goes straight to the prompt.
    const std::string number = hit.disc->m_strNumber;
    while (true) {
        // Looked up again on every round: the box lets the catalogue change.
        std::string path;
        if (const CQVDisc* disc = DiscOfHit(document, hit))
            if (const CQVFileData* record = RecordOnDisc(hit, *disc, true))
                path = TrackPathOnCd(record->m_strFolder.str() + record->m_strFileName.str());
        if (!path.empty()) {
            if (const auto located = drives::CDriveTable::Current().LocateOnCdDrive(path)) {
                if (!desktop::OpenFile(located->hostPath)) ShowMessage(kOpenFailed, MsgIcon::Error);
                return;
            }
        }
        if (!AskToInsertDisc(number)) return;
    }
}

void GoToFound(CQV2Doc& document, const CSearchHit& hit, std::string& lastGotoNumber) {
    IDiscTree* tree = document.DiscTree();
    CQVDisc* disc = DiscOfHit(document, hit);
    if (!disc || !tree) return;
    const std::string number = disc->m_strNumber;
    if (!hit.IsFile()) {
        tree->SelectDiscItem(number);
    } else if (const CQVFileData* record = RecordOnDisc(hit, *disc, false)) {
        // Only file rows update lastGotoNumber, which the caller keeps between calls; a disc row
        // leaves it as it was.
        if (lastGotoNumber != number)
            if (QTreeWidgetItem* last = tree->FindDiscItem(lastGotoNumber)) last->setExpanded(false);
        lastGotoNumber = number;
        tree->RevealFile(tree->FindDiscItem(number), *record);
    }
}

}  // namespace qv2::search
