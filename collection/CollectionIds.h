#pragma once
// Resource numbers of the gap, lending and disc information windows.

namespace qv2::collection::ids {

inline constexpr int kDialogGaps = 138;
inline constexpr int kDialogCDInfo = 147;
inline constexpr int kDialogAvailable = 150;
inline constexpr int kDialogNotAvailable = 151;
inline constexpr int kMenuDlgLend = 152;  // popup "Dlg Lend" of dialog 151
inline constexpr int kGetBackSelected = 32786;

// Controls.
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kNotes = 1032;
inline constexpr int kList = 1037;
inline constexpr int kInfoName = 1052;
inline constexpr int kInfoNumber = 1053;
inline constexpr int kInfoLocation = 1054;
inline constexpr int kInfoSavedAt = 1055;
inline constexpr int kInfoLendDate = 1056;
inline constexpr int kInfoQuality = 1057;
inline constexpr int kInfoFileCount = 1058;
inline constexpr int kInfoFullSize = 1059;
inline constexpr int kGapCount = 1102;

}  // namespace qv2::collection::ids
