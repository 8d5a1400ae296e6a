#pragma once
// Names and addresses of the product.
namespace qv2::product {

inline constexpr const char* kAppTitle = "QV2";
inline constexpr const char* kMainCaption = "Vaultaro - QV2.2";
inline constexpr const char* kNameAndVersion = "QV2.2 - the CD catalogue";
inline constexpr const char* kCredits = "Written by the QV2 developers";
// The publisher's site (About box).
inline constexpr const char* kPublisherSite = "www.vaultaro.example";
// The page opened by "Tips And Tricks": a setting of the per-user store
// ([Settings] TipsAndTricks); when it is not set, the tips section of the guide.
inline constexpr const char* kTipsSettingSection = "Settings";
inline constexpr const char* kTipsSettingEntry = "TipsAndTricks";
// The user guide installed with the program.
inline constexpr const char* kHelpDocument = "qv2-help.html";
inline constexpr const char* kTipsSection = "tips";

}  // namespace qv2::product
