// One running program: a later start hands its catalogue to the running program and
// ends; a socket left by a crashed program is taken over; only real sockets of this
// user are ever removed.
#include <QDialog>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "platform/qt/SingleInstance.h"
#include "tests/ui/UiFixture.h"

namespace {

using qv2::platform::CSingleInstance;
using qv2::test::MakeDisc;
using qv2::test::UiTest;

// A socket file with nobody listening, as a crashed program leaves it.
bool MakeStaleSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    std::memcpy(address.sun_path, name.constData(), std::min<std::size_t>(name.size(), sizeof address.sun_path - 1));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

// HandOff waits for the answer, which the serving side gives from its event loop: the
// hand-off runs on a thread while this one turns the loop.
bool HandOffFromThread(CSingleInstance& client, const QString& path) {
    std::atomic<int> result{-1};
    std::thread thread([&] { result = client.HandOff(path, 3000) ? 1 : 0; });
    (void)QTest::qWaitFor([&] { return result != -1; }, 10000);
    thread.join();
    return result == 1;
}

class HandOff : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        m_socket = m_dir.filePath("qv2.sock");
    }
    QString m_socket;
};

TEST_F(HandOff, StaleSocketIsTakenOverAndServes) {
    ASSERT_TRUE(MakeStaleSocket(m_socket));
    CSingleInstance first(m_socket);
    EXPECT_FALSE(first.HandOff("/x.qvd", 1000)) << "nobody listens on a stale socket";
    ASSERT_TRUE(first.Listen());

    QStringList requested;
    QObject::connect(&first, &CSingleInstance::openRequested, [&](const QString& p) { requested << p; });
    CSingleInstance second(m_socket);
    EXPECT_TRUE(HandOffFromThread(second, "/data/caf\u00e9 discs.qvd"));
    EXPECT_TRUE(HandOffFromThread(second, ""));
    (void)QTest::qWaitFor([&] { return requested.size() == 2; }, 2000);
    EXPECT_EQ(requested, (QStringList{"/data/caf\u00e9 discs.qvd", ""}));

    // A second server on the same socket defers to the first.
    CSingleInstance third(m_socket);
    EXPECT_FALSE(third.Listen());
}

TEST_F(HandOff, WhatIsNoSocketOfOursIsLeftAlone) {
    QFile file(m_socket);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("keep");
    file.close();
    CSingleInstance instance(m_socket);
    EXPECT_FALSE(instance.HandOff("/x.qvd", 1000));
    EXPECT_FALSE(instance.Listen());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "keep");
}

TEST_F(HandOff, GarbageOnTheSocketIsDropped) {
    CSingleInstance first(m_socket);
    ASSERT_TRUE(first.Listen());
    QStringList requested;
    QObject::connect(&first, &CSingleInstance::openRequested, [&](const QString& p) { requested << p; });
    QByteArray tooLong = qv2::platform::HandOffMessage("/a.qvd");
    qToBigEndian<quint32>(qv2::platform::kMaxHandOffPath + 1, tooLong.data() + 8);
    for (const QByteArray& bytes : {QByteArray("GET / HTTP/1.0\r\n\r\n"), tooLong}) {
        QLocalSocket socket;
        socket.connectToServer(m_socket);
        ASSERT_TRUE(socket.waitForConnected(1000));
        socket.write(bytes);
        socket.flush();
        (void)QTest::qWaitFor([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 2000);
        EXPECT_EQ(socket.state(), QLocalSocket::UnconnectedState) << bytes.left(8).constData();
    }
    QApplication::processEvents();
    EXPECT_TRUE(requested.isEmpty());
}

// A running program that is busy answers later: the path waits on the line, and the
// second start must not become a second program.
TEST_F(HandOff, BusyProgramKeepsThePathForLater) {
    CSingleInstance first(m_socket);
    ASSERT_TRUE(first.Listen());
    QStringList requested;
    QObject::connect(&first, &CSingleInstance::openRequested, [&](const QString& p) { requested << p; });
    CSingleInstance second(m_socket);
    EXPECT_TRUE(second.HandOff("/busy.qvd", 300));  // this thread's loop does not run meanwhile
    EXPECT_FALSE(second.Listen());
    (void)QTest::qWaitFor([&] { return !requested.isEmpty(); }, 2000);
    EXPECT_EQ(requested, QStringList{"/busy.qvd"});
}

// The real program as the second start: it hands the catalogue over and ends; the
// running program asks to save its changes, then opens it.
TEST_F(HandOff, SecondProgramHandsItsCatalogueToTheFirst) {
    const QString second = WriteCatalogue("second.qvd", {MakeDisc("9", "Handed", {})});
    Start({StandardCatalogue()});
    Doc()->SetModifiedFlag(true);
    m_messages.Answer({qv2::MsgAnswer::No});

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("XDG_RUNTIME_DIR", m_dir.path());
    qputenv("XDG_RUNTIME_DIR", m_dir.path().toUtf8());
    CSingleInstance channel;  // the path the program computes for this platform
    ASSERT_TRUE(channel.SocketPath().startsWith(m_dir.path()));
    ASSERT_TRUE(channel.Listen());
    m_app->AcceptHandOffs(channel);

    QProcess program;
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(m_dir.path());
    program.start(QV2_PROGRAM_PATH, {"second.qvd"});  // relative: the running program gets it whole
    ASSERT_TRUE(program.waitForStarted(5000));
    (void)QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 15000);
    EXPECT_EQ(program.state(), QProcess::NotRunning);
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().constData();

    (void)QTest::qWaitFor([&] { return Doc()->GetPathName() == second; }, 5000);
    EXPECT_EQ(Doc()->GetPathName(), second);
    EXPECT_EQ(TreeLines(), std::vector<std::string>{"9 Handed"});
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].buttons, qv2::MsgButtons::YesNoCancel);
    qunsetenv("XDG_RUNTIME_DIR");
}

// While a modal window is up the catalogue stays; it opens once the window has closed.
TEST_F(HandOff, HandOffWaitsForAModalWindow) {
    const QString second = WriteCatalogue("second.qvd", {MakeDisc("9", "Handed", {})});
    const QString first = StandardCatalogue();
    Start({first});
    QString pathWhileModal;
    QTimer::singleShot(0, [&] {
        m_app->OnHandOff(second);
        QTest::qWait(400);
        pathWhileModal = Doc()->GetPathName();
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    QDialog dialog(Frame());
    dialog.exec();
    EXPECT_EQ(pathWhileModal, first);
    (void)QTest::qWaitFor([&] { return Doc()->GetPathName() == second; }, 3000);
    EXPECT_EQ(Doc()->GetPathName(), second);
}

}  // namespace
