#pragma once
// The rules of the commands panel that need no window: number texts, the find-number
// range, and which remembered names the completion offers.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TextRules.h"

namespace qv2::commands {

inline constexpr long long kFindNumberMax = 2147483647;

// A disc number typed into the panel: digits only; an empty text counts as a number.
inline bool IsNumberText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The find-number field: a whole number from 1 to 2147483647 (blanks around it and a
// plus sign allowed), or nothing.
inline std::optional<int> ParseFindNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.size() > 10 || !IsNumberText(text)) return std::nullopt;
    long long value = 0;
    for (char c : text) value = value * 10 + (c - '0');
    if (value < 1 || value > kFindNumberMax) return std::nullopt;
    return static_cast<int>(value);
}

// The remembered names that complete the typed text T, in list order: a longer name
// that starts with T, or the name equal to T. Exact and case-sensitive.
inline std::vector<std::string> CompletionMatches(std::string_view typed, const std::vector<std::string>& names) {
    std::vector<std::string> matches;
    for (const auto& name : names) {
        const bool match = typed.size() < name.size() ? std::string_view(name).substr(0, typed.size()) == typed
                                                      : name == typed;
        if (match) matches.push_back(name);
    }
    return matches;
}

// The order of a sorted drop-down list: A-Z case ignored, then the bytes.
inline void SortDropDown(std::vector<std::string>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const std::string& a, const std::string& b) {
        const int c = CompareIgnoreCase(a, b);
        return c != 0 ? c < 0 : a < b;
    });
}

}  // namespace qv2::commands
