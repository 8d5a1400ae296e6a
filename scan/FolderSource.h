#pragma once
// What the disc walk needs of a drive: the entries of one folder at a time. A mounted
// file system, the virtual root of an audio CD and the tests' in-memory trees all
// implement it, so the walk never touches the machine itself.
#include <cstdint>
#include <string>
#include <vector>

namespace qv2::scan {

struct FolderEntry {
    std::string name;         // as the file system reports it (bytes, case kept)
    bool isFolder = false;
    std::uint64_t size = 0;   // bytes; files only
};

class IFolderSource {
public:
    virtual ~IFolderSource() = default;
    // Lists the folder reached from the drive root through the given names (none: the
    // root itself), in the order the file system returns them, without "." and "..".
    // False when the folder cannot be entered or listed; entries is then empty.
    virtual bool List(const std::vector<std::string>& path, std::vector<FolderEntry>& entries) = 0;
};

}  // namespace qv2::scan
