/*
 * Turns a size as a listing shows it into bytes, or into nothing when the text is no size. Plain
 * digits are read as an integer, and a figure with a fraction or unit goes through a double and
 * the unit table, where units count in steps of 1024.
 */
#include "SizeText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <utility>

#include "core/TextRules.h"

namespace qv2::convert {

namespace {

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

std::optional<double> UnitFactor(std::string_view unit) {
    static constexpr std::array<std::pair<std::string_view, double>, 14> kUnits{{
        {"", 1.0},
        {"b", 1.0},
        {"byte", 1.0},
        {"bytes", 1.0},
        {"kb", 1024.0},
        {"kib", 1024.0},
        {"mb", 1048576.0},
        {"mib", 1048576.0},
        {"gb", 1073741824.0},
        {"gib", 1073741824.0},
        {"tb", 1099511627776.0},
        {"tib", 1099511627776.0},
        {"k", 1024.0},
        {"m", 1048576.0},
    }};
    for (const auto& [name, factor] : kUnits)
        if (EqualsIgnoreCase(unit, name)) return factor;
    return std::nullopt;
}

}  // namespace

std::optional<std::uint64_t> ParseSizeText(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    std::size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const std::string_view rest = Trimmed(text.substr(digits));
    // Kept apart from the double path, which is exact only up to 2^53. Digits beyond 64 bits are
    // refused.
    if (rest.empty()) {
        std::uint64_t bytes = 0;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + digits, bytes);
        if (ec != std::errc() || end != text.data() + digits) return std::nullopt;
        return bytes;
    }
    double figure = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), figure, std::chars_format::fixed);
    if (ec != std::errc()) return std::nullopt;
    // What follows the figure must be a known unit: "1.5 MB" gives 1572864, while "1,5 MB" stops
    // at the comma and is refused.
    const auto factor = UnitFactor(Trimmed(std::string_view(end, static_cast<std::size_t>(text.data() + text.size() - end))));
    if (!factor) return std::nullopt;
    const double bytes = std::round(figure * *factor);
    // The limit is 2^64 - 2048, the largest double below 2^64, so the cast stays in range. The
    // negated test also catches NaN.
    if (!(bytes >= 0) || bytes >= 18446744073709549568.0) return std::nullopt;
    return static_cast<std::uint64_t>(bytes);
}

}  // namespace qv2::convert
