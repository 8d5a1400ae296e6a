/*
 * Tests and replaces single bytes, so a name keeps its length.
 */
#include "CatalogueName.h"

namespace qv2::scan {

namespace {
bool BreaksCatalogueText(char c) {
    // Where char is signed, bytes from 0x80 up would be negative and count as control characters.
    const auto byte = static_cast<unsigned char>(c);
    return c == '\\' || byte < 0x20 || byte == 0x7F;
}
}  // namespace

bool IsCatalogueSafe(std::string_view name) {
    for (char c : name) {
        if (BreaksCatalogueText(c)) return false;
    }
    return true;
}

std::string CatalogueName(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        if (BreaksCatalogueText(c)) c = kNameReplacement;
    }
    return out;
}

}  // namespace qv2::scan
