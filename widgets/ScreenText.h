#pragma once
// Catalogue bytes <-> the text a widget shows, through the one codec.
#include <QString>

#include <string>
#include <string_view>

#include "core/Codec.h"

namespace qv2 {

inline QString ToScreenText(std::string_view catalogueBytes) {
    return QString::fromStdString(codec::ToScreen(catalogueBytes));
}

inline std::string ToCatalogueBytes(const QString& screenText) {
    return codec::ToCatalogue(screenText.toStdString());
}

// The text before the first blank; empty when there is none, as the program has
// always read disc numbers out of labels.
inline std::string_view FirstWord(std::string_view text) {
    const auto blank = text.find(' ');
    return blank == std::string_view::npos ? std::string_view{} : text.substr(0, blank);
}

}  // namespace qv2
