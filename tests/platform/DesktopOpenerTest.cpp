// The desktop's opener is judged by its exit status, so that "nothing can open this"
// reaches the user instead of passing for success.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qt/Desktop.h"

namespace {

class DesktopOpener : public ::testing::Test {
protected:
    // A stand-in opener: a shell script that records its arguments and then does `body`.
    QString Opener(const char* name, const QString& body) {
        const QString path = m_dir.filePath(name);
        QFile script(path);
        EXPECT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(("#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" + m_dir.filePath("args") + "'\n" + body + "\n").toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    QStringList Arguments() const {
        QFile args(m_dir.filePath("args"));
        if (!args.open(QIODevice::ReadOnly)) return {};
        return QString::fromUtf8(args.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir m_dir;
};

TEST_F(DesktopOpener, ItsExitStatusSaysWhetherTheTargetWasOpened) {
    const struct {
        const char* name;
        const char* body;
        bool opened;
    } cases[] = {
        {"hands-on", "exit 0", true},
        {"no-method", "exit 3", false},  // xdg-open: no program for this type
        {"failed", "exit 4", false},
        {"viewer", "sleep 1", true},  // the viewer itself runs in the opener's place
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qv2::desktop::RunOpener(Opener(c.name, c.body), "/tmp/a.pdf", 300), c.opened);
    }
    EXPECT_FALSE(qv2::desktop::RunOpener(m_dir.filePath("missing"), "/tmp/a.pdf", 300));
    QTest::qWait(1500);  // the viewer ends and its process object goes
}

TEST_F(DesktopOpener, TheTargetIsOneArgumentNeverAShellLine) {
    const QString target = "/tmp/My Disc; rm -rf $(echo x) `id`.txt";
    ASSERT_TRUE(qv2::desktop::RunOpener(Opener("echo", "exit 0"), target, 2000));
    EXPECT_EQ(Arguments(), (QStringList{"1", target}));
}

}  // namespace
