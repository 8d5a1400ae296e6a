/*
 * Tells the format from the leading bytes, testing the most specific signatures first. CSV has no
 * signature, so it is what remains once blank and binary data are ruled out.
 */
#include "ListingFormat.h"

namespace qv2::convert {

ListingFormat DetectListingFormat(std::string_view head) {
    if (head.size() >= 2 && head[0] == '\x1F' && head[1] == '\x8B') return ListingFormat::Gzip;
    // XML in UTF-16 starts with a byte-order mark and '<' in two bytes.
    if (head.substr(0, 4) == std::string_view("\xFF\xFE<\0", 4) || head.substr(0, 4) == std::string_view("\xFE\xFF\0<", 4))
        return ListingFormat::Xml;
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    std::size_t i = 0;
    while (i < head.size() && (head[i] == ' ' || head[i] == '\t' || head[i] == '\r' || head[i] == '\n')) ++i;
    if (i == head.size()) return ListingFormat::Unknown;
    if (head[i] == '<') return ListingFormat::Xml;
    // A zero byte marks binary data; only the bytes passed in are searched.
    if (head.find('\0') != std::string_view::npos) return ListingFormat::Unknown;
    return ListingFormat::Csv;
}

}  // namespace qv2::convert
