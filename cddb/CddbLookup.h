#pragma once
// The steps of a CDDB lookup as the CDDB dialog runs them, free of any window: the
// track rows shown before a lookup, the category an entry is read from, and table,
// query and read in one call that a worker thread can run.
#include <string>
#include <vector>

#include "AudioToc.h"
#include "CddbClient.h"
#include "CdAudioDevice.h"

namespace qv2::cddb {

inline constexpr const char* kAutomatic = "automatic";
inline constexpr const char* kNotFoundText = "This CD couldn't be found in the FreeDB CD database.";

// "Track 01", "Track 02", ... "Track 12": the rows of a disc before its lookup.
std::string TrackRowText(int track);
std::vector<std::string> TrackRows(int trackCount);

// The category to read: the query's when the chosen text is "automatic", otherwise
// the chosen text as the user picked or typed it.
std::string ReadCategory(const std::string& queried, const std::string& chosen);

struct CLookupResult {
    enum class Outcome {
        NoTable,   // no readable audio disc: the caller shows the table's two messages
        NotFound,  // no exact match
        Found,
    };
    Outcome outcome = Outcome::NoTable;
    CCddbEntry entry;
    std::string category;  // the category read from
};

// Reads the table of the disc in the drive, asks the site's server which category
// holds it and reads the entry. Shows no message; transport errors leave as
// qv2::HttpError.
CLookupResult LookUp(IHttpGet& http, ICdAudioDevice& device, const std::string& drive, const std::string& siteText,
                     const std::string& categoryText);
// Query and read for a table read before (TrackCount() of at least 1).
CLookupResult LookUp(IHttpGet& http, const CAudioToc& toc, const std::string& siteText, const std::string& categoryText);

// Where a file record of an audio disc is found on the CD: a track that a lookup
// renamed ("01 Title.cda") is still "Track01.cda" there.
std::string PathOnDisc(const std::string& folder, const std::string& fileName);

}  // namespace qv2::cddb
