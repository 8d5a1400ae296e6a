#pragma once
// Reads a catalogue of another disc cataloguer - a CdCat catalogue (.hcf, compressed
// or plain XML) or a CSV listing, told apart by content - into converted discs in the
// form the document takes over (see AppendConvertedDiscs).
#include <cstdint>
#include <functional>
#include <string>

#include "DiscBuilder.h"
#include "ListingError.h"

namespace qv2::convert {

// Called after each piece of the file with the bytes read so far and the file's
// size; returning false stops the reading with ListingCancelled.
using ListingProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// target: the catalogue the discs will go to, whose numbers they must not take.
// Throws ListingError for a file that cannot be read or holds no disc.
CDiscList ReadListingFile(const std::string& path, const CDiscList* target = nullptr,
                          const ListingProgress& progress = {});

}  // namespace qv2::convert
