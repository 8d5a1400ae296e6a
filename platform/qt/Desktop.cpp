#include "platform/qt/Desktop.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <utility>

namespace qv2::desktop {

namespace {
// Openers that hand the address on end well within this; a longer one shows the viewer.
constexpr int kOpenerJudgeMs = 2000;

Opener& Current() {
    static Opener opener;
    return opener;
}
}  // namespace

Opener SetOpener(Opener opener) { return std::exchange(Current(), std::move(opener)); }

bool RunOpener(const QString& program, const QString& target, int judgeMs) {
    auto* process = new QProcess;
    process->setProgram(program);
    process->setArguments({target});
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(judgeMs)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(judgeMs)) {
        const bool opened = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return opened;
    }
    // The viewer runs in the opener's place: it stays when the process object goes.
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    return true;
}

bool OpenUrl(const QUrl& url) {
    if (Current()) return Current()(url);
    // The desktop's own opener tells whether anything could open the address, which
    // Qt's call does not: it reports success once the opener has started.
    const QString opener = QStandardPaths::findExecutable("xdg-open");
    if (opener.isEmpty()) return QDesktopServices::openUrl(url);
    // A plain file goes as its absolute path (never read as an option); a section of a
    // file, and every other address, as the whole address.
    const QString target = url.isLocalFile() && !url.hasFragment() ? QFileInfo(url.toLocalFile()).absoluteFilePath()
                                                                   : url.toString(QUrl::FullyEncoded);
    return RunOpener(opener, target, kOpenerJudgeMs);
}

bool OpenFile(const std::string& localPath) {
    const QString path = QString::fromStdString(localPath);
    if (!QFileInfo::exists(path)) return false;
    return OpenUrl(QUrl::fromLocalFile(path));
}

}  // namespace qv2::desktop
