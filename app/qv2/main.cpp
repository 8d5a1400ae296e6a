// The window program: a catalogue named on the command line, or an empty one. With
// the program already running, a start hands its catalogue to the running one and
// ends, unless --new-instance asks for a program of its own.
#include <QApplication>
#include <QFileInfo>

#include "platform/qt/QtMessageBox.h"
#include "platform/qt/SingleInstance.h"
#include "platform/sys/ChunkPages.h"
#include "shell/QV2App.h"

int main(int argc, char* argv[]) {
    qv2::platform::UseSystemPagesForChunks();
    QApplication application(argc, argv);
    QApplication::setApplicationName("QV2");
    QApplication::setOrganizationName("QV2");

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const bool newInstance = arguments.removeAll("--new-instance") > 0;

    qv2::platform::CSingleInstance channel;
    if (!newInstance) {
        // The running program has another working folder: it gets the absolute path.
        const QString file = arguments.isEmpty() ? QString() : QFileInfo(arguments.front()).absoluteFilePath();
        if (channel.HandOff(file)) return 0;
        // Serve before the catalogue loads, so a start meanwhile is not a second program;
        // what comes early waits in the event queue.
        channel.Listen();
    }

    qv2::platform::InstallQtMessageBoxes();
    CQV2App app;
    app.AcceptHandOffs(channel);
    if (!app.InitInstance(arguments)) return 1;
    return QApplication::exec();
}
