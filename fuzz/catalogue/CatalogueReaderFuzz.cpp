// Feeds arbitrary bytes to the catalogue reader: it must either read a catalogue,
// which then writes and reads back to the same catalogue, or throw its format error.
// Only a successful read is written, once, so most runs cost one read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "SameCatalogue.h"
#include "core/CatalogueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<CDiscList> catalogue;
    try {
        catalogue = qv2::ParseCatalogue(bytes);
    } catch (const qv2::CatalogueFormatError&) {
        return 0;
    }
    const auto again = qv2::ParseCatalogue(qv2::SerializeCatalogue(*catalogue));
    if (!qv2::fuzz::SameCatalogue(*catalogue, *again)) std::abort();
    return 0;
}
