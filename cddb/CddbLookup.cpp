#include "CddbLookup.h"

#include "AudioToc.h"
#include "CddbSites.h"

namespace qv2::cddb {

std::string TrackRowText(int track) { return std::string("Track ") + (track <= 9 ? "0" : "") + std::to_string(track); }

std::vector<std::string> TrackRows(int trackCount) {
    std::vector<std::string> rows;
    for (int track = 1; track <= trackCount; ++track) rows.push_back(TrackRowText(track));
    return rows;
}

std::string ReadCategory(const std::string& queried, const std::string& chosen) {
    return chosen == kAutomatic ? queried : chosen;
}

CLookupResult LookUp(IHttpGet& http, ICdAudioDevice& device, const std::string& drive, const std::string& siteText,
                     const std::string& categoryText) {
    CLookupResult result;
    CAudioToc toc;
    if (!toc.ReadToc(device, drive)) return result;
    CCddbClient client(http, SiteHost(siteText));
    const std::string found = client.Query(toc);
    if (found == CCddbClient::kFailure) {
        result.outcome = CLookupResult::Outcome::NotFound;
        return result;
    }
    result.category = ReadCategory(found, categoryText);
    client.Read(result.entry, toc, result.category);
    result.outcome = CLookupResult::Outcome::Found;
    return result;
}

}  // namespace qv2::cddb
