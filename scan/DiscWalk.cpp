#include "DiscWalk.h"

#include <charconv>
#include <utility>

#include "CatalogueName.h"
#include "core/Format.h"
#include "core/TextRules.h"

namespace qv2::scan {

void CDiscWalk::Reset() {
    m_scannedFiles.clear();
    m_tree.Clear();
    m_nFileCount = 0;
    m_dTotalBytes = 0;
    m_nProgress = 0;
    m_bAudio = false;
    m_walkedFolders.clear();
    m_unreadable.clear();
}

std::string CDiscWalk::FilesText() const { return m_nFileCount > 0 ? std::to_string(m_nFileCount) : std::string(); }

std::string CDiscWalk::SizeText() const { return m_nFileCount > 0 ? FormatSize(m_dTotalBytes) : std::string(); }

bool CDiscWalk::Run(IFolderSource& source, const std::string& driveRoot, const std::string& rootLabel) {
    Reset();
    m_bContinue = true;
    m_bRunning = true;
    m_source = &source;
    m_strShownRoot = driveRoot;
    if (m_strShownRoot.empty() || m_strShownRoot.back() != '\\') m_strShownRoot += '\\';
    m_strDriveRoot = AsciiLower(m_strShownRoot);
    if (const auto rootId = source.RootId()) m_walkedFolders.insert(*rootId);
    const auto root = m_tree.AddRoot(rootLabel);
    if (m_listener) m_listener->OnFolderAdded(CFolderTree::kNone, root);

    std::vector<FolderEntry> entries;
    if (source.List({}, entries)) {
        WalkFolders(root, {}, entries);
        WalkFiles({}, entries);
    }
    m_bRunning = false;
    m_source = nullptr;
    return m_bContinue;
}

void CDiscWalk::WalkFolders(CFolderTree::ItemId parent, const std::vector<std::string>& path,
                            const std::vector<FolderEntry>& entries) {
    // The folders on the way down are kept on a stack of our own rather than the call
    // stack, since a disc may nest folders deeper than any call stack holds.
    struct Level {
        CFolderTree::ItemId item;
        std::vector<FolderEntry> entries;  // empty for the first level: those are given
        std::size_t next = 0;
    };
    std::vector<std::string> childPath = path;
    std::vector<Level> levels;
    levels.push_back({parent, {}, 0});
    while (!levels.empty() && m_bContinue) {
        Level& level = levels.back();
        const std::vector<FolderEntry>& listed = levels.size() == 1 ? entries : level.entries;
        while (level.next < listed.size() && !listed[level.next].isFolder) ++level.next;
        if (level.next == listed.size()) {
            levels.pop_back();
            if (!levels.empty()) childPath.pop_back();
            continue;
        }
        const FolderEntry& entry = listed[level.next++];
        std::string label = CatalogueName(entry.name);
        m_strFolderText = label;
        const auto item = m_tree.AddChild(level.item, std::move(label));
        if (m_listener) m_listener->OnFolderAdded(level.item, item);
        // A folder already walked by another way keeps this item, empty: walking it
        // again per way in would multiply the walk with every shared link.
        if (entry.id && !m_walkedFolders.insert(*entry.id).second) continue;
        childPath.push_back(entry.name);
        std::vector<FolderEntry> childEntries;
        // A folder that cannot be entered keeps its item and contributes nothing. So
        // does one nested deeper than kMaxFolderDepth: the tree text indents every
        // folder by its depth, so unbounded nesting would grow it with the square.
        if (childPath.size() > kMaxFolderDepth || !m_source->List(childPath, childEntries)) {
            m_unreadable.push_back(ShownPathOf(childPath));
            childPath.pop_back();
            continue;
        }
        WalkFiles(childPath, childEntries);
        levels.push_back({item, std::move(childEntries), 0});  // level is not used after this
    }
}

std::string CDiscWalk::FolderPathOf(const std::vector<std::string>& path) const {
    std::string folder = m_strDriveRoot;
    for (const auto& name : path) {
        folder += AsciiLower(CatalogueName(name));
        folder += '\\';
    }
    return folder;
}

std::string CDiscWalk::ShownPathOf(const std::vector<std::string>& path) const {
    std::string shown = m_strShownRoot;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (i > 0) shown += '\\';
        shown += CatalogueName(path[i]);
    }
    return shown;
}

