#pragma once
// Synthetic catalogues with realistic names and folders, for benchmarks and seeds.
#include <cstddef>
#include <cstdint>

#include "core/DiscList.h"

namespace qv2::bench {

struct SyntheticShape {
    std::size_t discs = 2000;
    std::size_t filesPerDisc = 500;
    std::uint32_t seed = 1;
};

CDiscList MakeSyntheticCatalogue(const SyntheticShape& shape);

// Reads "--discs N", "--files N" and "--rounds N" pairs of a benchmark's command line.
void ReadShapeArguments(int argc, char** argv, SyntheticShape& shape, int& rounds);

}  // namespace qv2::bench
