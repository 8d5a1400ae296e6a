// The chat window end to end on 127.0.0.1: the presence service started by the test,
// the window (anna) driven through its widgets, and a second endpoint (bob) made of
// the model and network classes underneath; hostile peers against the window's server.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTreeWidget>

#include <cstdlib>
#include <memory>

#include "platform/sys/CurlHttpGet.h"
#include "presence/ChatLink.h"
#include "presence/ChatServer.h"
#include "presence/DialogServer.h"
#include "presence/PresenceClient.h"
#include "presence/ServerThread.h"
#include "shell/CommandIds.h"
#include "tests/ui/UiFixture.h"

namespace qv2::test {
namespace {

using namespace std::chrono_literals;

// The presence service of tools/, on a free port of 127.0.0.1.
class PresenceService {
public:
    // Port 0 lets the system choose, so the service has to say which port it got: its first output
    // line is read and everything after the first space becomes the base address. If the start or
    // the line fails to come in time, m_base stays empty.
    explicit PresenceService(const QString& usersFile) {
        // Standard output brings the address line and standard error the log; merged, log lines
        // could be taken for the address.
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.start("python3", {QV2_PRESENCE_SERVICE, "--port", "0", "--users", usersFile});
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(10000))
            m_base = QString::fromUtf8(m_process.readLine()).trimmed().section(' ', 1);
    }
    // The wait matters, because a QProcess should not be destroyed while its program is still
    // running.
    ~PresenceService() {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // "http://127.0.0.1:PORT/chat/", or empty when it did not start.
    const QString& Base() const { return m_base; }
    // What the service has logged so far.
    QByteArray Log() { return m_log += m_process.readAllStandardError(); }

private:
    QProcess m_process;
    QString m_base;
    // Reading standard error takes the bytes out of the process object, so they are gathered here
    // for later calls.
    QByteArray m_log;
};

// Anna is the window together with m_annaServer; bob is m_bob together with m_bobServer. Members
// are destroyed in reverse order, so m_bob goes before the m_http it was given.
class ChatWindow : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        // Port 0 gives each server any free port, so its number can be asked only after this call.
        ASSERT_TRUE(m_annaServer.Listen(0, QHostAddress::LocalHost));
        ASSERT_TRUE(m_bobServer.Listen(0, QHostAddress::LocalHost));
        Store().setValue("Presence/Address", "127.0.0.1");
    }
    void TearDown() override {
        // The window was given pointers to m_annaServer and m_http, so it has to go before the
        // fixture's members. It is null in a test that opens none itself, and deleting null does
        // nothing.
        delete m_window;
        UiTest::TearDown();
    }
    static QSettings Store() { return QSettings(QSettings::NativeFormat, QSettings::UserScope, "QV2", "QV2"); }

