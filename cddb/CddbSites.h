#pragma once
// The selectable CDDB servers: an entry text is a host, one blank and a location in
// parentheses. The order is fixed; the dialogs show each entry with its flag.
#include <array>
#include <string>
#include <string_view>

namespace qv2::cddb {

struct CddbSite {
    const char* entry;     // "host (Location)"
    int iconId;            // resource number of the flag
    const char* flagIcon;  // image file under resources/, e.g. "flags/at.png"
};

inline constexpr std::size_t kSiteCount = 10;
// The Berlin entry; its host is CCddbClient's default host.
inline constexpr std::size_t kDefaultHostSite = 5;
const std::array<CddbSite, kSiteCount>& Sites();

// The host part of an entry text: everything before the first blank.
std::string SiteHost(std::string_view entry);

}  // namespace qv2::cddb
