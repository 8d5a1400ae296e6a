#include "platform/qt/FileIcons.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QMimeDatabase>
#include <QPainter>
#include <QPixmap>

#include <string>

#include "core/Codec.h"
#include "core/TextRules.h"

namespace qv2::platform {

namespace {

int g_holders = 0;

// A plain page with a folded corner, for desktops without an icon theme.
QIcon PaintedPage() {
    QIcon icon;
    for (int size : {16, 32}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal u = size / 16.0;
        QPolygonF page({QPointF(3 * u, 1 * u), QPointF(10 * u, 1 * u), QPointF(13 * u, 4 * u), QPointF(13 * u, 15 * u),
                        QPointF(3 * u, 15 * u)});
        painter.setPen(QPen(QColor(90, 90, 90), u));
        painter.setBrush(Qt::white);
        painter.drawPolygon(page);
        painter.drawPolyline(QPolygonF({QPointF(10 * u, 1 * u), QPointF(10 * u, 4 * u), QPointF(13 * u, 4 * u)}));
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon GenericFileIcon() {
    static const QIcon icon = [] {
        QIcon theme = QIcon::fromTheme("text-x-generic");
        if (theme.isNull()) theme = QIcon::fromTheme("unknown");
        if (theme.isNull()) theme = PaintedPage();
        return theme;
    }();
    return icon;
}

QIcon LookUp(const QString& name) {
    EnsureIconTheme();
    static QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) icon = GenericFileIcon();
    return icon;
}

}  // namespace

void EnsureIconTheme() {
    static const bool done = [] {
        // Without a desktop session there may be no theme at all, or only "hicolor",
        // which has few file icons: look in Adwaita after the desktop's own theme.
        // Some platforms (offscreen, minimal) search only the program's own resources.
        QStringList paths = QIcon::themeSearchPaths();
        for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            const QString icons = QDir(data).filePath("icons");
            if (!paths.contains(icons) && QFileInfo(icons).isDir()) paths.append(icons);
        }
        QIcon::setThemeSearchPaths(paths);
        if (QIcon::themeName().isEmpty()) QIcon::setThemeName("hicolor");
        if (QIcon::themeName() != "Adwaita") QIcon::setFallbackThemeName("Adwaita");
        return true;
    }();
    (void)done;
}

CSystemImageLists::CSystemImageLists() { ++g_holders; }
CSystemImageLists::~CSystemImageLists() { --g_holders; }
int CSystemImageLists::Holders() { return g_holders; }
QSize CSystemImageLists::IconSize(bool small) { return small ? QSize(16, 16) : QSize(32, 32); }

QIcon FileIcon(std::string_view fileName, bool /*open*/) {
    static QHash<QByteArray, QIcon> byExtension;
    const auto dot = fileName.rfind('.');
    const std::string extension = dot == std::string_view::npos ? std::string() : AsciiLower(fileName.substr(dot));
    const QByteArray key(extension.data(), static_cast<qsizetype>(extension.size()));
    auto found = byExtension.constFind(key);
    if (found != byExtension.constEnd()) return *found;
    // The type comes from the extension alone; a stand-in name keeps odd names out of it.
    const QIcon icon = LookUp(QString::fromStdString("file" + codec::ToScreen(extension)));
    byExtension.insert(key, icon);
    return icon;
}

}  // namespace qv2::platform
