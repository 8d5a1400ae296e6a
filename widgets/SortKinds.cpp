/*
 * Compares the cell texts of a list column and keeps the state that decides which way its next
 * click sorts. The absolute value of a signed kind picks the rule and its sign the direction.
 * ClickColumn acts on entries already present, such as those ResetSortState writes, and flips the
 * one it uses.
 */
#include "widgets/SortKinds.h"

#include <cstdlib>
#include <limits>

#include "core/Format.h"
#include "core/TextRules.h"

namespace qv2::listui {

namespace {

// Leading decimal integer as the C library reads it, saturated to int.
int LeadingInteger(std::string_view text) {
    const long long value = ParseInteger(text);
    if (value > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (value < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

int Sign(long long v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

}  // namespace

double LeadingNumber(std::string_view text) {
    const auto blank = text.find(' ');
    // A text without a blank counts as 0: "12" gives 0, while "12 kB" passes "12" to ParseDouble.
    if (blank == std::string_view::npos) return 0;
    return ParseDouble(text.substr(0, blank));
}

int CompareTexts(int kind, std::string_view a, std::string_view b) {
    switch (kind) {
        case kSortInteger:
            // Widened, so the difference of two extreme numbers keeps its sign.
            return Sign(static_cast<long long>(LeadingInteger(a)) - LeadingInteger(b));
        case kSortText: return Sign(CompareIgnoreCase(a, b));
        case kSortLeadingNumber: return LeadingNumber(a) < LeadingNumber(b) ? -1 : 1;
        default: return 0;
    }
}

int CompareRows(std::string_view a, std::string_view b, int signedKind) {
    const int sign = signedKind < 0 ? -1 : 1;
    return sign * CompareTexts(std::abs(signedKind), a, b);
}

bool SortsBefore(std::string_view a, std::string_view b, int signedKind) {
    const int kind = std::abs(signedKind);
    if (kind == kSortLeadingNumber) {
        const double x = LeadingNumber(a);
        const double y = LeadingNumber(b);
        // Descending swaps the operands instead of negating, so equal numbers give false both
        // ways. Through CompareRows, kind -5 would turn their +1 into -1 and each row would sort
        // before the other.
        return signedKind > 0 ? x < y : y < x;
    }
    return CompareRows(a, b, signedKind) < 0;
}

}  // namespace qv2::listui

namespace qv2::listui {

// Columns count from 0 but keys from 1: column 0 has the key "column1".
std::string SortStateKey(int column) { return "column" + std::to_string(column + 1); }

void ResetSortState(SortState& state, int columnCount, bool value) {
    for (int c = 0; c < columnCount; ++c) state[SortStateKey(c)] = value ? "true" : "false";
}

std::optional<SortClick> ClickColumn(SortState& state, int column) {
    // Looked up with find, since operator[] would insert an empty entry for an unknown column.
    auto it = state.find(SortStateKey(column));
    if (it == state.end()) return std::nullopt;
    if (it->second == "true") {
        it->second = "false";
        return SortClick{true, false};
    }
    if (it->second == "false") {
        it->second = "true";
        return SortClick{false, true};
    }
    return std::nullopt;
}

}  // namespace qv2::listui
