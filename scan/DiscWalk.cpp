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
}

std::string CDiscWalk::FilesText() const { return m_nFileCount > 0 ? std::to_string(m_nFileCount) : std::string(); }

std::string CDiscWalk::SizeText() const { return m_nFileCount > 0 ? FormatSize(m_dTotalBytes) : std::string(); }

bool CDiscWalk::Run(IFolderSource& source, const std::string& driveRoot, const std::string& rootLabel) {
    Reset();
    m_bContinue = true;
    m_bRunning = true;
    m_source = &source;
    m_strDriveRoot = AsciiLower(driveRoot);
    if (m_strDriveRoot.empty() || m_strDriveRoot.back() != '\\') m_strDriveRoot += '\\';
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
    std::vector<std::string> childPath = path;
    childPath.emplace_back();
    std::vector<FolderEntry> childEntries;
    for (const FolderEntry& entry : entries) {
        if (!m_bContinue) break;
        if (!entry.isFolder) continue;
        std::string label = CatalogueName(entry.name);
        m_strFolderText = label;
        const auto item = m_tree.AddChild(parent, std::move(label));
        if (m_listener) m_listener->OnFolderAdded(parent, item);
        // A folder already walked by another way keeps this item, empty: walking it
        // again per way in would multiply the walk with every shared link.
        if (entry.id && !m_walkedFolders.insert(*entry.id).second) continue;
        childPath.back() = entry.name;
        // A folder that cannot be entered keeps its item and contributes nothing.
        if (!m_source->List(childPath, childEntries)) continue;
        WalkFiles(childPath, childEntries);
        WalkFolders(item, childPath, childEntries);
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
