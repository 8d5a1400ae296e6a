/*
 * Holds one replaceable converter function for the whole program.
 */
#include "shell/OldFileConverter.h"

#include <utility>

namespace qv2 {

namespace {
OldFileConverter& Current() {
    static OldFileConverter converter;
    return converter;
}
}  // namespace

OldFileConverter SetOldFileConverter(OldFileConverter converter) {
    // Hands back the previous converter, so a caller can restore it later.
    return std::exchange(Current(), std::move(converter));
}

std::unique_ptr<CDiscList> RunOldFileConverter() { return Current() ? Current()() : nullptr; }

}  // namespace qv2
