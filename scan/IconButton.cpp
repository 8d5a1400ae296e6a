/*
 * Gives push buttons a square icon and a tinted face, and finds the icon for a resource number.
 * The lookup tries a picture first, then the desktop theme, then the Qt style, and keeps the
 * outcome in a cache shared by all callers. Palette and style come from QApplication, so it must
 * exist first.
 */
#include "IconButton.h"

#include <QApplication>
#include <QHash>
#include <QPalette>
#include <QStyle>

#include "core/Pictures.h"

namespace qv2 {

CIconButton::CIconButton(QWidget* parent) : QPushButton(parent) {}

void CIconButton::SetIcon(const QIcon& icon, int size) {
    setIcon(icon);
    setIconSize(QSize(size, size));
}

void CIconButton::SetBackground(const QColor& colour) {
    m_background = colour;
    // Edits a copy of the button's current palette, so its other colour roles keep their values.
    QPalette p = palette();
    p.setColor(QPalette::Button, colour);
    setPalette(p);
}

QColor LightButtonFace() {
    const QColor face = QApplication::palette().color(QPalette::Button);
    // Adds 30 per channel: 200 becomes 230, 240 stops at 255. Beyond 255 QColor would be invalid.
    auto lift = [](int v) { return v + 30 > 255 ? 255 : v + 30; };
    return QColor(lift(face.red()), lift(face.green()), lift(face.blue()));
}

QIcon FormIcon(int resourceId) {
    struct Source {
        const char* theme;
        QStyle::StandardPixmap fallback;
    };
    static const QHash<int, Source> sources = {
        {203, {"media-playback-start", QStyle::SP_MediaPlay}},     // start scan
        {209, {"document-save", QStyle::SP_DialogSaveButton}},     // save disc
        {239, {"process-stop", QStyle::SP_BrowserStop}},           // abort scan
        {241, {"drive-optical", QStyle::SP_DriveCDIcon}},          // a CD-ROM drive
        {205, {"media-optical", QStyle::SP_DriveCDIcon}},          // scan a CD
        {206, {"edit-find-replace", QStyle::SP_FileDialogContentsView}},  // gaps
        {207, {"edit-delete", QStyle::SP_TrashIcon}},              // delete
        {208, {"network-server", QStyle::SP_DriveNetIcon}},        // CDDB
        {210, {"view-refresh", QStyle::SP_BrowserReload}},         // change number
        {211, {"go-jump", QStyle::SP_ArrowRight}},                 // show CD
        {212, {"system-search", QStyle::SP_FileDialogDetailedView}},  // disc search
        {213, {"edit-find", QStyle::SP_FileDialogInfoView}},       // file search
        {214, {"go-next", QStyle::SP_ArrowForward}},               // lend
        {215, {"go-previous", QStyle::SP_ArrowBack}},              // get back
        {216, {"emblem-default", QStyle::SP_DialogApplyButton}},   // available
        {217, {"emblem-unreadable", QStyle::SP_DialogCancelButton}},  // lent
        {218, {"document-save", QStyle::SP_DialogSaveButton}},     // save artist
        {219, {"media-optical", QStyle::SP_DriveCDIcon}},          // panel frame
    };
    // Lives as long as the process and has no lock, so call this from the GUI thread. A later
    // theme change does not replace icons already held.
    static QHash<int, QIcon> cache;
    if (auto it = cache.constFind(resourceId); it != cache.constEnd()) return *it;
    QIcon icon = pictures::Picture(resourceId);
    if (icon.isNull()) {
        const auto source = sources.constFind(resourceId);
        if (source != sources.constEnd()) {
            icon = QIcon::fromTheme(QString::fromLatin1(source->theme));
            // Reached when the theme has no icon of that name.
            if (icon.isNull()) icon = QApplication::style()->standardIcon(source->fallback);
        }
    }
    // A number with neither picture nor table entry is stored as a null icon, so it is not
    // searched for again.
    cache.insert(resourceId, icon);
    return icon;
}

}  // namespace qv2
