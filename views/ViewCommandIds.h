#pragma once
// Command numbers of the context menus of the disc tree (menu 137) and the file list
// (menu 145).
namespace qv2::cmd {

inline constexpr int kTreeDelete = 32771;
inline constexpr int kTreeRename = 32772;
inline constexpr int kTreeCdInfo = 32773;

inline constexpr int kFileListCategories = 32780;
inline constexpr int kFileListOpen = 32781;
inline constexpr int kFileListCdInfo = 32782;
// 32819 "Rename Audio File" is also the F2 accelerator (shell/CommandIds.h).

}  // namespace qv2::cmd
