// Feeds arbitrary bytes to the catalogue reader: it must either read a catalogue,
// which then writes and reads back to the same bytes, or throw its format error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "core/CatalogueFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<CDiscList> catalogue;
    try {
        catalogue = qv2::ParseCatalogue(bytes);
    } catch (const qv2::CatalogueFormatError&) {
        return 0;
    }
    const std::string written = qv2::SerializeCatalogue(*catalogue);
    const std::string again = qv2::SerializeCatalogue(*qv2::ParseCatalogue(written));
    if (written != again) std::abort();
    return 0;
}
