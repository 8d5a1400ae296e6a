// Times the search result window on a catalogue of 2,000 discs x 500 files, loaded in
// the main window, from the search request until the rows are painted:
//   - a file-name search with a few hundred hits;
//   - one that hits about 100,000 files;
//   - a disc-name search;
//   - CANCEL SEARCH: from the click until the search has returned, and the longest
//     time the window went without handling its events during a search.
// Usage: qv2_bench_search_window [--discs N] [--files M] [--rounds R]
#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SyntheticCatalogue.h"
#include "collection/CommandsView.h"
#include "platform/sys/CatalogueFiles.h"
#include "search/DialogSearch.h"
#include "search/DialogSearchProgress.h"
#include "search/SearchResultsList.h"
#include "shell/MainFrame.h"
#include "shell/QV2App.h"
#include "shell/QV2Doc.h"

namespace {

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

struct Timing {
    double ms = 0;
    int rows = 0;
};

// Opens a result window as the commands panel does and waits until its rows show.
Timing OpenSearch(CCommandsView& panel, const std::vector<std::string>& request) {
    QElapsedTimer timer;
    timer.start();
    panel.OpenSearch(request);
    CDialogSearch* window = panel.SearchWindows().back();
    window->ResultList()->viewport()->repaint();
    Settle();
    Timing timing{timer.nsecsElapsed() / 1e6, window->ResultList()->Rows()->rowCount()};
    window->hide();
    return timing;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    qv2::bench::SyntheticShape shape;
    int rounds = 5;
    qv2::bench::ReadShapeArguments(argc, argv, shape, rounds);

    QTemporaryDir dir;
    const CDiscList catalogue = qv2::bench::MakeSyntheticCatalogue(shape);
    const std::string path = dir.filePath("big.qvd").toStdString();
    qv2::SaveCatalogueFile(catalogue, path);
    std::printf("catalogue: %zu discs, %zu file records\n", catalogue.size(), catalogue.FileRecordCount());

    CQV2App app;
    if (!app.InitInstance({QString::fromStdString(path)})) return 1;
    Settle();
    CCommandsView& panel = *app.MainFrame()->CommandsPane();

    struct Case {
        const char* title;
        std::vector<std::string> request;
        std::vector<double> times;
        int rows = 0;
    } cases[] = {
        {"file search \"ocean dream\"", {"ocean dream", "files", "all"}, {}},
        {"file search \"song\"", {"song", "files", "all"}, {}},
        {"disc search \"blue\"", {"blue", "names", "all"}, {}},
        {"file search \"*\" by category Work", {"*", "files", "byCat"}, {}},
    };
    app.Document()->m_selectedCategories = {"Work"};
    for (int round = 0; round < rounds; ++round) {
        for (Case& c : cases) {
            const Timing timing = OpenSearch(panel, c.request);
            c.times.push_back(timing.ms);
            c.rows = timing.rows;
        }
    }
    for (const Case& c : cases)
        std::printf("%-36s %7d rows  median %6.1f ms\n", c.title, c.rows, Median(c.times));

    // Cancel: a click at the first turn of the events; the search returns at its next test.
    std::vector<double> cancelTimes;
    std::vector<double> longestGaps;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer sinceCancel;
        QTimer::singleShot(0, [&] {
            CDialogSearch* window = panel.SearchWindows().back();
            if (!window->ProgressWindow()) return;
            sinceCancel.start();
            window->ProgressWindow()->CancelButton()->click();
        });
        panel.OpenSearch({"e", "files", "all"});
        cancelTimes.push_back(sinceCancel.isValid() ? sinceCancel.nsecsElapsed() / 1e6 : -1);
        panel.SearchWindows().back()->hide();

        // How live the window is: a 1 ms timer counts while a full search runs.
        QElapsedTimer sinceTick;
        double longest = 0;
        QTimer ticker;
        ticker.setInterval(1);
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (sinceTick.isValid()) {
                const double gap = sinceTick.nsecsElapsed() / 1e6;
                longest = std::max(longest, gap);
            }
            sinceTick.start();
        });
        ticker.start();
        QTimer::singleShot(0, [&] { sinceTick.start(); });
        panel.OpenSearch({"e", "files", "all"});
        ticker.stop();
        longestGaps.push_back(longest);
        panel.SearchWindows().back()->hide();
    }
    std::printf("CANCEL SEARCH until the search returned: median %.2f ms (rounds:", Median(cancelTimes));
    for (double t : cancelTimes) std::printf(" %.2f", t);
    std::printf(")\nlongest time without window events in a full search: median %.1f ms\n", Median(longestGaps));
    return 0;
}
