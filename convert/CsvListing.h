#pragma once
// A disc listing as a spreadsheet writes it: CSV with a header row (RFC 4180
// quoting; commas, semicolons or tabs between fields; UTF-8, or Windows-1252 when the
// bytes are no valid UTF-8). Columns are found by their header, ignoring case,
// blanks and punctuation:
//   disc number  "Disc Number", "Number", "No", "CD Number", ...
//   disc name    "Disc Name", "Disc", "CD", "Volume", "Label", ...
//   path         "Path", "Full Path"  - the file's path, or its folder when there is
//                                       a file name column
//   folder       "Folder", "Directory"
//   file name    "File Name", "File", "Name"
//   size         "Size", "Bytes"      - bytes, or a figure with a unit ("1.5 MB")
//   categories   "Category" (of the file), "Disc Category"
// Every distinct disc number (or, without one, disc name) is one disc, in the order
// first met. A row without a file name adds its disc and folder only.
#include <string_view>

#include "DiscBuilder.h"

namespace qv2::convert {

// Throws ListingError naming the line of the fault.
void ReadCsvListing(std::string_view bytes, CDiscBuilder& builder);

}  // namespace qv2::convert
