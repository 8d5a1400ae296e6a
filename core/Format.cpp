/*
 * Reads numbers leniently from text and formats sizes and dates for display. The parsers skip
 * leading blanks, take a sign, use the leading numeric part and ignore what follows; they report
 * no error, and text without a number gives zero.
 */
#include "Format.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>

namespace qv2 {

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view SkipBlanks(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return text.substr(i);
}
}  // namespace

double ParseDouble(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first.
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    double value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::general);
    // Covers text without a number and values out of range: both become 0.
    if (result.ec != std::errc()) value = 0;
    return negative ? -value : value;
}

long long ParseInteger(std::string_view text) {
    text = SkipBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Below this limit, value * 10 + 9 still fits in a long long. Once it is reached, further
    // digits are skipped, so neither the sum nor the negation overflows.
    constexpr long long kMax = std::numeric_limits<long long>::max() / 10 - 1;
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        if (value < kMax) value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

std::string FormatSize(double bytes) {
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%0.3f %s", bytes / kBytesPerSizeUnit, kSizeUnit);
    return buffer.data();
}

// tm_mon counts from 0 and tm_year from 1900: month 2, day 5, year 124 gives "March 05 2024". A
// month out of range is shown as January.
std::string FormatDate(const std::tm& date) {
    static constexpr std::array<const char*, 12> kMonths = {
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    const int month = date.tm_mon >= 0 && date.tm_mon < 12 ? date.tm_mon : 0;
    std::array<char, 64> buffer{};
    std::snprintf(buffer.data(), buffer.size(), "%s %02d %04d", kMonths[static_cast<std::size_t>(month)],
                  date.tm_mday, date.tm_year + 1900);
    return buffer.data();
}

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // Fills the caller's own struct, where localtime would use a shared one.
    localtime_r(&now, &local);
    return FormatDate(local);
}

}  // namespace qv2
