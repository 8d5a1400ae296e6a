#include "FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>
#include <vector>

namespace qv2::platform {

namespace {

[[noreturn]] void Throw(int error) { throw std::system_error(error, std::generic_category()); }

std::string FolderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

mode_t ModeFor(const std::string& target) {
    struct stat st {};
    if (::stat(target.c_str(), &st) == 0) return st.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string RandomSuffix() {
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string suffix = ".";
    for (int i = 0; i < 6; ++i) suffix += kChars[pick(random)];
    return suffix;
}

// The path with its symbolic links followed to the final target, which need not
// exist yet; a loop of links is ELOOP.
std::string FinalTarget(const std::string& path) {
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
        std::vector<char> buffer(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
        const ssize_t n = ::readlink(current.c_str(), buffer.data(), buffer.size());
        if (n < 0) Throw(errno);
        std::string link(buffer.data(), static_cast<std::size_t>(n));
        current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
    }
    Throw(ELOOP);
}

FileStamp StampFrom(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_size),
            static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec,
            static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace

FileStamp StampOf(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) Throw(errno);
    return StampFrom(st);
}

std::optional<FileStamp> StampOfPath(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return StampFrom(st);
}

FileReplacement::FileReplacement(const std::string& path) : m_target(FinalTarget(path)) {
    struct stat st {};
    if (::stat(m_target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) Throw(EISDIR);
    // The unnamed file gets its name through /proc; without /proc it could get none.
    if (::access("/proc/self/fd", X_OK) == 0)
        m_fd = ::open(FolderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    else
        errno = EOPNOTSUPP;
    if (m_fd < 0) {
        // No unnamed files here (or no kernel support): a named one beside the target.
        const int tmpfileError = errno;
        if (tmpfileError == ENOENT || tmpfileError == EACCES || tmpfileError == ENOTDIR) Throw(tmpfileError);
        m_tempName = m_target + ".XXXXXX";
        m_fd = ::mkostemp(m_tempName.data(), O_CLOEXEC);
        if (m_fd < 0) Throw(errno);
    }
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &m_oldXfsz);
}

FileReplacement::~FileReplacement() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_committed && !m_tempName.empty()) ::unlink(m_tempName.c_str());
    ::sigaction(SIGXFSZ, &m_oldXfsz, nullptr);
}

void FileReplacement::Write(const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Throw(errno);
        }
        data += n;
        size -= static_cast<std::size_t>(n);
        m_written += static_cast<std::uint64_t>(n);
    }
    // The disk starts on what is written while the rest is still being made, so the
    // flush at the end waits for less. Only a hint: the flush still checks it all.
    if (m_written - m_handedToDisk >= kWritebackStep) {
        ::sync_file_range(m_fd, static_cast<off_t>(m_handedToDisk), static_cast<off_t>(m_written - m_handedToDisk),
                          SYNC_FILE_RANGE_WRITE);
        m_handedToDisk = m_written;
    }
}

FileStamp FileReplacement::Commit() {
    ::fchmod(m_fd, ModeFor(m_target));
    if (::fdatasync(m_fd) != 0) Throw(errno);
    if (m_tempName.empty()) {
        // Named only now that it is complete, then renamed over the target; the
        // name exists for the moment between the two.
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        for (int attempt = 0;; ++attempt) {
            std::string name = m_target + RandomSuffix();
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                m_tempName = std::move(name);
                break;
            }
            if (errno != EEXIST || attempt == 100) Throw(errno);
        }
    }
    const FileStamp stamp = StampOf(m_fd);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) Throw(errno);
    if (::rename(m_tempName.c_str(), m_target.c_str()) != 0) Throw(errno);
    m_committed = true;
    return stamp;
}

}  // namespace qv2::platform
