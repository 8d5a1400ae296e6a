#include "platform/qt/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>

#include <utility>

namespace qv2::desktop {

namespace {
Opener& Current() {
    static Opener opener;
    return opener;
}
}  // namespace

Opener SetOpener(Opener opener) { return std::exchange(Current(), std::move(opener)); }

bool OpenUrl(const QUrl& url) {
    if (Current()) return Current()(url);
    return QDesktopServices::openUrl(url);
}

bool OpenFile(const std::string& localPath) {
    const QString path = QString::fromStdString(localPath);
    if (!QFileInfo::exists(path)) return false;
    return OpenUrl(QUrl::fromLocalFile(path));
}

}  // namespace qv2::desktop
