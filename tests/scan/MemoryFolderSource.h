#pragma once
// A disc in memory for walk tests: folders listed in the order given, folders that
// cannot be listed, any name bytes, and folders reached by more than one way (entries
// that carry the same identity).
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "scan/FolderSource.h"

namespace qv2::test {

class MemoryFolderSource : public scan::IFolderSource {
public:
    // Folder path of names joined by '/', "" for the root.
    void Folder(const std::string& path, std::vector<scan::FolderEntry> entries) { m_folders[path] = std::move(entries); }
    void Unreadable(const std::string& path) { m_folders.erase(path); }

    bool List(const std::vector<std::string>& path, std::vector<scan::FolderEntry>& entries) override {
        std::string key;
        for (const auto& name : path) key += (key.empty() ? "" : "/") + name;
        ++m_lists;
        const auto it = m_folders.find(key);
        if (it == m_folders.end()) {
            entries.clear();
            return false;
        }
        entries = it->second;
        return true;
    }
    int ListCalls() const { return m_lists; }
    void SetRootId(scan::FolderId id) { m_rootId = id; }
    std::optional<scan::FolderId> RootId() override { return m_rootId; }

private:
    std::map<std::string, std::vector<scan::FolderEntry>> m_folders;
    std::optional<scan::FolderId> m_rootId;
    int m_lists = 0;
};

inline scan::FolderEntry FileEntry(std::string name, std::uint64_t size = 0) { return {std::move(name), false, size}; }
inline scan::FolderEntry FolderEntry(std::string name, std::optional<scan::FolderId> id = std::nullopt) {
    return {std::move(name), true, 0, id};
}

}  // namespace qv2::test
