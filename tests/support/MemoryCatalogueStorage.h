#pragma once
// Catalogue files kept in memory by name, for tests of the document that need no disk.
#include <map>
#include <string>

#include "core/CatalogueFile.h"
#include "core/CatalogueStorage.h"

namespace qv2::test {

class MemoryCatalogueStorage final : public ICatalogueStorage {
public:
    std::unique_ptr<CDiscList> Load(const std::string& path, FileStamp& stamp) override {
        const auto it = files.find(path);
        if (it == files.end()) throw CatalogueIoError("Could not open \"" + path + "\": no such file");
        stamp = *StampOf(path);
        return ParseCatalogue(it->second);
    }
    FileStamp Save(const CDiscList& catalogue, const std::string& path) override {
        files[path] = SerializeCatalogue(catalogue);
        versions[path]++;
        return *StampOf(path);
    }
    std::optional<FileStamp> StampOf(const std::string& path) const override {
        const auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        const auto version = versions.find(path);
        return FileStamp{it->second.size(), version == versions.end() ? 0 : version->second, 0, 0};
    }

    std::map<std::string, std::string> files;
    std::map<std::string, std::int64_t> versions;  // a save, or a test, changes a file's version
};

}  // namespace qv2::test