    void StartService() {
        // A line holds name, password and friends. The & and = in bob's password have a meaning of
        // their own in a query string, so his login works only if they are escaped on the way.
        const QString users = WriteBytes("users.txt", "anna:secret:bob\nbob:b&b=1:anna,carl\ncarl:c:bob\ndora:d0ra:anna\n");
        m_service = std::make_unique<PresenceService>(users);
        ASSERT_FALSE(m_service->Base().isEmpty()) << "the presence service did not start (python3 missing?)";
        Store().setValue("Presence/Service", m_service->Base());
    }
    // A test that needs the service calls StartService first, since the window shows the address
    // from the settings as soon as it is open.
    void OpenWindow() {
        Store().sync();
        m_window = new CDialogServer(nullptr, &m_annaServer, &m_http);
        // The fixture deletes the window itself in TearDown; if closing deleted it too, that would
        // be a second delete.
        m_window->setAttribute(Qt::WA_DeleteOnClose, false);
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window));
    }
    // Tests check the outcome right after this returns, so the login has to be finished within the
    // click.
    void LogInAnna(const QString& password) {
        m_window->UserNameEdit()->setText("anna");
        m_window->PasswordEdit()->setText(password);
        QTest::mouseClick(m_window->LoginButton(), Qt::LeftButton);
    }
    // Bob: a presence client and a chat server of his own.
    void LogInBob() {
        m_bob = std::make_unique<CPresenceClient>(m_http, m_service->Base().toStdString(), [] { return "127.0.0.1"; });
        // Set before the login, so that friends are told the port on which m_bobServer really
        // listens.
        m_bob->SetPort(std::to_string(m_bobServer.Port()));
        ASSERT_TRUE(m_bob->Login("bob-session", "bob", "b&b=1"));
        ASSERT_TRUE(m_bob->Update("bob", "b&b=1"));
        // The check reads m_bob through `this` at every greeting, so it follows the latest Update
        // and also the new client that a second LogInBob puts in place.
        m_bobServer.AddPeerCheck(&m_bobServer, [this](const chat::Greeting& g, const std::string& address) {
            return chat::IsKnownPeer(m_bob->Friends(), g, address);
        });
    }
    std::vector<std::string> FriendRows() const {
        std::vector<std::string> rows;
        QTreeWidget* list = m_window->FriendList();
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            // A row reads name|state|address:port; for an offline friend the last part is empty,
            // as in "bob|offline|".
            rows.push_back((item->text(0) + "|" + item->text(1) + "|" + item->text(2)).toStdString());
        }
        return rows;
    }
    QString BobAt() const { return "127.0.0.1:" + QString::number(m_bobServer.Port()); }
    QString AnnaPort() const { return QString::number(m_annaServer.Port()); }
    // Searches all notes shown so far, so a note from an earlier step matches as well.
    bool HasNote(const QString& part) const {
        for (const QString& note : m_window->Notes())
            if (note.contains(part)) return true;
        return false;
    }
    // The text goes to the friend currently selected, so a test selects or adds one first.
    void Send(const QString& text) {
        m_window->MessageEdit()->setText(text);
        QTest::keyClick(m_window->MessageEdit(), Qt::Key_Return);
    }

    // The limit of 5 seconds for a whole request turns a service that hangs into a failed test
    // instead of a stalled one.
    platform::CCurlHttpGet m_http{[] {
        platform::HttpOptions o;
        o.totalTimeout = 5000ms;
        return o;
    }()};
    CChatServer m_annaServer;
    CChatServer m_bobServer;
    std::unique_ptr<PresenceService> m_service;
    std::unique_ptr<CPresenceClient> m_bob;
    CDialogServer* m_window = nullptr;
};

