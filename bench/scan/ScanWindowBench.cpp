// One walk of the scan window over drive E: of QV2_DRIVES, with its per-file pumping
// and updates, offscreen. Timed as a whole process by run.sh.
#include <QApplication>
#include <QTest>

#include <cstdio>

#include "scan/DialogScan.h"
#include "widgets/IconButton.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    CDialogScan dialog(nullptr, "1");
    dialog.show();
    dialog.OnButtonStartScan();
    std::printf("%d files\n", dialog.Walk().FileCount());
    return 0;
}
