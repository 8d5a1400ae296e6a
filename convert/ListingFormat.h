#pragma once
// Which reader a listing of another cataloguer needs, told by its first bytes rather
// than by its name.
#include <string_view>

namespace qv2::convert {

enum class ListingFormat {
    Gzip,     // compressed; a CdCat catalogue (.hcf) inside
    Xml,      // a plain CdCat catalogue
    Csv,      // a text listing with a header row
    Unknown,  // binary data or text of another kind
};

ListingFormat DetectListingFormat(std::string_view head);

}  // namespace qv2::convert
