#pragma once
// What OK of the CDDB dialog hands to the disc, and the rules by which it reaches
// the disc record: track titles become the names of its file records, the album
// artist (with the year) its artist, the album title its name.
#include <string>
#include <string_view>
#include <vector>

class CQVDisc;

namespace qv2::cddb {

inline constexpr const char* kNoError = "noError";
inline constexpr const char* kNoData = "noData";

struct CCddbResult {
    std::string status = kNoError;         // "noData" when OK came without an artist
    std::vector<std::string> trackNames;   // the track rows, top to bottom
    std::string artist;
    std::string title;
    std::string year;
    bool replaceArtist = true;  // artist (and year) into the disc's artist field
    bool renameDisc = true;     // album title as the disc's name
};

// "Artist (1999)", or "Artist" without a year.
std::string ArtistWithYear(const std::string& artist, const std::string& year);

// The i-th file record of the disc becomes the i-th track name plus ".cda"; records
// beyond the last name keep theirs. A backslash or control character that a server
// sent is stored as '_', as the disc walk stores names.
void RenameTrackFiles(CQVDisc& disc, const std::vector<std::string>& trackNames);

// The track names into the file records and, when asked, the artist into the disc.
// The disc's name is the tree's to change (it also changes the label).
void ApplyToDisc(CQVDisc& disc, const CCddbResult& result);

// The disc name an album title gives, safe for the tree text and folder paths.
std::string DiscNameFromTitle(std::string_view title);

}  // namespace qv2::cddb
