#pragma once
// The number of a newly scanned disc: the last disc's number plus 1, or 1. Two discs
// of a catalogue never share a number, so when that number is taken (the last disc's
// number is no number, or the list is out of order) the next free one is used.
#include <string>

#include "core/DiscList.h"

namespace qv2::scan {

std::string NewDiscNumber(const CDiscList& catalogue);

}  // namespace qv2::scan
