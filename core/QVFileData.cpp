#include "QVFileData.h"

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

std::string CQVFileData::SizeText() const { return qv2::FormatSize(qv2::ParseDouble(m_strSize.view())); }
