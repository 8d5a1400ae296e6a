#pragma once
// Number, size and date texts shown by the program.
#include <ctime>
#include <string>
#include <string_view>

namespace qv2 {

inline constexpr double kBytesPerSizeUnit = 1048576.0;
inline constexpr const char* kSizeUnit = "MB";

// A decimal text read as a floating-point number: leading blanks are skipped, the
// longest number prefix counts, anything else reads as 0.
double ParseDouble(std::string_view text);
// A decimal text read as an integer the way the program reads disc numbers: leading
// blanks and sign, then digits; no digits reads as 0; saturates at the int range.
long long ParseInteger(std::string_view text);

// "%0.3f MB" of bytes / 1,048,576.
std::string FormatSize(double bytes);

// "%B %d %Y" with English month names, whatever the process locale.
std::string FormatDate(const std::tm& date);
std::string TodayText();

}  // namespace qv2
