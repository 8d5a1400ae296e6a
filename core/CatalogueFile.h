#pragma once
// Reader and writer of the .qvd catalogue file: the disc list in the persistent-object
// archive layout of the original program (little-endian counts and strings, class
// tags with one index counter shared by classes and objects).
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "DiscList.h"

namespace qv2 {

// A catalogue whose bytes are not a valid catalogue. Nothing of it is kept.
class CatalogueFormatError : public std::runtime_error {
public:
    CatalogueFormatError(const std::string& what, std::uint64_t offset);
    std::uint64_t Offset() const noexcept { return m_offset; }
    const std::string& Reason() const noexcept { return m_reason; }

private:
    std::string m_reason;
    std::uint64_t m_offset;
};

// A catalogue file that cannot be opened, read or written.
class CatalogueIoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string SerializeCatalogue(const CDiscList& catalogue);
std::unique_ptr<CDiscList> ParseCatalogue(std::string_view bytes);

// Streams the file in one buffered pass; a zero-length file is an empty catalogue.
std::unique_ptr<CDiscList> LoadCatalogueFile(const std::string& path);
// Writes beside the target and renames over it, so the old file survives a failure.
void SaveCatalogueFile(const CDiscList& catalogue, const std::string& path);

}  // namespace qv2
