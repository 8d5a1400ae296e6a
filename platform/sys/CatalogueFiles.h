#pragma once
// Catalogue files on this machine's file system: the byte layout is the model's
// (core/CatalogueFile.h); opening, the temporary file, flushing, renaming and the
// permissions of a saved file are here.
#include <memory>
#include <optional>
#include <string>

#include "core/CatalogueFile.h"
#include "core/CatalogueStorage.h"

namespace qv2 {

// Streams the file in one buffered pass; a zero-length file is an empty catalogue.
// `stamp`, when given, gets the version of the file that was read.
std::unique_ptr<CDiscList> LoadCatalogueFile(const std::string& path, FileStamp* stamp = nullptr);
// Writes a complete new file and renames it over the target (the final target of a
// symbolic link), so the old file survives any failure; gives the new file's stamp.
FileStamp SaveCatalogueFile(const CDiscList& catalogue, const std::string& path);
// Reads one catalogue file and saves it as another (the same safe replacement), writing
// each disc while the next ones are read; the target stays as it was when the source
// is no catalogue. Gives the number of discs.
std::uint32_t RewriteCatalogueFile(const std::string& from, const std::string& to);
// The version of the file at the path now; none when there is none.
std::optional<FileStamp> CatalogueFileStamp(const std::string& path);

class CDiskCatalogueStorage final : public ICatalogueStorage {
public:
    std::unique_ptr<CDiscList> Load(const std::string& path, FileStamp& stamp) override {
        return LoadCatalogueFile(path, &stamp);
    }
    FileStamp Save(const CDiscList& catalogue, const std::string& path) override {
        return SaveCatalogueFile(catalogue, path);
    }
    std::optional<FileStamp> StampOf(const std::string& path) const override { return CatalogueFileStamp(path); }
};

// The one storage of the window program.
ICatalogueStorage& DiskCatalogueStorage();

}  // namespace qv2
