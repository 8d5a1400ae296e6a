#pragma once
// Initial column widths. The widths the lists were laid out with suit a small 8-point
// font of about 6 px a character; with the desktop's font they grow in proportion, so
// the same texts fit. They never shrink below the laid-out width.
#include <QFontMetrics>
#include <QString>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace qv2::listui {

inline constexpr double kLaidOutCharWidth = 6.0;

inline int ScaledColumnWidth(int laidOutWidth, const QFontMetrics& metrics) {
    const double scale = std::max(1.0, metrics.averageCharWidth() / kLaidOutCharWidth);
    return static_cast<int>(std::lround(laidOutWidth * scale));
}

inline int ScaledColumnWidth(int laidOutWidth, const QWidget& list) {
    return ScaledColumnWidth(laidOutWidth, list.fontMetrics());
}

// At least wide enough for the widest usual text of the column (for sizes "0000.000 MB",
// which a DVD's largest file needs) with the cell's margins.
inline int ScaledColumnWidth(int laidOutWidth, const QWidget& list, const QString& widestText) {
    const int margins = 2 * (list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1);
    return std::max(ScaledColumnWidth(laidOutWidth, list), list.fontMetrics().horizontalAdvance(widestText) + margins);
}

}  // namespace qv2::listui
