// Window tests run on the offscreen platform, on a screen as wide as a desktop's, with
// the per-user store in its test place.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (!platform || std::string(platform) == "offscreen") {
        const QString config = QDir::temp().filePath("qv2-ui-tests-screen.json");
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(R"({"screens": [{"name": "wide", "x": 0, "y": 0, "width": 1600, "height": 1000,
                           "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        file.close();
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config.toStdString()).c_str(), 1);
    }
    // No machine drives: every test that needs drives maps folders itself.
    ::setenv("QV2_DRIVES", "", 1);
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    QApplication::setApplicationName("QV2");
    QApplication::setOrganizationName("QV2");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
