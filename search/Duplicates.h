#pragma once
// Files that occur on several discs, and the files of a disc that no other disc holds.
// Two file records are copies of one file when their names are equal as the search
// compares names (A-Z folded) and their sizes are equal. One hash pass over the
// records; no pair of records is ever compared directly.
#include <cstdint>
#include <string>
#include <vector>

#include "core/DiscList.h"
#include "search/SearchEngine.h"

namespace qv2::search {

struct CDuplicateGroup {
    std::uint64_t size = 0;               // bytes of one copy
    std::vector<CSearchHit> copies;       // in catalogue order; on two or more discs
    std::size_t discs = 0;                // how many discs hold a copy

    // The space the copies beyond the first take.
    std::uint64_t WastedBytes() const { return size * (copies.size() - 1); }
};

// The groups of files found on two or more discs, most wasted space first (then by
// name, then by size), leaving out files smaller than minSize bytes.
std::vector<CDuplicateGroup> FindDuplicates(const CDiscList& catalogue, std::uint64_t minSize = 0);

// The files of `disc` whose name and size no other disc of the catalogue has: the disc
// holds their last copy. In the disc's order. `disc` is the catalogue's record (or a
// copy sharing its files); it never counts as another disc.
std::vector<CSearchHit> FindSingleCopies(const CDiscList& catalogue, const CDiscList::DiscPtr& disc);

// A size text read as bytes: its decimal digits (a text that is not only digits
// counts by its leading ones, like the rest of the program reads sizes).
std::uint64_t SizeInBytes(std::string_view sizeText);

}  // namespace qv2::search