void CDiscWalk::WalkFiles(const std::vector<std::string>& path, const std::vector<FolderEntry>& entries) {
    bool needFolderPath = true;
    Text folder;
    Text drive;
    for (const FolderEntry& entry : entries) {
        if (!m_bContinue) break;
        if (entry.isFolder) continue;
        CQVFileData record;
        if (needFolderPath) {
            const std::string folderPath = FolderPathOf(path);
            folder = folderPath;
            drive = std::string_view(folderPath).substr(0, folderPath.find('\\'));
            needFolderPath = false;
        }
        if (m_listener) {
            m_listener->PumpEvents();
            // Stopped from a pumped event: this file and every later one are dropped.
            if (!m_bContinue) break;
        }
        ++m_nFileCount;

        std::string name = CatalogueName(entry.name);
        char size[24];
        const auto end = std::to_chars(size, size + sizeof size, entry.size).ptr;
        record.m_strFolder = folder;
        record.m_strFileName = name;
        record.m_strDrive = drive;
        record.m_strSize = std::string_view(size, static_cast<std::size_t>(end - size));

        m_dTotalBytes += static_cast<double>(entry.size);
        m_nProgress = m_nProgress >= kProgressMax ? 1 : m_nProgress + 1;
        if (name.find(".cda") != std::string::npos) m_bAudio = true;
        m_strFileText = std::move(name);
        m_scannedFiles.push_back(std::move(record));
        if (m_listener) m_listener->OnFileRecorded();
    }
}

std::vector<CQVFileData> CDiscWalk::TakeFiles() {
    std::vector<CQVFileData> files = std::move(m_scannedFiles);
    m_scannedFiles.clear();
    return files;
}

namespace {

// A path of a very deep folder shows its start and its end.
std::string ShortenedPath(const std::string& path) {
    constexpr std::size_t kHead = 60, kTail = 140;
    if (path.size() <= kHead + kTail + 3) return path;
    return path.substr(0, kHead) + "..." + path.substr(path.size() - kTail);
}

}  // namespace

std::vector<std::string> UnreadableFoldersReport(const std::vector<std::string>& folders, std::size_t shown) {
    std::vector<std::string> lines;
    if (folders.empty()) return lines;
    lines.push_back(folders.size() == 1 ? std::string("1 folder could not be read and is listed empty:")
                                        : std::to_string(folders.size()) +
                                              " folders could not be read and are listed empty:");
    for (std::size_t i = 0; i < folders.size() && i < shown; ++i) lines.push_back(ShortenedPath(folders[i]));
    if (folders.size() > shown) lines.push_back("and " + std::to_string(folders.size() - shown) + " more");
    return lines;
}

std::shared_ptr<CQVDisc> AssembleDisc(std::vector<CQVFileData> files, const std::string& number,
                                      const std::string& name, const std::string& savedAt,
                                      const CFolderTree& tree) {
    auto disc = std::make_shared<CQVDisc>();
    disc->m_files = CFileList(std::move(files));
    disc->m_strNumber = number;
    disc->m_strName = name;
    disc->m_strSavedAt = savedAt;
    disc->m_strLocation = CQVDisc::kHome;
    disc->m_strTree += BuildTreeText(tree);
    return disc;
}

std::string DiscNameFromLabelEdit(const std::string& typed, const std::string& currentName) {
    // The name heads the tree text and the disc's tree label: a pasted line break or
    // backslash would split them.
    std::string text = CatalogueName(typed);
    const std::size_t space = text.find(' ');
    if (space != std::string::npos && ParseInteger(std::string_view(text).substr(0, space)) != 0) {
        text.erase(0, space + 1);
    }
    if (text.empty() || text == currentName) return currentName;
    return text;
}

}  // namespace qv2::scan
