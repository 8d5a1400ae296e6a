// The window program: a catalogue named on the command line, or an empty one.
#include <QApplication>

#include "platform/qt/QtMessageBox.h"
#include "shell/QV2App.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName("QV2");
    QApplication::setOrganizationName("QV2");
    qv2::platform::InstallQtMessageBoxes();

    CQV2App app;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    if (!app.InitInstance(arguments)) return 1;
    return QApplication::exec();
}
