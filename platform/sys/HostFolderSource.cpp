#include "HostFolderSource.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

CHostFolderSource::CHostFolderSource(std::string root) : m_root(std::move(root)), m_realRoot(RealPath(m_root)) {}

std::optional<scan::FolderId> CHostFolderSource::RootId() {
    struct stat st {};
    if (m_realRoot.empty() || ::stat(m_root.c_str(), &st) != 0) return std::nullopt;
    return IdOf(st);
}

bool CHostFolderSource::List(const std::vector<std::string>& path, std::vector<scan::FolderEntry>& entries) {
    entries.clear();
    if (m_realRoot.empty()) return false;
    const std::string folder = Join(m_root, path);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    DIR* dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return false;
    }
    DirCloser closer(dir);

    // Real paths of the folders from the root down to this one, computed only when a
    // link to a folder needs them.
    std::vector<std::string> chain;
    auto chainHolds = [&](const std::string& real) {
        if (chain.empty()) {
            chain.push_back(m_realRoot);
            std::vector<std::string> prefix;
            for (const auto& name : path) {
                prefix.push_back(name);
                chain.push_back(RealPath(Join(m_root, prefix)));
            }
        }
        for (const auto& c : chain) {
            if (c == real) return true;
        }
        return false;
    };

    while (const dirent* entry = ::readdir(dir)) {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
        unsigned char type = entry->d_type;
        struct stat st {};
        if (type != DT_LNK) {
            if (::fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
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
        // A link: followed only to what lies inside the disc.
        if (::fstatat(fd, name, &st, 0) != 0) continue;
        const std::string real = RealPath(folder + "/" + name);
        if (!IsInside(real, m_realRoot)) continue;
        if (S_ISDIR(st.st_mode)) {
            if (chainHolds(real)) continue;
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
