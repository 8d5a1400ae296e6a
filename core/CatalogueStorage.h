#pragma once
// Where the document's catalogue files are read and written. The programs use the
// machine's file system (platform/sys/CatalogueFiles.h); the model knows only this.
#include <memory>
#include <string>

#include "DiscList.h"

namespace qv2 {

class ICatalogueStorage {
public:
    virtual ~ICatalogueStorage() = default;
    // The catalogue in the file; throws CatalogueIoError or CatalogueFormatError.
    virtual std::unique_ptr<CDiscList> Load(const std::string& path) = 0;
    // Replaces the file as a whole or, on error, throws and leaves it as it was.
    virtual void Save(const CDiscList& catalogue, const std::string& path) = 0;
};

}  // namespace qv2
