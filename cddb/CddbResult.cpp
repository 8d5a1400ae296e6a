/*
 * Carries a lookup's result into the disc record, passing track and album titles through
 * CatalogueName before they serve as names.
 */
#include "CddbResult.h"

#include <algorithm>

#include "core/QVDisc.h"
#include "scan/CatalogueName.h"

namespace qv2::cddb {

std::string ArtistWithYear(const std::string& artist, const std::string& year) {
    return year.empty() ? artist : artist + " (" + year + ")";
}

void RenameTrackFiles(CQVDisc& disc, const std::vector<std::string>& trackNames) {
    // The shorter list sets the limit: with 10 files and 12 names the last two names go unused.
    const std::size_t count = std::min(disc.m_files.size(), trackNames.size());
    for (std::size_t i = 0; i < count; ++i) disc.m_files[i].m_strFileName = scan::CatalogueName(trackNames[i]) + ".cda";
}

void ApplyToDisc(CQVDisc& disc, const CCddbResult& result) {
    RenameTrackFiles(disc, result.trackNames);
    if (result.replaceArtist) disc.m_strArtist = ArtistWithYear(result.artist, result.year);
}

std::string DiscNameFromTitle(std::string_view title) { return scan::CatalogueName(title); }

}  // namespace qv2::cddb
