#include "QVFileData.h"

#include <cstdint>

#include "Format.h"
#include "TextRules.h"

namespace qv2 {
namespace {
// Where the extension's "." is, or npos for a name without an extension.
std::size_t ExtensionDot(std::string_view fileName) {
    const auto dot = fileName.rfind('.');
    return dot == 0 ? std::string_view::npos : dot;
}
}  // namespace

std::string_view FileNameStem(std::string_view fileName) {
    const auto dot = ExtensionDot(fileName);
    return dot == std::string_view::npos ? fileName : fileName.substr(0, dot);
}

std::string FileNameType(std::string_view fileName) {
    const auto dot = ExtensionDot(fileName);
    if (dot == std::string_view::npos) return {};
    return AsciiUpper(fileName.substr(dot + 1));
}
}  // namespace qv2

std::string CQVFileData::DisplayName() const { return std::string(qv2::FileNameStem(m_strFileName.view())); }

std::string CQVFileData::Type() const { return qv2::FileNameType(m_strFileName.view()); }

namespace {

// A plain decimal text of one to eight digits, read eight bytes at a time; -1 for any
// other text.
std::int64_t EightDigits(std::string_view text) {
    constexpr std::uint64_t kZeros = 0x3030303030303030;
    constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0;
    const std::size_t n = text.size();
    if (n == 0 || n > 8) return -1;
    std::uint64_t v = qv2::LoadUpTo8(text.data(), n);
    if (n < 8) v = (v << (8 * (8 - n))) | (kZeros >> (8 * n));  // leading zeros
    if ((v & kHighNibbles) != kZeros || ((v + 0x0606060606060606) & kHighNibbles) != kZeros) return -1;
    // Pairs, then fours, then the eight digits (the first character is the lowest byte).
    v -= kZeros;
    v = (v * 10) + (v >> 8);
    v = (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
         (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >> 32;
    return static_cast<std::int64_t>(v);
}

}  // namespace

double CQVFileData::SizeBytes() const {
    // Nearly every size is plain decimal: read those directly (exact up to 15 digits,
    // as the general reading would give), anything else the general way.
    const std::string_view text = m_strSize.view();
    if (const std::int64_t value = EightDigits(text); value >= 0) return static_cast<double>(value);
    if (text.empty() || text.size() > 15) return qv2::ParseDouble(text);
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = static_cast<unsigned>(c) - '0';
        if (digit > 9) return qv2::ParseDouble(text);
        value = value * 10 + digit;
    }
    return static_cast<double>(value);
}

std::string CQVFileData::SizeText() const { return qv2::FormatSize(SizeBytes()); }
