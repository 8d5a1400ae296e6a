#include "QVFileData.h"

#include "Format.h"
#include "TextRules.h"

std::string CQVFileData::DisplayName() const {
    std::string_view name = m_strFileName.view();
    const auto dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::string CQVFileData::Type() const {
    std::string_view name = m_strFileName.view();
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos) return {};
    return qv2::AsciiUpper(name.substr(dot + 1));
}

std::string CQVFileData::SizeText() const { return qv2::FormatSize(qv2::ParseDouble(m_strSize.view())); }
