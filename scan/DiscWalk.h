#pragma once
// The walk over a disc: every folder depth first, each folder's own files before its
// subfolders, the root folder's files last. It records one file record per file,
// builds the folder tree and keeps the running values that the scan window shows.
// Paths are tracked by the walk itself; the process's current directory is left alone.
// Each real folder is walked once: a second way into it (a link, a mount) is listed as
// a folder item of its own, empty, so shared folders cannot multiply the walk.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "FolderSource.h"
#include "FolderTree.h"
#include "core/QVDisc.h"
#include "core/QVFileData.h"

namespace qv2::scan {

class CDiscWalk;

// What a window does while the walk runs. PumpEvents is called once per file, before
// the file is recorded: the window processes its pending events there, and any of
// them may stop the walk (Stop) or discard its results (Reset).
class IWalkListener {
public:
    virtual ~IWalkListener() = default;
    virtual void OnFolderAdded(CFolderTree::ItemId /*parent*/, CFolderTree::ItemId /*item*/) {}
    virtual void PumpEvents() {}
    virtual void OnFileRecorded() {}
};

class CDiscWalk {
public:
    static constexpr int kProgressMax = 100;
    // Folders below this many levels are not read and are reported as unreadable.
    static constexpr std::size_t kMaxFolderDepth = 4096;

    CDiscWalk() = default;
    CDiscWalk(const CDiscWalk&) = delete;
    CDiscWalk& operator=(const CDiscWalk&) = delete;

    void SetListener(IWalkListener* listener) { m_listener = listener; }

    // Empties the records, the counters and the files and size texts, and the tree;
    // the folder and file texts keep the values of the last walk.
    void Reset();
    // Reset, then a root item with the given label, then the whole walk of the drive
    // root ("E:\") from the source. Returns false when it was stopped.
    bool Run(IFolderSource& source, const std::string& driveRoot, const std::string& rootLabel);
    void Stop() { m_bContinue = false; }
    bool IsRunning() const { return m_bRunning; }

    // The two steps of the walk, over a folder given by its names below the root.
    void WalkFolders(CFolderTree::ItemId parent, const std::vector<std::string>& path,
                     const std::vector<FolderEntry>& entries);
    void WalkFiles(const std::vector<std::string>& path, const std::vector<FolderEntry>& entries);

    const std::vector<CQVFileData>& Files() const { return m_scannedFiles; }
    std::vector<CQVFileData> TakeFiles();
    CFolderTree& Tree() { return m_tree; }
    const CFolderTree& Tree() const { return m_tree; }
    int FileCount() const { return m_nFileCount; }
    double TotalBytes() const { return m_dTotalBytes; }
    bool HasAudio() const { return m_bAudio; }
    bool Continues() const { return m_bContinue; }
    // The folders below the root that could not be entered or listed, or lie deeper
    // than kMaxFolderDepth, in walk order, as the disc shows them ("E:\Music\Locked"):
    // their items stay, empty.
    const std::vector<std::string>& UnreadableFolders() const { return m_unreadable; }

    // The shown values: "Folder :", "File :", "Files :", "CD Size :".
    const std::string& FolderText() const { return m_strFolderText; }
    const std::string& FileText() const { return m_strFileText; }
    // Made when asked, not per file: empty until the first file is recorded.
    std::string FilesText() const;
    std::string SizeText() const;
    // Position of the progress bar: one step per file, starting again from empty
    // after each 100 files.
    int ProgressPosition() const { return m_nProgress; }

private:
    std::string FolderPathOf(const std::vector<std::string>& path) const;
    std::string ShownPathOf(const std::vector<std::string>& path) const;

    IFolderSource* m_source = nullptr;
    IWalkListener* m_listener = nullptr;
    std::string m_strDriveRoot;  // lower case: "e:\"
    std::string m_strShownRoot;  // as given: "E:\"
    std::unordered_set<FolderId, FolderIdHash> m_walkedFolders;
    std::vector<std::string> m_unreadable;
    CFolderTree m_tree;
    std::vector<CQVFileData> m_scannedFiles;
    bool m_bContinue = true;
    bool m_bRunning = false;
    bool m_bAudio = false;
    int m_nFileCount = 0;
    double m_dTotalBytes = 0;
    int m_nProgress = 0;
    std::string m_strFolderText, m_strFileText;
};

// The report of folders that could not be read: a count, then the first few paths,
// one per line (none when every folder was read).
std::vector<std::string> UnreadableFoldersReport(const std::vector<std::string>& folders,
                                                 std::size_t shown = 5);

// The new disc record of a finished walk: its files in walk order, number, name, the
// save date, location "home" and the tree text.
std::shared_ptr<CQVDisc> AssembleDisc(std::vector<CQVFileData> files, const std::string& number,
                                      const std::string& name, const std::string& savedAt,
                                      const CFolderTree& tree);

// Disc label edit of the scan window: a leading number and its blank are dropped
// ("12 Holiday" -> "Holiday", "0 Holiday" stays); an empty result or the old name
// gives the old name. Backslashes and control characters become '_', as in the names
// of the walk.
std::string DiscNameFromLabelEdit(const std::string& typed, const std::string& currentName);

}  // namespace qv2::scan
