// Times the main window on big catalogues:
//   - start-up with a catalogue of 2,000 discs x 500 files (1,000,000 file records)
//     until the window shows the whole disc tree;
//   - selecting a folder of 10,000 (and 100,000) files until the list is painted;
//   - sorting that folder by size.
// Usage: qv2_bench_main_window [--discs N] [--files M] [--rounds R]
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "SyntheticCatalogue.h"
#include "platform/sys/CatalogueFiles.h"
#include "shell/MainFrame.h"
#include "shell/QV2App.h"
#include "shell/QV2Doc.h"
#include "views/FileRowsModel.h"
#include "views/LeftView.h"
#include "views/QV2View.h"

namespace {

// Builds a disc with one folder of the given number of files. The folder appears twice, as the
// tab-indented line "big" in the tree text and as "e:\big\" in each record, and the two must agree
// for main to select it and get these files.
std::shared_ptr<CQVDisc> BigFolderDisc(const std::string& number, std::size_t files) {
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = number;
    disc->m_strName = "Big folder";
    disc->m_strLocation = "home";
    disc->m_strTree = disc->Label() + "\r\n\tbig\r\n";
    CFileList::Records records;
    records.reserve(files);
    const qv2::Text folder("e:\\big\\");
    const char* extensions[] = {"mp3", "jpg", "txt", "avi", "doc", "zip", "png", "wav"};
    for (std::size_t i = 0; i < files; ++i) {
        CQVFileData& file = records.emplace_back();
        file.m_strFileName = "file " + std::to_string(i) + "." + extensions[i % 8];
        file.m_strFolder = folder;
        file.m_strDrive = "e:";
        // Sizes are decimal text from 1000 up to 9000999, scattered so that the sort has work to
        // do: file 0 gets 1000, file 1 gets 8919, and file 1137 wraps round to 4903. As 7919
        // shares no factor with 9000000, no two files of a folder this big have the same size.
        file.m_strSize = std::to_string((i * 7919) % 9000000 + 1000);
    }
    disc->m_files = CFileList(std::move(records));
    return disc;
}

// Takes a copy, so the caller's rounds stay in the order they ran for printing. Needs at least one
// value; an even count gives the upper of the two middle ones, for four values the one at index 2.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Handling an event can post further ones, such as a repaint after a layout change; the repeated
// passes pick those up, so that they count in the time being measured.
void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before the QApplication is made, since Qt picks its platform plugin there.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    qv2::bench::SyntheticShape shape;
    int rounds = 3;
    qv2::bench::ReadShapeArguments(argc, argv, shape, rounds);

    QTemporaryDir dir;
    CDiscList catalogue = qv2::bench::MakeSyntheticCatalogue(shape);
    // The two added discs are numbered just past the disc count, 2001 and 2002 for 2,000 discs,
    // and are found again by these numbers in the tree.
    const std::string number10k = std::to_string(shape.discs + 1);
    const std::string number100k = std::to_string(shape.discs + 2);
    catalogue.Append(BigFolderDisc(number10k, 10000));
    catalogue.Append(BigFolderDisc(number100k, 100000));
    const std::string path = dir.filePath("big.qvd").toStdString();
    qv2::SaveCatalogueFile(catalogue, path);
    std::printf("catalogue: %zu discs, %zu file records\n", catalogue.size(), catalogue.FileRecordCount());

    std::vector<double> loadTimes, startTimes, select10k, select100k, sort100k;
    int treeItems = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // Reads the file once by itself, dropping the result, to show how much of the start-up
        // below is reading.
        qv2::LoadCatalogueFile(path);
        loadTimes.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        // A new application object in each round makes every start load the catalogue again. It is
        // destroyed at the end of the round, outside the timed stretches.
        CQV2App app;
        if (!app.InitInstance({QString::fromStdString(path)})) return 1;
        Settle();
        startTimes.push_back(timer.nsecsElapsed() / 1e6);
        CLeftView* tree = app.MainFrame()->TreePane();
        treeItems = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it) ++treeItems;

        // The pairs hold pointers because the list's elements are constant copies; the times must
        // reach the vectors outside the loop. The folder of 100,000 comes last, as the row check
        // and the sort below work on the list it leaves.
        for (const auto& [number, times] : {std::pair{number10k, &select10k}, std::pair{number100k, &select100k}}) {
            QTreeWidgetItem* discItem = tree->FindDiscItem(number);
            tree->EnsureFolderItems(discItem);  // as opening the disc does
            QTreeWidgetItem* folder = discItem->child(0);
            // The clock starts after the folder items exist, so only the selection and the filling
            // and painting of the list are timed.
            timer.restart();
            tree->setCurrentItem(folder);
            Settle();
            times->push_back(timer.nsecsElapsed() / 1e6);
        }
        const int rows = app.MainFrame()->FilePane()->model()->rowCount();
        // A different count means the times belong to another list; the run reports it and goes
        // on.
        if (rows != 100000) std::printf("unexpected row count %d\n", rows);
        timer.restart();
        app.MainFrame()->FilePane()->Rows()->SortRows(1, 5, false);
        Settle();
        sort100k.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("tree items: %d\n", treeItems);
    std::printf("start with catalogue until the tree shows: median %.1f ms (rounds:", Median(startTimes));
    for (double t : startTimes) std::printf(" %.1f", t);
    std::printf(")\n  of which reading the file alone: median %.1f ms\n", Median(loadTimes));
    std::printf("select a folder of 10,000 files:  median %.1f ms\n", Median(select10k));
    std::printf("select a folder of 100,000 files: median %.1f ms\n", Median(select100k));
    std::printf("sort 100,000 rows by size:        median %.1f ms\n", Median(sort100k));
    return 0;
}
