#pragma once
// Catalogue files kept in memory by name, for tests of the document that need no disk.
#include <map>
#include <string>

#include "core/CatalogueFile.h"
#include "core/CatalogueStorage.h"

namespace qv2::test {

class MemoryCatalogueStorage final : public ICatalogueStorage {
public:
    std::unique_ptr<CDiscList> Load(const std::string& path) override {
        const auto it = files.find(path);
        if (it == files.end()) throw CatalogueIoError("Could not open \"" + path + "\": no such file");
        return ParseCatalogue(it->second);
    }
    void Save(const CDiscList& catalogue, const std::string& path) override {
        files[path] = SerializeCatalogue(catalogue);
    }

    std::map<std::string, std::string> files;
};

}  // namespace qv2::test
