/*
 * Takes an exclusive flock on the catalogue file by polling, and accepts it only while the path
 * still names the locked file. The constructor returns with the lock held or throws; the
 * destructor removes a file that was created just for the lock and then releases it by closing the
 * descriptor.
 */
#include "CatalogueLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "core/CatalogueFile.h"

namespace qv2::platform {

namespace {

[[noreturn]] void Fail(const std::string& path, int error) {
    throw CatalogueIoError("Could not write \"" + path + "\": " + std::strerror(error));
}

bool SameFile(int fd, const std::string& path) {
    struct stat held {};
    struct stat now {};
    return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
           held.st_ino == now.st_ino;
}

}  // namespace

CatalogueLock::CatalogueLock(const std::string& path, const Waiting& waiting) : m_path(path) {
    const auto start = std::chrono::steady_clock::now();
    bool noticed = false;
    for (;;) {
        m_created = false;
        m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0 && errno == ENOENT) {
            // O_EXCL makes the creation fail if the file has appeared since the first open, so
            // m_created is true for exactly one of several competing writers.
            m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            m_created = m_fd >= 0;
            if (m_fd < 0 && errno == EEXIST) continue;  // another writer made it first
        }
        if (m_fd < 0) Fail(path, errno);
        // A blocking flock would leave no chance to call the notice or to report CatalogueBusy.
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            if (SameFile(m_fd, path)) return;
            // Replaced (or removed) while we waited: the lock belongs to the new file.
        } else if (errno != EWOULDBLOCK && errno != EINTR) {
            const int error = errno;
            ::close(m_fd);
            // A constructor that throws gets no destructor call, so the descriptor is closed here
            // by hand.
            m_fd = -1;
            Fail(path, error);
        } else if (!waiting.wait) {
            ::close(m_fd);
            m_fd = -1;
            throw CatalogueBusy("\"" + path + "\" is being changed by another program");
        } else {
            if (!noticed && std::chrono::steady_clock::now() - start >= waiting.noticeAfter) {
                noticed = true;
                if (waiting.notice) waiting.notice();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ::close(m_fd);
        m_fd = -1;
    }
}

CatalogueLock::~CatalogueLock() {
    if (m_fd < 0) return;
    // The empty file made only to carry the lock goes again, unless a save filled it
    // or replaced it.
    struct stat held {};
    // The file is unlinked while the lock is still held: a waiter that gets the lock afterwards
    // fails its SameFile test and starts again.
    if (m_created && ::fstat(m_fd, &held) == 0 && held.st_size == 0 && SameFile(m_fd, m_path))
        ::unlink(m_path.c_str());
    ::close(m_fd);
}

}  // namespace qv2::platform