TEST_F(ChatWindow, FriendsSeeEachOtherOnlineAndTalk) {
    StartService();
    OpenWindow();
    EXPECT_EQ(m_window->ServiceLabel()->text(), "Service: " + m_service->Base());

    LogInAnna("wrong");
    EXPECT_FALSE(m_window->IsLoggedIn());
    EXPECT_TRUE(HasNote("The presence service refused the login: Wrong password."));
    EXPECT_EQ(m_window->PasswordEdit()->text(), "wrong");  // left to be corrected

    LogInAnna("secret");
    ASSERT_TRUE(m_window->IsLoggedIn());
    EXPECT_TRUE(m_window->PasswordEdit()->text().isEmpty());  // kept out of sight
    EXPECT_FALSE(m_window->LoginButton()->isEnabled());
    EXPECT_EQ(FriendRows(), (std::vector<std::string>{"bob|offline|"}));

    LogInBob();
    // Friends come in the order of bob's line in the users file: anna, then carl.
    ASSERT_EQ(m_bob->Friends().size(), 2u);
    EXPECT_EQ(m_bob->Friends()[0].m_strName, "anna");
    EXPECT_EQ(m_bob->Friends()[0].m_nOnline, 1);
    EXPECT_EQ(m_bob->Friends()[0].m_strAddress, "127.0.0.1");
    EXPECT_EQ(m_bob->Friends()[0].m_strPort, AnnaPort().toStdString());
    EXPECT_EQ(m_bob->Friends()[1].m_nOnline, 0);  // carl is not logged in

    // Bob logged in after anna's list was fetched, so her row changes only once the list is
    // fetched again.
    QTest::mouseClick(m_window->RefreshButton(), Qt::LeftButton);
    EXPECT_EQ(FriendRows(), (std::vector<std::string>{"bob|online|" + BobAt().toStdString()}));

    // The timed update sees bob leave and come back without a click.
    m_window->UpdateTimer().setInterval(50);
    ASSERT_TRUE(m_bob->Logout("bob-session", "bob", "b&b=1"));
    QTRY_COMPARE_WITH_TIMEOUT(FriendRows(), (std::vector<std::string>{"bob|offline|"}), 5000);
    LogInBob();
    QTRY_COMPARE_WITH_TIMEOUT(FriendRows(), (std::vector<std::string>{"bob|online|" + BobAt().toStdString()}), 5000);
    // The short interval has done its work; updates every 50 ms would otherwise go on through the
    // rest of the test.
    m_window->UpdateTimer().setInterval(CDialogServer::kUpdateIntervalMs);

    // Dora lists anna, but anna does not list dora: dora learns nothing of her.
    CPresenceClient dora(m_http, m_service->Base().toStdString(), [] { return "127.0.0.1"; });
    ASSERT_TRUE(dora.Login("dora-session", "dora", "d0ra"));
    ASSERT_TRUE(dora.Update("dora", "d0ra"));
    ASSERT_EQ(dora.Friends().size(), 1u);
    // The answer is the same as for a friend who is offline, with no address, so dora cannot tell
    // the two cases apart.
    EXPECT_EQ(dora.Friends()[0].m_nOnline, 0);
    EXPECT_EQ(dora.Friends()[0].m_strAddress, "");

    // Anna to bob, through the window.
    QSignalSpy bobGot(&m_bobServer, &CChatServer::messageReceived);
    m_window->SelectFriend("bob");
    Send("Hello bob, caf\u00e9?");
    // The wait keeps the event loop running. Both ends of the connection live in this process, and
    // a plain blocking wait would give them no chance to exchange anything.
    QTRY_COMPARE_WITH_TIMEOUT(bobGot.size(), 1, 5000);
    EXPECT_EQ(bobGot[0][0].toString(), "anna");
    EXPECT_EQ(bobGot[0][1].toString(), "Hello bob, caf\u00e9?");
    EXPECT_TRUE(m_window->MessageEdit()->text().isEmpty());

    // Bob to anna, through a link of his own.
    CChatLink toAnna("bob", QString::number(m_bobServer.Port()), "127.0.0.1", m_annaServer.Port());
    toAnna.Send("Hi anna");
    // The conversation holds both directions: the line anna sent and bob's answer make two.
    QTRY_COMPARE_WITH_TIMEOUT(m_window->Conversation("bob").size(), 2, 5000);
    EXPECT_TRUE(m_window->Conversation("bob")[0].endsWith("me: Hello bob, caf\u00e9?"));
    EXPECT_TRUE(m_window->Conversation("bob")[1].endsWith("bob: Hi anna"));

    // After logging out, bob sees anna offline and cannot reach her any more.
    QTest::mouseClick(m_window->LogoutButton(), Qt::LeftButton);
    EXPECT_FALSE(m_window->IsLoggedIn());
    EXPECT_TRUE(FriendRows().empty());
    // Bob's list is only as fresh as his last Update, so he has to ask again before he can see
    // anna offline.
    ASSERT_TRUE(m_bob->Update("bob", "b&b=1"));
    EXPECT_EQ(m_bob->Friends()[0].m_nOnline, 0);
    CChatLink again("bob", QString::number(m_bobServer.Port()), "127.0.0.1", m_annaServer.Port());
    QSignalSpy againFailed(&again, &CChatLink::failed);
    again.Send("still there?");
    QTRY_COMPARE_WITH_TIMEOUT(againFailed.size(), 1, 5000);
    // The failure hands back the text that was not delivered, so the sender still has it.
    EXPECT_EQ(againFailed[0][1].toStringList(), QStringList{"still there?"});
    EXPECT_TRUE(HasNote("no friend who is online at this address and port"));
    // Still two lines: a message from a refused peer must not reach the conversation.
    EXPECT_EQ(m_window->Conversation("bob").size(), 2);

    // The service logged the requests, but no password and no digest of one.
    const QByteArray log = m_service->Log();
    // Proves that the log has content; on an empty one the search for passwords below would pass
    // without testing anything.
    EXPECT_TRUE(log.contains("GET /chat/update.php"));
    // "b%26b" is "b&b" with the ampersand percent-encoded, the form it would take in a logged
    // request line.
    for (const char* secret : {"secret", "b&b", "b%26b", "d0ra", "5eb65d433a752f20d1da4eb86c784c8a"})
        EXPECT_FALSE(log.contains(secret)) << secret;
}

