#pragma once
// Resource numbers of the scan window (dialog 130) and the commands it sends.
namespace qv2::scan::ids {

inline constexpr int kDialog = 130;
inline constexpr int kStartScan = 1002;
inline constexpr int kAbortScan = 32828;
inline constexpr int kSaveDisc = 1;  // OK
inline constexpr int kTree = 1093;
inline constexpr int kDriveList = 1037;
inline constexpr int kProgress = 1038;
inline constexpr int kFolderText = 1039;
inline constexpr int kFileText = 1040;
inline constexpr int kFilesText = 1100;
inline constexpr int kSizeText = 1101;

inline constexpr int kStartScanIcon = 203;
inline constexpr int kSaveDiscIcon = 209;
inline constexpr int kAbortScanIcon = 239;
inline constexpr int kDriveIcon = 241;

// Commands to the owner, the commands panel.
inline constexpr int kScanSaved = 32829;
inline constexpr int kScanClosed = 32827;

}  // namespace qv2::scan::ids
