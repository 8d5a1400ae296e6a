#pragma once
// The unassigned disc numbers: every number from 1 up to the last disc's number that
// no disc carries as its exact "%d" text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CDiscList;

namespace qv2::gaps {

inline constexpr const char* kNoGaps = "No gaps in the cd index";
// A slip in a number field (disc 2000000000) must not make a list of billions of rows.
inline constexpr std::size_t kRowLimit = 100000;

struct CGapReport {
    std::vector<std::string> gaps;  // ascending; at most the row limit
    std::uint64_t total = 0;        // every free number up to the bound

    bool empty() const noexcept { return total == 0; }
    std::uint64_t NotListed() const noexcept { return total - gaps.size(); }
};

// The upper bound: the last disc's number text read as atoi reads it (leading blanks,
// a sign, digits; 0 without digits), held to the int range.
long long GapBound(const CDiscList& discs);

// Works from the sorted numbers in use, so the cost follows the number of discs and
// of listed gaps, not the size of the bound.
CGapReport FindGaps(const CDiscList& discs, std::size_t rowLimit = kRowLimit);

// The row after the listed gaps when some are left out, e.g. "... 1999899994 more".
std::string NotListedText(std::uint64_t count);

}  // namespace qv2::gaps
