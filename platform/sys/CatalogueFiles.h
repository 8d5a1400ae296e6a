#pragma once
// Catalogue files on this machine's file system: the byte layout is the model's
// (core/CatalogueFile.h); opening, the temporary file, flushing, renaming and the
// permissions of a saved file are here.
#include <memory>
#include <string>

#include "core/CatalogueFile.h"
#include "core/CatalogueStorage.h"

namespace qv2 {

// Streams the file in one buffered pass; a zero-length file is an empty catalogue.
std::unique_ptr<CDiscList> LoadCatalogueFile(const std::string& path);
// Writes beside the target and renames over it, so the old file survives a failure.
void SaveCatalogueFile(const CDiscList& catalogue, const std::string& path);

class CDiskCatalogueStorage final : public ICatalogueStorage {
public:
    std::unique_ptr<CDiscList> Load(const std::string& path) override { return LoadCatalogueFile(path); }
    void Save(const CDiscList& catalogue, const std::string& path) override { SaveCatalogueFile(catalogue, path); }
};

// The one storage of the window program.
ICatalogueStorage& DiskCatalogueStorage();

}  // namespace qv2
