#pragma once
// Command numbers of the main menu (menu 128) and the accelerators (table 128). They are
// the program's own numbers; keeping them lets every handler be named after its command.
namespace qv2::cmd {

// Standard document commands.
inline constexpr int kFileNew = 57600;
inline constexpr int kFileOpen = 57601;
inline constexpr int kFileSave = 57603;
inline constexpr int kFileSaveAs = 57604;
inline constexpr int kFileMru1 = 57616;  // the four recent catalogues: 57616 .. 57619
inline constexpr int kRecentFileCount = 4;
inline constexpr int kAppAbout = 57664;
inline constexpr int kAppExit = 57665;

// Document commands.
inline constexpr int kSettings = 32792;
inline constexpr int kConvertOldFiles = 32794;
inline constexpr int kCdScan = 32795;
inline constexpr int kFindGaps = 32796;
inline constexpr int kDeleteCd = 32797;
inline constexpr int kCddb = 32798;
inline constexpr int kCdInfo = 32800;
inline constexpr int kLend = 32801;
inline constexpr int kGetBack = 32802;
inline constexpr int kShowAvailable = 32803;
inline constexpr int kShowNotAvailable = 32804;
inline constexpr int kCdSearch = 32805;
inline constexpr int kFileSearch = 32806;
inline constexpr int kEnterKey = 32808;  // Ctrl+Enter, routed by m_nEnterTarget
inline constexpr int kConvertOldFilesKey = 32810;
inline constexpr int kDeleteKey = 32811;  // Delete, routed by m_nDeleteTarget
inline constexpr int kLargeIcons = 32812;
inline constexpr int kSmallIcons = 32813;
inline constexpr int kCdSearchKey = 32814;
inline constexpr int kShowAvailableKey = 32815;
inline constexpr int kShowNotAvailableKey = 32816;
inline constexpr int kGetBackKey = 32817;
inline constexpr int kHelp = 32818;
inline constexpr int kRenameAudioFile = 32819;
inline constexpr int kTipsAndTricks = 32822;
inline constexpr int kChat = 32825;

// Commands this program added.
inline constexpr int kFileExport = 32840;
inline constexpr int kFindDuplicates = 32841;

// Values of CQV2Doc::m_nEnterTarget: what Ctrl+Enter runs.
namespace enter {
inline constexpr int kNone = 0;
inline constexpr int kChangeNumber = 1;
inline constexpr int kOpenFile = 2;
inline constexpr int kShowCd = 3;
inline constexpr int kFileSearch = 4;
inline constexpr int kLend = 5;
inline constexpr int kSaveArtist = 6;
inline constexpr int kNewCategory = 7;
inline constexpr int kSaveNotes = 9;
}  // namespace enter

// Values of CQV2Doc::m_nDeleteTarget: what the Delete key acts on.
namespace del {
inline constexpr int kNone = 0;
inline constexpr int kDisc = 1;
inline constexpr int kCategory = 2;
inline constexpr int kAttachedCategory = 3;
}  // namespace del

}  // namespace qv2::cmd
