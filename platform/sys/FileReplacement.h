#pragma once
// A new version of a file, written in full before it takes the file's place. Where
// the path is a symbolic link the new version replaces the link's final target and
// the link stays. On Linux the new version is an unnamed file (O_TMPFILE) that gets
// a name only once it is complete, so a killed program leaves nothing behind; file
// systems without unnamed files get a temporary file beside the target, removed on
// any failure. While one is open a file-size limit gives a write error (EFBIG)
// instead of the signal that would end the program.
#include <sys/types.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/CatalogueStorage.h"

namespace qv2::platform {

using qv2::FileStamp;

// Throws std::system_error on failure; the target then stays as it was.
class FileReplacement {
public:
    explicit FileReplacement(const std::string& path);
    ~FileReplacement();  // without Commit nothing of the new version stays
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    int Fd() const { return m_fd; }
    // Appends to the new version, all of it or a throw.
    void Write(const char* data, std::size_t size);
    // Gives the new version the old one's permissions (a new file 0666 less the
    // umask), flushes it to disk and renames it over the target.
    FileStamp Commit();

private:
    std::string m_target;  // the path with its links followed
    std::string m_tempName;  // the named temporary file of the fallback
    int m_fd = -1;
    bool m_committed = false;
    static constexpr std::uint64_t kWritebackStep = 8u << 20;
    std::uint64_t m_written = 0;
    std::uint64_t m_handedToDisk = 0;  // bytes the disk has been asked to start on
    struct sigaction m_oldXfsz {};
};

// The stamp of the file an open descriptor refers to.
FileStamp StampOf(int fd);
// The stamp of the file at a path (links followed); none when there is none.
std::optional<FileStamp> StampOfPath(const std::string& path);

}  // namespace qv2::platform
