#pragma once
// The program's pictures by resource number, in one table: menu pictures, tree icons,
// the icons of the forms' buttons, the About picture. The desktop's icon theme gives
// them when it has them; otherwise the program paints its own or takes the widget
// style's.
#include <QIcon>
#include <QPixmap>

namespace qv2::pictures {

inline constexpr int kDiscIcon = 132;
inline constexpr int kFolderIcon = 133;
inline constexpr int kOpenFolderIcon = 134;
inline constexpr int kAboutPicture = 292;
inline constexpr int kCategoryIcon = 140;     // a category in the lists
inline constexpr int kDiscSearchIcon = 141;   // a disc search window
inline constexpr int kFileSearchIcon = 300;   // a file search window
inline constexpr int kNewCategoryIcon = 204;  // the create-category button

// The picture of a resource number (menu bitmaps 253 .. 302, tree icons 132 .. 134,
// button icons 189 .. 241, dialog icons 156, 167, 246, 248, 296); a null icon for a number the table lacks.
QIcon Picture(int resourceId);
// The About dialog's banner.
QPixmap AboutBanner(int width, int height);
// The program's own icon.
QIcon AppIcon();

}  // namespace qv2::pictures
