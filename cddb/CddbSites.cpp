#include "CddbSites.h"

namespace qv2::cddb {

// Entry 0 is the central server and the default site of a new catalogue (the same
// text as kDefaultCddbSite). Entry 5's host is the client's default host, which
// fetches the category list whenever the CDDB dialog opens; the freedb mirror there
// is gone, so it names the server that still answers. The others carry the names
// of the former freedb mirrors.
const std::array<CddbSite, kSiteCount>& Sites() {
    static constexpr std::array<CddbSite, kSiteCount> kSites = {{
        {"gnudb.gnudb.org (Central Server)", 161, "flags/central.png"},
        {"at.freedb.org (Vienna, Austria)", 158, "flags/at.png"},
        {"au.freedb.org (Sydney, Australia)", 157, "flags/au.png"},
        {"bg.freedb.org (Sofia, Bulgaria)", 159, "flags/bg.png"},
        {"ca.freedb.org (Winnipeg, Manitoba, Canada)", 160, "flags/ca.png"},
        {"gnudb.gnudb.org (Berlin, Germany)", 162, "flags/de.png"},
        {"es.freedb.org (Madrid, Spain)", 164, "flags/es.png"},
        {"lu.freedb.org (Betzdorf, Luxemburg)", 163, "flags/lu.png"},
        {"uk.freedb.org (London, UK)", 165, "flags/uk.png"},
        {"us.freedb.org (San Jose, California, USA)", 166, "flags/us.png"},
    }};
    return kSites;
}

std::string SiteHost(std::string_view entry) { return std::string(entry.substr(0, entry.find(' '))); }

}  // namespace qv2::cddb
