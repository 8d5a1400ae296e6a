// Feeds arbitrary bytes to the readers of other cataloguers' listings, as the file
// reader does: by content, a compressed or plain CdCat catalogue or a CSV listing. A
// reader either gives discs or throws its listing error.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "convert/CsvListing.h"
#include "convert/DiscBuilder.h"
#include "convert/ListingError.h"
#include "convert/ListingFormat.h"
#ifdef QV2_FUZZ_CDCAT
#include "convert/CdCatReader.h"
#include "convert/GzipStream.h"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace qv2::convert;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    CDiscBuilder builder;
    try {
        switch (DetectListingFormat(bytes)) {
            case ListingFormat::Csv: ReadCsvListing(bytes, builder); break;
#ifdef QV2_FUZZ_CDCAT
            case ListingFormat::Xml: {
                CCdCatReader reader(builder);
                // In two pieces, so the reader's waiting for more data is reached too.
                reader.Feed(bytes.substr(0, size / 2));
                reader.Feed(bytes.substr(size / 2));
                reader.Finish();
                break;
            }
            case ListingFormat::Gzip: {
                CCdCatReader reader(builder);
                CGzipStream gzip([&reader](std::string_view xml) { reader.Feed(xml); });
                gzip.Feed(bytes);
                gzip.Finish();
                reader.Finish();
                break;
            }
#endif
            default: return 0;
        }
    } catch (const ListingError&) {
        return 0;
    }
    const CDiscList converted = builder.Finish();
    for (const auto& disc : converted)
        if (disc->m_strNumber.empty() || disc->m_strTree.empty()) std::abort();
    return 0;
}