TEST_F(ChatWindow, WithoutAServiceFriendsAreAddedByAddress) {
    OpenWindow();
    EXPECT_TRUE(m_window->ServiceLabel()->text().startsWith("No presence service is set"));
    EXPECT_TRUE(m_window->ServiceLabel()->text().contains("[Presence] Service"));
    EXPECT_FALSE(m_window->LoginButton()->isEnabled());

    struct Case {
        const char* name;
        const char* address;
        const char* port;
        const char* note;
    };
    // Each row is wrong in one field: no name, a host name in place of an IPv4 address, a port
    // above 65535.
    for (const Case& c : {Case{"", "127.0.0.1", "1", "Please, enter the friend's name."},
                          Case{"bob", "localhost", "1", "Please, enter the friend's IPv4 address"},
                          Case{"bob", "127.0.0.1", "70000", "Please, enter the port of the friend's chat server"}}) {
        SCOPED_TRACE(c.note);
        m_window->AddNameEdit()->setText(c.name);
        m_window->AddAddressEdit()->setText(c.address);
        m_window->AddPortEdit()->setText(c.port);
        QTest::mouseClick(m_window->AddButton(), Qt::LeftButton);
        EXPECT_TRUE(HasNote(c.note));
        EXPECT_TRUE(FriendRows().empty());
    }
    m_window->AddNameEdit()->setText("bob");
    m_window->AddAddressEdit()->setText("127.0.0.1");
    m_window->AddPortEdit()->setText(QString::number(m_bobServer.Port()));
    QTest::mouseClick(m_window->AddButton(), Qt::LeftButton);
    EXPECT_EQ(FriendRows(), (std::vector<std::string>{"bob|by address|" + BobAt().toStdString()}));
    // Adding a friend also selects it, so the Send calls below need no SelectFriend.
    EXPECT_EQ(m_window->CurrentFriend(), "bob");

    // Without a user name there is no one to send as.
    m_window->UserNameEdit()->clear();
    Send("hello");
    EXPECT_TRUE(HasNote("Please, enter your user name first"));

    // Bob knows anna by address too: the message goes through.
    CPresenceUser anna;
    anna.m_strName = "anna";
    anna.m_nOnline = 1;
    anna.m_strAddress = "127.0.0.1";
    anna.m_strPort = AnnaPort().toStdString();
    // Bob has no presence client in this test, so his friend list is this single entry, marked
    // online because an offline friend is refused. The lambda holds a copy of it.
    m_bobServer.AddPeerCheck(&m_bobServer, [anna](const chat::Greeting& g, const std::string& address) {
        return chat::IsKnownPeer({anna}, g, address);
    });
    QSignalSpy bobGot(&m_bobServer, &CChatServer::messageReceived);
    m_window->UserNameEdit()->setText("anna");
    Send("hello");
    QTRY_COMPARE_WITH_TIMEOUT(bobGot.size(), 1, 5000);
    EXPECT_EQ(bobGot[0][1].toString(), "hello");
    // One character over the limit, at one byte each. The limit counts bytes, so accented text
    // reaches it with fewer characters.
    Send(QString(4097, 'x'));
    EXPECT_TRUE(HasNote("A message is one line of text of at most 4096 bytes."));
}

