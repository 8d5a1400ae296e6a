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

double CQVFileData::SizeBytes() const {
    // Nearly every size is plain decimal: read those directly (exact up to 15 digits,
    // as the general reading would give), anything else the general way.
    const std::string_view text = m_strSize.view();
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
