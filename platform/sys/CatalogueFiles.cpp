/*
 * Connects the catalogue reader and writer, which work on sources and sinks, to files on disk.
 * Loading opens a descriptor, checks it and hands it to ReadCatalogue as a FileSource; saving runs
 * WriteCatalogue into a FileSink over a FileReplacement and commits at the end. Rewriting joins
 * the two, with CopyCatalogue between source and sink. Failed system calls become a
 * CatalogueIoError with the path in its text.
 */
#include "CatalogueFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "FileReplacement.h"

namespace qv2 {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    ~FileDescriptor() { if (m_fd >= 0) ::close(m_fd); }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }

private:
    int m_fd;
};

std::string Failure(const char* verb, const std::string& path, int error) {
    return std::string("Could not ") + verb + " \"" + path + "\": " + std::strerror(error);
}

// Write errors come out of the replacement as std::system_error, worded by the save.
class FileSink final : public ICatalogueSink {
public:
    explicit FileSink(platform::FileReplacement& file) : m_file(file) {}
    void Write(const char* data, std::size_t size) override { m_file.Write(data, size); }

private:
    platform::FileReplacement& m_file;
};

class FileSource final : public ICatalogueSource {
public:
    FileSource(int fd, std::uint64_t size, const std::string& path) : m_fd(fd), m_size(size), m_path(path) {}
    std::uint64_t Size() const override { return m_size; }
    std::size_t Read(char* buffer, std::size_t size) override {
        // A read interrupted by a signal is repeated. A short read is passed on as it is, and so
        // is the 0 that marks the end of the file.
        for (;;) {
            const ssize_t got = ::read(m_fd, buffer, size);
            if (got >= 0) return static_cast<std::size_t>(got);
            if (errno != EINTR) throw CatalogueIoError(Failure("read", m_path, errno));
        }
    }

private:
    int m_fd;
    std::uint64_t m_size;
    // Only a reference, so the string given to the constructor must outlive the source.
    const std::string& m_path;
};

// A regular file opened for one sequential pass; gives its size.
std::uint64_t OpenForReading(const FileDescriptor& fd, const std::string& path) {
    // errno is still that of the caller's open, so no call that may change it can be put between
    // the two.
    if (fd.get() < 0) throw CatalogueIoError(Failure("open", path, errno));
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) throw CatalogueIoError(Failure("read", path, errno));
    // A directory can be opened with O_RDONLY as well, so a successful open does not yet prove a
    // file with contents and a meaningful size.
    if (!S_ISREG(st.st_mode)) throw CatalogueIoError("Could not open \"" + path + "\": not a regular file");
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
    return static_cast<std::uint64_t>(st.st_size);
}

// Replaces the file at path with what write puts into the sink, only once it is all
// written; a failure of the file is a CatalogueIoError naming it.
template <typename Write>
FileStamp ReplaceFile(const std::string& path, Write write) {
    try {
        platform::FileReplacement file(path);
        FileSink sink(file);
        write(sink);
        // Reached only when write returns normally; an exception from it leaves the function
        // without a commit.
        return file.Commit();
    } catch (const std::system_error& error) {
        throw CatalogueIoError(Failure("write", path, error.code().value()));
    }
}

}  // namespace

std::unique_ptr<CDiscList> LoadCatalogueFile(const std::string& path, FileStamp* stamp) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    FileSource source(fd.get(), OpenForReading(fd, path), path);
    // Taken from the descriptor, not the path, so it belongs to the file being read even when
    // another is renamed over the path meanwhile.
    if (stamp) *stamp = platform::StampOf(fd.get());
    return ReadCatalogue(source);
}

FileStamp SaveCatalogueFile(const CDiscList& catalogue, const std::string& path) {
    return ReplaceFile(path, [&](ICatalogueSink& sink) { WriteCatalogue(catalogue, sink); });
}

std::uint32_t RewriteCatalogueFile(const std::string& from, const std::string& to) {
    const FileDescriptor fd(::open(from.c_str(), O_RDONLY | O_CLOEXEC));
    FileSource source(fd.get(), OpenForReading(fd, from), from);
    std::uint32_t discs = 0;
    ReplaceFile(to, [&](ICatalogueSink& sink) { discs = CopyCatalogue(source, sink); });
    return discs;
}

std::optional<FileStamp> CatalogueFileStamp(const std::string& path) { return platform::StampOfPath(path); }

ICatalogueStorage& DiskCatalogueStorage() {
    static CDiskCatalogueStorage storage;
    return storage;
}

}  // namespace qv2
