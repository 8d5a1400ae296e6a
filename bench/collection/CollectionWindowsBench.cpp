// Times two collection windows from the command to the painted list:
//   - the gap report on 10,000 discs numbered 2, 4, ..., 20,000 (10,000 gaps);
//   - the list of lent discs on 2,000 discs x 500 files, every disc lent.
// Usage: qv2_bench_collection_windows [--rounds R]
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QElapsedTimer>
#include <QStandardPaths>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "SyntheticCatalogue.h"
#include "collection/DialogGaps.h"
#include "collection/DialogNotAvailable.h"
#include "collection/Gaps.h"
#include "shell/QV2Doc.h"
#include "widgets/SortableList.h"

namespace {

// Takes a copy because it sorts. The list must not be empty; with an even count it returns the
// upper of the two middle values, such as the third smallest of four.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Handling an event can post new ones, such as a layout that asks for a repaint, so the queue is
// run several times before the clock is read.
void Settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

CDiscList EvenNumbers(int discs) {
    CDiscList list;
    list.reserve(static_cast<std::size_t>(discs));
    for (int i = 1; i <= discs; ++i) {
        auto disc = std::make_shared<CQVDisc>();
        disc->m_strNumber = std::to_string(2 * i);
        disc->m_strName = "Disc " + disc->m_strNumber;
        disc->m_strLocation = "home";
        list.Append(disc);
    }
    return list;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, whose constructor picks the platform.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    // Sends the standard paths to Qt's test locations, away from the user's own files.
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    int rounds = 5;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::atoi(argv[i + 1]);

    const CDiscList numbered = EvenNumbers(10000);
    std::vector<double> gapModel, gapWindow;
    int gapRows = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const qv2::gaps::CGapReport report = qv2::gaps::FindGaps(numbered);
        // The timer runs on after this reading, so the window's time below includes finding the
        // gaps: 4 ms here and 30 ms there mean 26 ms for the dialog.
        gapModel.push_back(timer.nsecsElapsed() / 1e6);
        CDialogGaps dialog(report);
        dialog.show();
        Settle();
        gapWindow.push_back(timer.nsecsElapsed() / 1e6);
        // Read after the clock, so counting rows isn't timed; nor is destroying the dialog, which
        // happens at the end of the round.
        gapRows = dialog.List()->topLevelItemCount();
    }

    CQV2Doc document;
    document.m_pDiscs = std::make_unique<CDiscList>(qv2::bench::MakeSyntheticCatalogue({}));
    int borrower = 0;
    for (const auto& disc : *document.m_pDiscs) {
        // Spreads the discs over 40 borrowers: the first gets "Borrower 1", the fortieth "Borrower
        // 0", then the names repeat, which makes 50 discs for each of them at 2,000 discs.
        disc->m_strLocation = "Borrower " + std::to_string(++borrower % 40);
        disc->m_strLendDate = "March 05 2003";
    }
    std::vector<double> lentWindow;
    int lentRows = 0;
    for (int round = 0; round < rounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        // The document is filled once before the rounds, so each round times only building,
        // showing and painting the dialog.
        CDialogNotAvailable dialog(&document, "");
        dialog.show();
        Settle();
        lentWindow.push_back(timer.nsecsElapsed() / 1e6);
        lentRows = dialog.List()->topLevelItemCount();
    }

    std::printf("gap report, 10,000 discs up to 20,000: %d rows\n", gapRows);
    std::printf("  the gaps alone:          median %.2f ms\n", Median(gapModel));
    std::printf("  until the list is shown: median %.2f ms\n", Median(gapWindow));
    std::printf("lent discs, %zu discs with %zu file records, all lent: %d rows\n", document.m_pDiscs->size(),
                document.m_pDiscs->FileRecordCount(), lentRows);
    std::printf("  until the list is shown: median %.2f ms\n", Median(lentWindow));
    return 0;
}
