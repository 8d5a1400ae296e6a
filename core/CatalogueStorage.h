#pragma once
// Where the document's catalogue files are read and written. The programs use the
// machine's file system (platform/sys/CatalogueFiles.h); the model knows only this.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "DiscList.h"

namespace qv2 {

// What tells one version of a file from another without reading it.
struct FileStamp {
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileStamp&) const = default;
};

class ICatalogueStorage {
public:
    virtual ~ICatalogueStorage() = default;
    // The catalogue in the file, and in `stamp` the version that was read; throws
    // CatalogueIoError or CatalogueFormatError.
    virtual std::unique_ptr<CDiscList> Load(const std::string& path, FileStamp& stamp) = 0;
    // Replaces the file as a whole and gives the new version's stamp or, on error,
    // throws and leaves the file as it was.
    virtual FileStamp Save(const CDiscList& catalogue, const std::string& path) = 0;
    // The version of the file there now; none when there is no file.
    virtual std::optional<FileStamp> StampOf(const std::string& path) const = 0;
};

}  // namespace qv2
