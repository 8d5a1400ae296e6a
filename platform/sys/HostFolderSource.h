#pragma once
// Folder sources of the drive table: a mounted medium (a directory of this machine),
// the virtual root of an audio CD, and a drive without a medium.
#include <string>
#include <vector>

#include "scan/FolderSource.h"

namespace qv2::drives {

// Lists a directory tree below its root. Folders are opened relative to their parent
// folder (openat), so a tree may be deeper than any path the system accepts. Symbolic
// links are followed only to entries inside the root, and a link to a folder only when
// that folder is not one of the folders on the way to the link (which would loop).
// Other kinds of entries (devices, pipes, sockets) are listed as files of no size;
// nothing is ever opened but folders. Folders carry their identity (device, inode).
class CHostFolderSource : public scan::IFolderSource {
public:
    explicit CHostFolderSource(std::string root);
    ~CHostFolderSource() override;
    CHostFolderSource(const CHostFolderSource&) = delete;
    CHostFolderSource& operator=(const CHostFolderSource&) = delete;

    bool List(const std::vector<std::string>& path, std::vector<scan::FolderEntry>& entries) override;
    std::optional<scan::FolderId> RootId() override;

private:
    // A folder on the way from the root to the folder listed last.
    struct OpenFolder {
        std::string name;
        scan::FolderId id;
        int fd = -1;  // -1: let go; opened again from an open ancestor when needed
    };

    bool OpenRoot();
    bool Enter(const std::vector<std::string>& path);
    bool ReopenDeepest();
    bool IsOnTheWayDown(const scan::FolderId& id) const;

    std::string m_root;      // as given
    std::string m_realRoot;  // canonical, for the containment checks of links
    int m_rootFd = -1;
    scan::FolderId m_rootId;
    std::vector<OpenFolder> m_open;
};

// Track01.cda ... in the root, 44 bytes each.
class CAudioFolderSource : public scan::IFolderSource {
public:
    explicit CAudioFolderSource(std::vector<int> tracks) : m_tracks(std::move(tracks)) {}
    bool List(const std::vector<std::string>& path, std::vector<scan::FolderEntry>& entries) override;

private:
    std::vector<int> m_tracks;
};

// A drive with no medium: nothing can be listed.
class CEmptyFolderSource : public scan::IFolderSource {
public:
    bool List(const std::vector<std::string>&, std::vector<scan::FolderEntry>& entries) override {
        entries.clear();
        return false;
    }
};

std::string AudioTrackFileName(int track);  // "Track07.cda"

// The canonical absolute form of an existing path (links resolved); empty when it
// does not exist.
std::string RealPath(const std::string& path);

}  // namespace qv2::drives
