#pragma once
// What the disc walk needs of a drive: the entries of one folder at a time. A mounted
// file system, the virtual root of an audio CD and the tests' in-memory trees all
// implement it, so the walk never touches the machine itself.
#include <cstdint>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace qv2::scan {

// A real folder (device and inode): two ways into one folder, through links or
// mounts, give the same identity.
struct FolderId {
    std::uint64_t device = 0;
    std::uint64_t node = 0;
    bool operator==(const FolderId&) const = default;
};

struct FolderIdHash {
    std::size_t operator()(const FolderId& id) const noexcept {
        return std::hash<std::uint64_t>()(id.node) ^ (std::hash<std::uint64_t>()(id.device) * 0x9E3779B97F4A7C15ull);
    }
};

struct FolderEntry {
    std::string name;         // as the file system reports it (bytes, case kept)
    bool isFolder = false;
    std::uint64_t size = 0;   // bytes; files only
    std::optional<FolderId> id = std::nullopt;  // folders, when the source knows it
};

class IFolderSource {
public:
    virtual ~IFolderSource() = default;
    // Lists the folder reached from the drive root through the given names (none: the
    // root itself), in the order the file system returns them, without "." and "..".
    // False when the folder cannot be entered or listed; entries is then empty.
    virtual bool List(const std::vector<std::string>& path, std::vector<FolderEntry>& entries) = 0;
    // The identity of the root folder, when the source knows it.
    virtual std::optional<FolderId> RootId() { return std::nullopt; }
};

}  // namespace qv2::scan
