/*
 * Turns a disc's table into a CDDB entry: the drive overload of LookUp reads the table and passes
 * it to the other one, which queries for a category and then reads the entry from it. PathOnDisc
 * maps a renamed track record back to the CD's own file name.
 */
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
    CAudioToc toc;
    if (!toc.ReadToc(device, drive)) return {};
    return LookUp(http, toc, siteText, categoryText);
}

CLookupResult LookUp(IHttpGet& http, const CAudioToc& toc, const std::string& siteText, const std::string& categoryText) {
    CLookupResult result;
    // A table without tracks keeps the default outcome NoTable and sends no request.
    if (toc.TrackCount() < 1) return result;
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

std::string PathOnDisc(const std::string& folder, const std::string& fileName) {
    // A lookup names a track "NN title.cda"; the CD still calls it "TrackNN.cda".
    const std::size_t digits = fileName.find_first_not_of("0123456789");
    // "03 Song.cda" has two leading digits and then a blank; in "03.cda" the digits reach the
    // extension, since 2 + 4 is its length of 6. Both become "Track03.cda". A name without leading
    // digits passes unchanged.
    const bool renamed = digits > 0 && digits != std::string::npos && fileName.ends_with(".cda") &&
                         (fileName[digits] == ' ' || digits + 4 == fileName.size());
    if (!renamed) return folder + fileName;
    return folder + "Track" + fileName.substr(0, digits) + ".cda";
}

}  // namespace qv2::cddb
