// Window tests run on the offscreen platform, on a screen as wide as a desktop's, with
// the per-user store in its test place inside a home of their own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    // A screen file of this run only: runs side by side must not read each other's
    // half-written file. The platform reads it when the application starts.
    QTemporaryFile screen(QDir::temp().filePath("qv2-ui-tests-screen-XXXXXX.json"));
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if ((!platform || std::string(platform) == "offscreen") && screen.open()) {
        screen.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000,
                         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screen.flush();
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + screen.fileName().toStdString()).c_str(), 1);
    }
    // No machine drives: every test that needs drives maps folders itself.
    ::setenv("QV2_DRIVES", "", 1);
    // The per-user store in the test place of a home of this run only, so test
    // programs running side by side never see each other's recent files or settings.
    QTemporaryDir home(QDir::temp().filePath("qv2-ui-tests-home-XXXXXX"));
    if (home.isValid()) ::setenv("HOME", home.path().toStdString().c_str(), 1);
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    QApplication::setApplicationName("QV2");
    QApplication::setOrganizationName("QV2");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
