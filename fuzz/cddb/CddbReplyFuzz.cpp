// Any server reply, split into lines as the transport splits it, through the three
// reply parsers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cddb/CddbClient.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::size_t start = 0;
    // An empty body gives no lines, and a final newline adds none: "a\r\n\nb" gives "a", an empty
    // line and "b".
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        if (end == std::string::npos) end = body.size();
        std::size_t stop = end;
        // Without stop > start, an empty line would look at the byte before its own start, and at
        // the body's start the index would wrap.
        if (stop > start && body[stop - 1] == '\r') --stop;
        lines.emplace_back(body, start, stop - start);
        start = end + 1;
    }

    std::vector<std::string> categories;
    qv2::cddb::ParseCategories(lines, categories);
    if (categories.size() > lines.size()) __builtin_trap();

    const std::string category = qv2::cddb::ParseQuery(lines);
    // Whatever the reply, even with no lines, the category must be one non-empty word.
    if (category.empty() || category.find(' ') != std::string::npos) __builtin_trap();

    CCddbEntry entry;
    qv2::cddb::ParseEntry(lines, entry);
    if (entry.m_tracks.size() > lines.size()) __builtin_trap();
    if (entry.m_strArtist.size() + entry.m_strTitle.size() > body.size()) __builtin_trap();
    return 0;
}
