#pragma once
// Names found on a disc go into folder paths ("e:\a\b\") and into the tree text (tabs
// for depth, CR LF between lines). A Linux file system allows names that would break
// both: a backslash, a line break or another control character. Such bytes are
// stored as '_' so every path and tree line stays one well-formed piece.
#include <string>
#include <string_view>

namespace qv2::scan {

inline constexpr char kNameReplacement = '_';

bool IsCatalogueSafe(std::string_view name);
std::string CatalogueName(std::string_view name);

}  // namespace qv2::scan
