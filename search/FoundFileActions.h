#pragma once
// What a window that lists found files does with a row: open the file from its CD, or
// show the disc or file in the main window. The search result windows and the
// duplicate window share them.
#include <string>

#include "search/SearchEngine.h"

class CQV2Doc;

namespace qv2::search {

inline constexpr const char* kOpenFailed = "File Opening Failed";

// The disc of a row as the catalogue has it now (found by number), or none.
CQVDisc* DiscOfHit(CQV2Doc& document, const CSearchHit& hit);
// The row's record on that disc: its own while the disc is still the catalogue's;
// after New or Open the first record of the same name (and size, with sameSize).
const CQVFileData* RecordOnDisc(const CSearchHit& hit, const CQVDisc& disc, bool sameSize);

// Asks for the CD of the number (catalogue text) to be put into a drive; true when the
// user pressed OK to look again.
bool AskToInsertDisc(const std::string& number);

// Opens the file from a CD-ROM drive holding it, asking for the CD by number until it
// is there or the user cancels.
void OpenFoundFile(CQV2Doc& document, CSearchHit hit);  // a copy: the rows may change meanwhile
// Selects the disc (a disc row) or reveals the file in the disc tree (a file row); the
// disc last gone to is collapsed first when it is another one.
void GoToFound(CQV2Doc& document, const CSearchHit& hit, std::string& lastGotoNumber);

}  // namespace qv2::search
