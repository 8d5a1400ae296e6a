#pragma once
// The converter of catalogues of the older version is a separate product; the program
// only calls it. It runs modally and returns the converted discs and categories, or
// none when the user cancels. Without an installed converter there is nothing to run.
#include <functional>
#include <memory>

#include "core/DiscList.h"

namespace qv2 {

using OldFileConverter = std::function<std::unique_ptr<CDiscList>()>;

OldFileConverter SetOldFileConverter(OldFileConverter converter);
std::unique_ptr<CDiscList> RunOldFileConverter();

}  // namespace qv2