// A peer that misbehaves is dropped with a note; the window goes on working.
TEST_F(ChatWindow, HostilePeersAreDroppedWithANote) {
    OpenWindow();
    m_window->AddNameEdit()->setText("bob");
    m_window->AddAddressEdit()->setText("127.0.0.1");
    m_window->AddPortEdit()->setText(QString::number(m_bobServer.Port()));
    QTest::mouseClick(m_window->AddButton(), Qt::LeftButton);
    // The port has to be the one under which bob was added above; with any other he would be
    // refused as a stranger before a case gets to its real fault.
    const QByteArray bobGreeting = "QV2CHAT 1 " + QByteArray::number(m_bobServer.Port()) + " bob\n";

    struct Case {
        const char* what;
        QByteArray bytes;
        bool closeEarly;
        const char* note;
        QByteArray answer;  // what the server says before closing
    };
    // The binary case states its length of 6 because its first byte is null and the array would
    // otherwise come out empty.
    const Case cases[] = {
        {"oversized line", QByteArray(100'000, 'x'), false, "longer than 4096 bytes", ""},
        {"binary bytes", QByteArray("\x00\x01\x02\xfe\xff\n", 6), false, "no chat text", ""},
        {"no greeting", "hello there\n", false, "did not greet as a chat program does", ""},
        {"a stranger", "QV2CHAT 1 4306 eve\n", false, "no friend who is online", "NO\n"},
        {"bob on another port", "QV2CHAT 1 1 bob\n", false, "no friend who is online", "NO\n"},
        {"early close", bobGreeting + "complete\nhalf a mess", true, "in the middle of a message", "OK\n"},
        {"flood", bobGreeting + QByteArray("spam\n").repeated(100), false, "too many messages too fast", "OK\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTcpSocket peer;
        peer.connectToHost(QHostAddress::LocalHost, m_annaServer.Port());
        ASSERT_TRUE(peer.waitForConnected(5000));
        peer.write(c.bytes);
        peer.flush();
        if (c.closeEarly) {
            // Bytes to read mean that the server has answered the greeting. Hanging up sooner
            // could cut the greeting instead of the message.
            QTRY_VERIFY_WITH_TIMEOUT(peer.bytesAvailable() > 0, 5000);
            peer.disconnectFromHost();
        }
        QTRY_VERIFY_WITH_TIMEOUT(HasNote(c.note), 5000);
        // In the early close case the test itself hangs up, so only the other cases can show that
        // the server ends the connection.
        if (!c.closeEarly) {
            QTRY_VERIFY_WITH_TIMEOUT(peer.state() == QAbstractSocket::UnconnectedState, 5000);
            // Peers that fail before a valid greeting get no answer at all; a valid greeting gets
            // NO or OK, even if the connection is dropped later.
            EXPECT_EQ(peer.readAll().left(3), c.answer);
        }
    }
    // What bob sent in full before the cut arrived; the rest did not.
    const QStringList talk = m_window->Conversation("bob");
    ASSERT_FALSE(talk.isEmpty());
    // The early close case comes before the flood, so its complete line is the first in the
    // conversation.
    EXPECT_TRUE(talk[0].endsWith("bob: complete"));
    EXPECT_FALSE(talk.join('\n').contains("half a mess"));

    // The server still serves a well-behaved friend.
    QSignalSpy received(&m_annaServer, &CChatServer::messageReceived);
    // Bob's last connection was cut for flooding, yet a new one is served at once: dropping a peer
    // does not shut it out.
    CChatLink link("bob", QString::number(m_bobServer.Port()), "127.0.0.1", m_annaServer.Port());
    link.Send("still friends");
    QTRY_COMPARE_WITH_TIMEOUT(received.size(), 1, 5000);
}

// Command 32825 from the Options menu: a new owner and window each time, owned by the
// main window; earlier windows stay open.
TEST_F(ChatWindow, TheCommandOpensANewWindowEachTime) {
    Store().setValue("Chat/Port", "0");  // any free port
    // Written out before the program starts, so that it finds port 0 in the settings.
    Store().sync();
    Start();
    QMenu* options = nullptr;
    for (QAction* action : Frame()->menuBar()->actions())
        if (action->text() == "&Options") options = action->menu();
    ASSERT_NE(options, nullptr);
    ASSERT_FALSE(options->actions().isEmpty());
    QAction* last = options->actions().back();
    EXPECT_EQ(last->text(), "Chat With Friends");
    EXPECT_EQ(last, Frame()->MenuAction(cmd::kChat));

    last->trigger();
    CServerThread* first = Tree()->ServerThread();
    ASSERT_NE(first, nullptr);
    // A QPointer turns null when its object is destroyed, which lets the test watch windows that
    // it does not own.
    QPointer<CDialogServer> one = first->ChatWindow();
    ASSERT_TRUE(one);
    Frame()->MenuAction(cmd::kChat)->trigger();
    // The tree hands out the owner made last, so the first had to be fetched before the second
    // trigger.
    CServerThread* second = Tree()->ServerThread();
    ASSERT_NE(second, first);
    QPointer<CDialogServer> two = second->ChatWindow();
    ASSERT_TRUE(two);
    EXPECT_NE(one, two);
    // A parent alone would make it a child inside the main window; isWindow shows that it stands
    // on its own, and not being modal leaves the main window usable.
    for (CDialogServer* window : {one.data(), two.data()}) {
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isModal());
        EXPECT_EQ(window->parentWidget(), Frame());
        EXPECT_TRUE(window->isWindow());
    }
    // They share the program's one server.
    EXPECT_TRUE(CChatServer::Program().IsListening());
    // With port 0 in the settings the system picks the number, so the test can expect no
    // particular one.
    EXPECT_NE(CChatServer::Program().Port(), 0);

    // Closing a window ends it and its owner; the other stays.
    QPointer<CServerThread> firstOwner = first;
    one->close();
    // The window and its owner may be deleted only when the event loop runs again, so both checks
    // wait.
    QTRY_VERIFY(!one);
    QTRY_VERIFY(!firstOwner);
    ASSERT_TRUE(two && two->isVisible());
    // Escape ends a window too.
    QTest::keyClick(two, Qt::Key_Escape);
    QTRY_VERIFY(!two);
}

}  // namespace
}  // namespace qv2::test
