#include "HostFolderSource.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

#include "Drives.h"

namespace qv2::drives {

std::string RealPath(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (!resolved) return {};
    std::string out(resolved);
    std::free(resolved);
    return out;
}

namespace {

bool IsInside(const std::string& real, const std::string& realRoot) {
    if (real.empty() || realRoot.empty()) return false;
    if (real == realRoot) return true;
    if (realRoot == "/") return true;
    return real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0 &&
           real[realRoot.size()] == '/';
}

std::string Join(const std::string& root, const std::vector<std::string>& path) {
    std::string out = root;
    for (const auto& name : path) {
        if (out.empty() || out.back() != '/') out += '/';
        out += name;
    }
    return out;
}

class DirCloser {
public:
    explicit DirCloser(DIR* dir) : m_dir(dir) {}
    ~DirCloser() {
        if (m_dir) ::closedir(m_dir);
    }
    DirCloser(const DirCloser&) = delete;
    DirCloser& operator=(const DirCloser&) = delete;

private:
    DIR* m_dir;
};

scan::FolderId IdOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

void CloseFd(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
}

// Opens a folder relative to an open one and tells its identity.
int OpenFolderAt(int parent, const std::string& name, scan::FolderId& id) {
    const int fd = ::openat(parent, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        ::close(fd);
        return -1;
    }
    id = IdOf(st);
    return fd;
}

// Every folder near the root stays open while the walk is below it; deeper down only
// every 32nd does, so a tree of any depth needs a bounded number of descriptors and a
// folder that was let go is opened again from at most 31 levels above.
constexpr std::size_t kAlwaysOpenLevels = 256;
constexpr std::size_t kOpenStride = 32;

bool KeepsOpen(std::size_t level) { return level < kAlwaysOpenLevels || level % kOpenStride == 0; }

}  // namespace

CHostFolderSource::CHostFolderSource(std::string root) : m_root(std::move(root)), m_realRoot(RealPath(m_root)) {}

CHostFolderSource::~CHostFolderSource() {
    for (auto& folder : m_open) CloseFd(folder.fd);
    CloseFd(m_rootFd);
}

bool CHostFolderSource::OpenRoot() {
    if (m_rootFd >= 0) return true;
    if (m_realRoot.empty()) return false;
    m_rootFd = OpenFolderAt(AT_FDCWD, m_root, m_rootId);
    return m_rootFd >= 0;
}

std::optional<scan::FolderId> CHostFolderSource::RootId() {
    if (!OpenRoot()) return std::nullopt;
    return m_rootId;
}

bool CHostFolderSource::IsOnTheWayDown(const scan::FolderId& id) const {
    if (id == m_rootId) return true;
    for (const auto& folder : m_open) {
        if (folder.id == id) return true;
    }
    return false;
}

bool CHostFolderSource::ReopenDeepest() {
    std::size_t from = m_open.size() - 1;
    while (from > 0 && m_open[from - 1].fd < 0) --from;
    int parent = from == 0 ? m_rootFd : m_open[from - 1].fd;
    int current = -1;
    for (std::size_t level = from; level < m_open.size(); ++level) {
        scan::FolderId id;
        const int next = OpenFolderAt(parent, m_open[level].name, id);
        CloseFd(current);
        if (next < 0) return false;
        // A folder that is no longer the one walked into (the tree changed meanwhile)
        // is not listed in its place.
        if (!(id == m_open[level].id)) {
            ::close(next);
            return false;
        }
        current = next;
        parent = next;
    }
    m_open.back().fd = current;
    return true;
}

bool CHostFolderSource::Enter(const std::vector<std::string>& path) {
    if (!OpenRoot()) return false;
    std::size_t common = 0;
    while (common < m_open.size() && common < path.size() && m_open[common].name == path[common]) ++common;
    while (m_open.size() > common) {
        CloseFd(m_open.back().fd);
        m_open.pop_back();
    }
    if (!m_open.empty() && m_open.back().fd < 0 && !ReopenDeepest()) return false;
    for (std::size_t level = common; level < path.size(); ++level) {
        OpenFolder folder{path[level], {}, -1};
        folder.fd = OpenFolderAt(m_open.empty() ? m_rootFd : m_open.back().fd, folder.name, folder.id);
        if (folder.fd < 0) return false;
        if (!m_open.empty() && !KeepsOpen(m_open.size() - 1)) CloseFd(m_open.back().fd);
        m_open.push_back(std::move(folder));
    }
    return true;
}

bool CHostFolderSource::List(const std::vector<std::string>& path, std::vector<scan::FolderEntry>& entries) {
    entries.clear();
    if (!Enter(path)) return false;
    const int fd = m_open.empty() ? m_rootFd : m_open.back().fd;
    // The listing reads through a duplicate, since closedir closes its descriptor; the
    // duplicate shares the position, so it starts again from the first entry.
    const int listFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (listFd < 0) return false;
    DIR* dir = ::fdopendir(listFd);
    if (!dir) {
        ::close(listFd);
        return false;
    }
    DirCloser closer(dir);
    ::rewinddir(dir);

    while (true) {
        errno = 0;
        const dirent* entry = ::readdir(dir);
        if (!entry) {
            // A read error part way (a damaged disc) makes the whole folder unreadable
            // rather than silently shorter.
            if (errno != 0) {
                entries.clear();
                return false;
            }
            break;
        }
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        const unsigned char type = entry->d_type;
        struct stat st {};
        if (type != DT_LNK) {
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
                // Gone or unreadable meanwhile: a folder is still listed (and then
                // reported as unreadable by the walk), anything else is dropped.
                if (type == DT_DIR) entries.push_back({name, true, 0});
                continue;
            }
            if (S_ISDIR(st.st_mode)) {
                entries.push_back({name, true, 0, IdOf(st)});
                continue;
            }
            // Everything else but a link is a file of the disc, devices and pipes too:
            // the walk only lists entries and never opens them.
            if (!S_ISLNK(st.st_mode)) {
                entries.push_back({name, false, S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0});
                continue;
            }
        }
        // A link: followed only to what lies inside the disc. Its target is checked by
        // its real path, so a link in a folder beyond the system's path length is
        // not followed; what it leads to is reached by its own way.
        if (::fstatat(fd, name, &st, 0) != 0) continue;
        const std::string real = RealPath(Join(m_root, path) + "/" + name);
        if (!IsInside(real, m_realRoot)) continue;
        if (S_ISDIR(st.st_mode)) {
            if (IsOnTheWayDown(IdOf(st))) continue;
            entries.push_back({name, true, 0, IdOf(st)});
        } else {
            entries.push_back({name, false, S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0});
        }
    }
    return true;
}

std::string AudioTrackFileName(int track) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Track%02d.cda", track);
    return buffer;
}

bool CAudioFolderSource::List(const std::vector<std::string>& path, std::vector<scan::FolderEntry>& entries) {
    entries.clear();
    if (!path.empty()) return false;
    for (int track : m_tracks) entries.push_back({AudioTrackFileName(track), false, kAudioTrackFileSize});
    return true;
}

}  // namespace qv2::drives
