/*
 * Turns resource numbers into icons. Picture looks in its cache, then in the table of Specs, and
 * tries the desktop theme's icon before the fallback the table entry names: an icon of the widget
 * style or a glyph painted here. PaintGlyph holds the drawing code, and PaintPicture, the About
 * banner and the program icon all go through it. The cache and the table are function statics,
 * filled on first use and kept until the program ends.
 */
#include "widgets/Pictures.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

#include <optional>

#include "platform/qt/FileIcons.h"

namespace qv2::pictures {

namespace {

// Each shape has its case in PaintGlyph; a new one needs a case there too, or its icon comes out
// fully transparent.
enum class Glyph { Disc, Folder, OpenFolder, Document, Page, Disk, Search, Gear, Arrow, BackArrow,
                   Check, Cross, Question, Info, Grid, List, Globe, Network, Gaps, Convert };

// Where a picture comes from when the desktop's icon theme lacks it: a glyph the
// program paints, or an icon of the widget style.
struct PictureSpec {
    // Tried first, whichever fallback the entry has.
    const char* themeName;
    // Glyph and colour count only while styleIcon is empty.
    Glyph glyph;
    QColor colour;
    // Its presence alone decides between the style's icon and the painted glyph.
    std::optional<QStyle::StandardPixmap> styleIcon;
};

PictureSpec Painted(const char* theme, Glyph glyph, QColor colour) { return {theme, glyph, colour, std::nullopt}; }
// The disc glyph and the invalid colour are mere fillers here, because Picture does not read them
// once styleIcon is set.
PictureSpec Styled(const char* theme, QStyle::StandardPixmap icon) { return {theme, Glyph::Disc, {}, icon}; }

// Every picture of the program by resource number: the menu, the tree, the forms'
// buttons.
const QHash<int, PictureSpec>& Specs() {
    // Built once and returned by reference, so the iterators from constFind and constEnd in
    // Picture belong to the same hash. Resource numbers must be unique: of two entries with one
    // number the later would replace the earlier.
    static const QHash<int, PictureSpec> specs = {
        // Tree icons.
        {kDiscIcon, Painted("media-optical", Glyph::Disc, QColor(120, 140, 200))},
        {kFolderIcon, Painted("folder", Glyph::Folder, QColor(230, 190, 80))},
        {kOpenFolderIcon, Painted("folder-open", Glyph::OpenFolder, QColor(230, 190, 80))},
        // Categories and search windows.
        {kCategoryIcon, Painted("tag", Glyph::Check, QColor(230, 160, 40))},
        {kDiscSearchIcon, Painted("system-search", Glyph::Search, QColor(120, 140, 200))},
        {kFileSearchIcon, Painted("edit-find", Glyph::Search, QColor(230, 190, 80))},
        // Menu pictures.
        {253, Painted("help-about", Glyph::Info, QColor(40, 110, 200))},
        {254, Painted("help-browser", Glyph::Question, QColor(40, 150, 60))},
        {267, Painted("document-save", Glyph::Disk, QColor(60, 90, 170))},
        {268, Painted("document-open", Glyph::OpenFolder, QColor(230, 190, 80))},
        {272, Painted("document-new", Glyph::Page, QColor(250, 250, 250))},
        {280, Painted("network-server", Glyph::Network, QColor(90, 90, 90))},
        {288, Painted("dialog-information", Glyph::Info, QColor(0, 150, 140))},
        {274, Painted("emblem-unreadable", Glyph::Cross, QColor(200, 40, 40))},
        {275, Painted("system-search", Glyph::Search, QColor(120, 140, 200))},
        {286, Painted("view-list-icons", Glyph::Grid, QColor(80, 120, 180))},
        {287, Painted("view-list-details", Glyph::List, QColor(80, 120, 180))},
        {301, Painted("document-import", Glyph::Convert, QColor(150, 90, 170))},
        {266, Painted("preferences-system", Glyph::Gear, QColor(110, 110, 120))},
        {302, Painted("help-faq", Glyph::Globe, QColor(0, 160, 220))},
        {273, Painted("emblem-default", Glyph::Check, QColor(40, 160, 60))},
        {277, Painted("go-previous", Glyph::BackArrow, QColor(40, 160, 60))},
        {278, Painted("go-next", Glyph::Arrow, QColor(220, 120, 30))},
        {282, Painted("media-optical", Glyph::Disc, QColor(220, 120, 30))},
        {283, Painted("edit-find-replace", Glyph::Gaps, QColor(120, 120, 200))},
        {285, Painted("edit-delete", Glyph::Cross, QColor(200, 40, 40))},
        {276, Painted("edit-find", Glyph::Search, QColor(230, 190, 80))},
        // Icons of the forms' buttons.
        {203, Styled("media-playback-start", QStyle::SP_MediaPlay)},            // start scan
        {209, Styled("document-save", QStyle::SP_DialogSaveButton)},            // save disc
        {239, Styled("process-stop", QStyle::SP_BrowserStop)},                  // abort scan
        {241, Styled("drive-optical", QStyle::SP_DriveCDIcon)},                 // a CD-ROM drive
        {205, Styled("media-optical", QStyle::SP_DriveCDIcon)},                 // scan a CD
        {206, Styled("edit-find-replace", QStyle::SP_FileDialogContentsView)},  // gaps
        {207, Styled("edit-delete", QStyle::SP_TrashIcon)},                     // delete
        {208, Styled("network-server", QStyle::SP_DriveNetIcon)},               // CDDB
        {210, Styled("view-refresh", QStyle::SP_BrowserReload)},                // change number
        {211, Styled("go-jump", QStyle::SP_ArrowRight)},                        // show CD
        {212, Styled("system-search", QStyle::SP_FileDialogDetailedView)},      // disc search
        {213, Styled("edit-find", QStyle::SP_FileDialogInfoView)},              // file search
        {214, Styled("go-next", QStyle::SP_ArrowForward)},                      // lend
        {215, Styled("go-previous", QStyle::SP_ArrowBack)},                     // get back
        {216, Styled("emblem-default", QStyle::SP_DialogApplyButton)},          // available
        {217, Styled("emblem-unreadable", QStyle::SP_DialogCancelButton)},      // lent
        {218, Styled("document-save", QStyle::SP_DialogSaveButton)},            // save artist
        {219, Styled("media-optical", QStyle::SP_DriveCDIcon)},                 // panel frame
        {kNewCategoryIcon, Styled("list-add", QStyle::SP_FileDialogNewFolder)},  // new category
        {189, Styled("media-playback-start", QStyle::SP_MediaPlay)},            // start a CDDB query
        // Icons of the CDDB and settings dialogs.
        {156, Painted("network-server", Glyph::Network, QColor(0, 120, 190))},  // CDDB dialog
        {167, Painted("audio-x-generic", Glyph::Disc, QColor(220, 120, 30))},   // a track row
        {246, Painted("preferences-system", Glyph::Gear, QColor(110, 110, 120))},  // settings frame
        {248, Painted("view-list-details", Glyph::List, QColor(80, 120, 180))},    // list options page
        {296, Painted("network-server", Glyph::Network, QColor(0, 120, 190))},     // CDDB options page
    };
    return specs;
}

// Draws in a square of side s at the painter's origin. Shapes are given on a grid of 16 by 16
// units and scaled by s / 16, so at s = 32 a unit is 2 pixels and the outline is 2 pixels wide.
// Pen and brush, for some glyphs the font, and for BackArrow also the transform are left changed,
// so a caller that goes on painting must set its own.
void PaintGlyph(QPainter& p, Glyph glyph, const QColor& colour, qreal s) {
    const QPen outline(QColor(60, 60, 60), s / 16.0);
    p.setPen(outline);
    p.setBrush(colour);
    auto r = [s](qreal x, qreal y, qreal w, qreal h) { return QRectF(x * s / 16, y * s / 16, w * s / 16, h * s / 16); };
    auto pt = [s](qreal x, qreal y) { return QPointF(x * s / 16, y * s / 16); };
    switch (glyph) {
        case Glyph::Disc:
            p.drawEllipse(r(1, 1, 14, 14));
            p.setBrush(Qt::white);
            p.drawEllipse(r(6, 6, 4, 4));
            p.setPen(QPen(QColor(255, 255, 255, 160), s / 16.0));
            // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock:
            // the gloss starts at 30 degrees and spans 60, ending at the top of the disc.
            p.drawArc(r(3, 3, 10, 10), 30 * 16, 60 * 16);
            break;
        case Glyph::Folder:
            p.drawRect(r(1, 4, 14, 10));
            p.drawRect(r(1, 2, 6, 2));
            break;
        case Glyph::OpenFolder: {
            p.drawRect(r(1, 3, 12, 11));
            QPainterPath flap;
            // The flap leans to the right and is painted after the back of the folder, in a
            // lighter shade, so that it covers the lower part and reads as the open front.
            flap.moveTo(pt(3, 7));
            flap.lineTo(pt(15.5, 7));
            flap.lineTo(pt(13, 14));
            flap.lineTo(pt(1, 14));
            flap.closeSubpath();
            p.setBrush(colour.lighter(120));
            p.drawPath(flap);
            break;
        }
        case Glyph::Document:
        case Glyph::Page:
            // The sheet is white whatever colour the table gives; the passed colour plays no part
            // in these two glyphs.
            p.setBrush(Qt::white);
            p.drawRect(r(3, 1, 10, 14));
            p.drawLine(pt(5, 5), pt(11, 5));
            p.drawLine(pt(5, 8), pt(11, 8));
            p.drawLine(pt(5, 11), pt(9, 11));
            // The yellow dot over the lower right corner is all that tells Page from Document.
            if (glyph == Glyph::Page) {
                p.setBrush(QColor(250, 200, 40));
                p.drawEllipse(r(9, 9, 6, 6));
            }
            break;
        case Glyph::Disk:
            p.drawRect(r(1, 1, 14, 14));
            p.setBrush(Qt::white);
            p.drawRect(r(4, 1, 8, 5));
            p.drawRect(r(3, 9, 10, 6));
            break;
        case Glyph::Search:
            // The lens is a fixed pale blue; the table's colour shows in the handle only,
            // darkened, and so tells the search pictures apart.
            p.setBrush(QColor(210, 230, 250));
            p.drawEllipse(r(1, 1, 9, 9));
            p.setPen(QPen(colour.darker(150), s / 6.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(pt(9, 9), pt(14.5, 14.5));
            break;
        case Glyph::Gear:
            p.setPen(QPen(colour, s / 5.0, Qt::SolidLine, Qt::RoundCap));
            // Each line runs through the centre and makes two teeth, so four lines at 0, 45, 90
            // and 135 degrees give eight.
            for (int i = 0; i < 4; ++i) {
                // Without the save and restore each turn would add its shift and rotation to those
                // of the turn before.
                p.save();
                p.translate(pt(8, 8));
                p.rotate(45.0 * i);
                p.drawLine(pt(-6, 0), pt(6, 0));
                p.restore();
            }
            // Back to the thin outline; the thick tooth pen would swell the hub and its hole.
            p.setPen(outline);
            p.drawEllipse(r(3.5, 3.5, 9, 9));
            p.setBrush(Qt::white);
            p.drawEllipse(r(6.5, 6.5, 3, 3));
            break;
        case Glyph::Arrow:
        case Glyph::BackArrow: {
            QPainterPath arrow;
            arrow.moveTo(pt(1, 6));
            arrow.lineTo(pt(9, 6));
            arrow.lineTo(pt(9, 2));
            arrow.lineTo(pt(15, 8));
            arrow.lineTo(pt(9, 14));
            arrow.lineTo(pt(9, 10));
            arrow.lineTo(pt(1, 10));
            arrow.closeSubpath();
            if (glyph == Glyph::BackArrow) {
                // Mirrors the arrow inside its square: x becomes s - x, so the tip at unit 15
                // lands at unit 1. The shift must come before the scaling, or the arrow would fall
                // outside the square.
                p.translate(s, 0);
                p.scale(-1, 1);
            }
            p.drawPath(arrow);
            break;
        }
        case Glyph::Check:
            p.drawEllipse(r(1, 1, 14, 14));
            p.setPen(QPen(Qt::white, s / 7.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF({pt(4.5, 8), pt(7, 11), pt(11.5, 5)}));
            break;
        case Glyph::Cross:
            p.drawEllipse(r(1, 1, 14, 14));
            p.setPen(QPen(Qt::white, s / 7.0, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(pt(5, 5), pt(11, 11));
            p.drawLine(pt(11, 5), pt(5, 11));
            break;
        case Glyph::Question:
        case Glyph::Info: {
            p.drawEllipse(r(1, 1, 14, 14));
            QFont font;
            font.setBold(true);
            // Set in pixels, so the sign grows with the icon and not with the screen's resolution:
            // 11 pixels at size 16, 33 at size 48.
            font.setPixelSize(static_cast<int>(s * 0.7));
            p.setFont(font);
            p.setPen(Qt::white);
            p.drawText(r(0, 0, 16, 16), Qt::AlignCenter, glyph == Glyph::Question ? "?" : "i");
            break;
        }
        case Glyph::Grid:
            // Squares of 6 units start at 1 and 9, which leaves a gap of 2 between them and a
            // margin of 1 around.
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < 2; ++x) p.drawRect(r(1 + 8 * x, 1 + 8 * y, 6, 6));
            break;
        case Glyph::List:
            // Rows start at 1, 5, 9 and 13; the last box ends at 15.5, just inside the square.
            for (int y = 0; y < 4; ++y) {
                p.drawRect(r(1, 1 + 4 * y, 3, 2.5));
                p.drawLine(pt(6, 2.2 + 4 * y), pt(15, 2.2 + 4 * y));
            }
            break;
        case Glyph::Globe:
            p.drawEllipse(r(1, 1, 14, 14));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(r(5, 1, 6, 14));
            p.drawLine(pt(1, 8), pt(15, 8));
            break;
        case Glyph::Network:
            p.drawRect(r(4, 1, 8, 9));
            p.drawLine(pt(8, 10), pt(8, 13));
            p.drawLine(pt(2, 14), pt(14, 14));
            p.setBrush(QColor(120, 220, 120));
            p.drawEllipse(r(6, 3, 2, 2));
            break;
        case Glyph::Gaps:
            p.setBrush(Qt::white);
            for (int y = 0; y < 3; ++y) p.drawRect(r(1, 1 + 5 * y, 14, 4));
            p.setBrush(colour);
            // Covers the middle of the three white bars, which starts at 1 + 5 * 1 = 6, with the
            // table's colour.
            p.drawRect(r(1, 6, 14, 4));
            break;
        case Glyph::Convert:
            p.setBrush(Qt::white);
            p.drawRect(r(1, 1, 8, 11));
            p.setBrush(colour);
            // Painted last, so the disc overlaps the lower right corner of the sheet.
            p.drawEllipse(r(7, 7, 8, 8));
            break;
    }
}

QPixmap PaintPicture(Glyph glyph, const QColor& colour, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it must be cleared before the glyph is painted over
    // it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    PaintGlyph(painter, glyph, colour, size);
    return pixmap;
}

QIcon PaintedIcon(Glyph glyph, const QColor& colour) {
    QIcon icon;
    // Every size is painted afresh, not scaled from one bitmap, so outlines keep their proportion
    // and edges stay sharp at the usual icon sizes.
    for (int size : {16, 24, 32, 48}) icon.addPixmap(PaintPicture(glyph, colour, size));
    return icon;
}

}  // namespace

// Needs the running QApplication, for the style and for pixmaps, and belongs on the GUI thread, as
// the cache has no lock. The choice between theme and fallback is made at the first request for a
// number and not repeated, so a later change of widget style does not replace a style icon already
// cached.
QIcon Picture(int resourceId) {
    static QHash<int, QIcon> cache;
    auto cached = cache.constFind(resourceId);
    // Testing for the entry and not for a null icon lets a number known to have no picture be
    // answered from the cache too.
    if (cached != cache.constEnd()) return *cached;
    QIcon icon;
    auto spec = Specs().constFind(resourceId);
    if (spec != Specs().constEnd()) {
        // Must come before fromTheme, whose result depends on the icon theme in force.
        platform::EnsureIconTheme();
        icon = QIcon::fromTheme(QString::fromLatin1(spec->themeName));
        // Without a theme icon, 203 takes the style's play symbol, while 253 gets the painted "i"
        // on blue.
        if (icon.isNull())
            icon = spec->styleIcon ? QApplication::style()->standardIcon(*spec->styleIcon)
                                   : PaintedIcon(spec->glyph, spec->colour);
    }
    cache.insert(resourceId, icon);
    return icon;
}

// Lays out the disc at the right and the title in what remains. For 400 by 100 the disc is 80 wide
// and starts at x = 304, leaving 16 at the right and 10 above and below; the title's rectangle
// runs from 16 for 288 pixels and so ends where the disc begins. The height must exceed 20 for a
// disc to show.
QPixmap AboutBanner(int width, int height) {
    QPixmap banner(width, height);
    banner.fill(Qt::white);
    QPainter painter(&banner);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from the top left corner to the bottom right one.
    QLinearGradient sky(0, 0, width, height);
    sky.setColorAt(0, QColor(0, 60, 130));
    sky.setColorAt(1, QColor(0, 160, 220));
    painter.fillRect(banner.rect(), sky);
    const int discSize = height - 20;
    painter.translate(width - discSize - 16, 10);
    PaintGlyph(painter, Glyph::Disc, QColor(200, 210, 240), discSize);
    // The title's rectangle is in banner coordinates, so the shift made for the disc has to go
    // first.
    painter.resetTransform();
    QFont font("Verdana");
    font.setPixelSize(height / 3);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(16, 0, width - discSize - 32, height), Qt::AlignVCenter | Qt::AlignLeft, "QV2.2");
    return banner;
}

// Painted directly, past theme, table and cache, so it looks the same on every desktop; each call
// paints it anew.
QIcon AppIcon() { return PaintedIcon(Glyph::Disc, QColor(0, 140, 210)); }

}  // namespace qv2::pictures
