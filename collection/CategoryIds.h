#pragma once
// Command numbers of the categories panel's context menus (menus 143 and 144) and of
// the attached-categories dialog (menu 149).
namespace qv2::cmd {

inline constexpr int kAttachToCd = 32774;
inline constexpr int kRenameCategory = 32775;
inline constexpr int kDeleteCategory = 32776;
inline constexpr int kViewCds = 32777;
inline constexpr int kRemoveFromCd = 32778;
inline constexpr int kAttachToFile = 32783;
inline constexpr int kFileCategoryDelete = 32785;

}  // namespace qv2::cmd
