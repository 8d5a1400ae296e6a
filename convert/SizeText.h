#pragma once
// File sizes as other cataloguers write them: a count of bytes ("1234"), or a figure
// with a binary unit ("12.34 Mb", "1 KiB", "3 bytes"), rounded to the nearest byte.
#include <cstdint>
#include <optional>
#include <string_view>

namespace qv2::convert {

std::optional<std::uint64_t> ParseSizeText(std::string_view text);

}  // namespace qv2::convert
