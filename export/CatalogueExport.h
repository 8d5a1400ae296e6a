#pragma once
// Getting a catalogue out: a CSV table of every file record, or one self-contained
// HTML page. Both take the discs to export (the whole catalogue or one disc) and write
// screen text (UTF-8) to a stream.
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "core/DiscList.h"

namespace qv2::exporting {

enum class Format { Csv, Html };

// Called after each disc with the discs done and their count; false stops the export,
// which then throws ExportCancelled.
using Progress = std::function<bool(std::size_t done, std::size_t total)>;
struct ExportCancelled {};

// The discs of the catalogue in list order.
std::vector<const CQVDisc*> AllDiscs(const CDiscList& catalogue);

// One row per file record: disc number, disc name, folder, file name, size in bytes,
// the file's categories joined with "; ", location, lend date, save date; a header row
// first; CRLF line ends and RFC 4180 quoting.
void WriteCsv(const std::vector<const CQVDisc*>& discs, std::ostream& out, const Progress& progress = {});
extern const char* const kCsvHeader;

// A page that needs nothing but itself: every disc with its fields and folder tree;
// its files are kept as data in the page and put into a table only when the disc is
// opened, so a catalogue of many thousand files stays quick; a find field filters
// the files of every disc. `title` is screen text.
void WriteHtml(const std::vector<const CQVDisc*>& discs, std::string_view title, std::ostream& out,
               const Progress& progress = {});

void Write(Format format, const std::vector<const CQVDisc*>& discs, std::string_view title, std::ostream& out,
           const Progress& progress = {});

}  // namespace qv2::exporting
