#pragma once
// Command numbers of the search windows: the context menus of the result window (menus
// 153 and 154) and the progress window's report to it.
namespace qv2::cmd {

inline constexpr int kSearchDelete = 32788;
inline constexpr int kSearchOpen = 32790;
inline constexpr int kSearchGoto = 32791;
inline constexpr int kCancelSearch = 32826;

}  // namespace qv2::cmd
