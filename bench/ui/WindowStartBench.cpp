// The window program up to the moment its main window is on screen with the disc tree
// of the catalogue named on the command line; then it ends at once. Timed from outside
// as a whole process (wall time and peak memory), against the window program's start.
// Usage: qv2_bench_window_start CATALOGUE
#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

#include "platform/sys/ChunkPages.h"
#include "shell/MainFrame.h"
#include "shell/QV2App.h"
#include "views/LeftView.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: qv2_bench_window_start CATALOGUE\n");
        return 2;
    }
    qv2::platform::UseSystemPagesForChunks();  // as the window program does
    QStandardPaths::setTestModeEnabled(true);  // no recent-file list of the user's
    QApplication application(argc, argv);
    CQV2App app;
    if (!app.InitInstance({QString::fromLocal8Bit(argv[1])})) return 1;
    // Once the window is exposed and has painted with the tree, the start is over.
    QTimer poll;
    poll.setInterval(0);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWindow* window = app.MainFrame()->windowHandle();
        if (!window || !window->isExposed() || app.MainFrame()->TreePane()->topLevelItemCount() == 0) return;
        QApplication::processEvents();
        std::fflush(stdout);
        std::_Exit(0);  // tearing the window down is not part of the start
    });
    poll.start();
    return QApplication::exec();
}
