// The presence client over real libcurl against canned replies on 127.0.0.1.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sys/CurlHttpGet.h"
#include "presence/PresenceClient.h"
#include "tests/cddb/LoopbackHttpServer.h"

namespace {

using qv2::test::LoopbackHttpServer;
using namespace std::chrono_literals;

// MD5 of "secret" (RFC 1321 digest, as md5sum prints it).
constexpr const char* kSecretMd5 = "5eb65d433a752f20d1da4eb86c784c8a";

// A request goes from m_client through m_http over real libcurl to m_server, whose handler answers
// from m_login, m_logout or m_update. A test therefore sets the reply string first, calls the
// client, then checks the client's state and the last request target. Member order matters: the
// strings outlive the server that reads them, and m_client comes last because its initialiser uses
// m_http and m_server.
class PresenceClientTest : public ::testing::Test {
protected:
    // libcurl takes proxy settings from the environment, so without this an http_proxy on the
    // build machine would draw the loopback requests away from the test server.
    void SetUp() override { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }

    // The replies the server gives, by request kind ("login", "logout", "update").
    std::string m_login, m_logout, m_update;
    // The handler captures this and reads the strings at each request, so a test can change a
    // reply between two calls. rfind with position 0 is a prefix test: it matches only at the
    // start of the target.
    LoopbackHttpServer m_server{[this](const std::string& target) {
        if (target.rfind("/chat/?todo=login&", 0) == 0) return LoopbackHttpServer::Body(m_login);
        if (target.rfind("/chat/?todo=logout&", 0) == 0) return LoopbackHttpServer::Body(m_logout);
        if (target.rfind("/chat/update.php?", 0) == 0) return LoopbackHttpServer::Body(m_update);
        // A target that matches no prefix gets a 404 instead of a canned body, so a wrongly built
        // path cannot pass for a good one.
        return LoopbackHttpServer::Reply{LoopbackHttpServer::Mode::Answer, "HTTP/1.0 404 Not Found\r\n\r\n"};
    }};
    // The lambda is called on the spot because the options need an assignment before they can
    // serve as an initialiser.
    qv2::platform::CCurlHttpGet m_http{[] {
        qv2::platform::HttpOptions o;
        o.totalTimeout = 2000ms;
        return o;
    }()};
    CPresenceClient m_client{m_http, "http://" + m_server.Host() + "/chat/", [] { return std::string("10.0.0.7"); }};

    // ASSERT_TRUE returns only from this helper: after a failed login the calling test still runs
    // on, which is why tests that index Friends() check its size first.
    void LogIn(const std::string& reply) {
        m_login = reply;
        ASSERT_TRUE(m_client.Login("s1", "anna", "secret"));
    }
};

TEST_F(PresenceClientTest, LoginListsTheFriendsOfflineAndSendsTheDigest) {
    // The first line ends in CR LF and the others in LF, and both must give names without a stray
    // "\r". The middle line has no usr tag and adds no friend.
    LogIn("<usr>bob</usr>\r\nsomething else\n<usr>carl</usr>\n");
    ASSERT_EQ(m_client.Friends().size(), 2u);
    for (const CPresenceUser& user : m_client.Friends()) {
        EXPECT_EQ(user.m_nOnline, 0);
        EXPECT_EQ(user.m_strAddress, "");
        EXPECT_EQ(user.m_strPort, "");
    }
    EXPECT_EQ(m_client.Friends()[0].m_strName, "bob");
    EXPECT_EQ(m_client.Friends()[1].m_strName, "carl");
    EXPECT_EQ(m_client.LoggedIn(), 1);
    // back() is the latest request. The whole target is compared, so the order of the parameters
    // is fixed as well as their values.
    EXPECT_EQ(m_server.Targets().back(),
              std::string("/chat/?todo=login&id=s1&username=anna&password=") + kSecretMd5 + "&ip=10.0.0.7&port=4306");
}

TEST_F(PresenceClientTest, ErrorRepliesFailAndKeepTheirText) {
    // The error stands between two names to show that reading stops there: bob is already listed,
    // carl never is, hence one friend below.
    m_login = "<usr>bob</usr>\n<error>Wrong password.</error>\n<usr>carl</usr>\n";
    EXPECT_FALSE(m_client.Login("s1", "anna", "bad"));
    EXPECT_EQ(m_client.LastError(), "Wrong password.");
    EXPECT_EQ(m_client.LoggedIn(), 0);
    ASSERT_EQ(m_client.Friends().size(), 1u);  // what came before the error stays

    m_update = "<error>Unknown user.</error>\n";
    // No login has succeeded at this point, yet Update still sends its request and fails through
    // the reply. Its text must replace the "Wrong password." left by the login.
    EXPECT_FALSE(m_client.Update("anna", "secret"));
    EXPECT_EQ(m_client.LastError(), "Unknown user.");
}

TEST_F(PresenceClientTest, UpdateSetsStateAddressAndPortOfKnownFriendsOnly) {
    LogIn("<usr>bob</usr>\n<usr>carl</usr>\n<usr>dora</usr>\n");
    m_update =
        "<usr>bob</usr><status>on</status><ip>10.0.0.8</ip><port>4306</port>\n"
        "<usr>eve</usr><status>on</status><ip>6.6.6.6</ip><port>1</port>\n"       // no friend
        "<usr>carl</usr><status>away</status><ip>10.0.0.9</ip><port>5000</port>\n"  // unknown status
        "<usr>dora</usr><status>on</status>\n";                                     // no address
    ASSERT_TRUE(m_client.Update("anna", "secret"));
    // f must refer to the client's own list, not a copy: it is read again after the second Update
    // below and has to show the new values.
    const auto& f = m_client.Friends();
    ASSERT_EQ(f.size(), 3u);
    EXPECT_EQ(f[0].m_nOnline, 1);
    EXPECT_EQ(f[0].m_strAddress, "10.0.0.8");
    EXPECT_EQ(f[0].m_strPort, "4306");
    EXPECT_EQ(f[1].m_nOnline, 0);  // left as it was
    EXPECT_EQ(f[1].m_strAddress, "10.0.0.9");
    EXPECT_EQ(f[1].m_strPort, "5000");
    EXPECT_EQ(f[2].m_nOnline, 1);
    EXPECT_EQ(f[2].m_strAddress, "");
    // The plain password, as the service expects it, and the friends in list order.
    EXPECT_EQ(m_server.Targets().back(),
              "/chat/update.php?username=anna&password=secret&ip=10.0.0.7&port=4306&friend1=bob&friend2=carl&friend3=dora");

    m_update = "<usr>bob</usr><status>off</status>\n";
    ASSERT_TRUE(m_client.Update("anna", "secret"));
    EXPECT_EQ(f[0].m_nOnline, 0);
    EXPECT_EQ(f[0].m_strAddress, "");
}

TEST_F(PresenceClientTest, LogoutReadsOnlyTheFirstLine) {
    LogIn("<usr>bob</usr>\n");
    // The first line alone decides: it holds no error, so the logout succeeds although the second
    // line does.
    m_logout = "<ok>logged out</ok>\n<error>ignored</error>\n";
    ASSERT_TRUE(m_client.Logout("s1", "anna", "secret"));
    EXPECT_EQ(m_client.LoggedIn(), 0);
    EXPECT_TRUE(m_client.Friends().empty());
    EXPECT_EQ(m_server.Targets().back(), std::string("/chat/?todo=logout&id=s1&username=anna&password=") + kSecretMd5);

    // The logout above emptied the list, so a new login is needed before the refusal can be
    // tested. A refused logout must leave both the login and bob in place.
    LogIn("<usr>bob</usr>\n");
    m_logout = "<error>Wrong password.</error>\n";
    EXPECT_FALSE(m_client.Logout("s1", "anna", "secret"));
    EXPECT_EQ(m_client.LoggedIn(), 1);
    EXPECT_EQ(m_client.Friends().size(), 1u);
}

// A name with "&" or "=" must stay one value of the request.
TEST_F(PresenceClientTest, ValuesAreSentEncoded) {
    // The reply carries the name unencoded and it is kept that way. Encoding happens on sending,
    // so this friend goes out as friend1=b%26b%3D1, and the space in "id 1" as %20, not "+".
    m_login = "<usr>b&b=1</usr>\n";
    ASSERT_TRUE(m_client.Login("id 1", "anna&admin=1", "secret"));
    EXPECT_EQ(m_server.Targets().back(), std::string("/chat/?todo=login&id=id%201&username=anna%26admin%3D1&password=") +
                                             kSecretMd5 + "&ip=10.0.0.7&port=4306");
    // An empty body holds no error tag and so counts as success.
    m_update = "";
    ASSERT_TRUE(m_client.Update("anna&admin=1", "p&w"));
    EXPECT_EQ(m_server.Targets().back(),
              "/chat/update.php?username=anna%26admin%3D1&password=p%26w&ip=10.0.0.7&port=4306&friend1=b%26b%3D1");
}

TEST_F(PresenceClientTest, TransportFailuresReachTheCaller) {
    // This second client shares m_http but points at a port where nobody listens, so the
    // connection itself fails. That arrives as an exception, whereas an error reply makes Login
    // return false; callers have to handle both.
    CPresenceClient client(m_http, "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/chat/",
                           [] { return std::string(); });
    EXPECT_THROW(client.Login("s", "anna", "secret"), qv2::HttpError);
    EXPECT_EQ(client.LoggedIn(), 0);
}

// The value lies between the first opening tag and its closing tag. A missing tag, a missing end
// and a reversed pair all give "", the same as an empty value, so a caller cannot tell absent from
// empty.
TEST(PresenceRules, TagValue) {
    struct Case {
        const char* line;
        const char* tag;
        const char* value;
    };
    for (const Case& c : {Case{"<usr>bob</usr><ip>1.2.3.4</ip>", "ip", "1.2.3.4"},
                          Case{"x<usr></usr>", "usr", ""},
                          Case{"<usr>bob", "usr", ""},
                          Case{"</usr>bob<usr>", "usr", ""},
                          Case{"<usr>a</usr><usr>b</usr>", "usr", "a"},
                          Case{"<status>on</status>", "usr", ""}}) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CPresenceClient::TagValue(c.line, c.tag), c.value);
    }
}

// The digest is 32 lower-case hex digits, and empty input has a digest too.
TEST(PresenceRules, Md5OfKnownTexts) {
    EXPECT_EQ(CPresenceClient::Md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(CPresenceClient::Md5Hex("secret"), kSecretMd5);
    EXPECT_EQ(CPresenceClient::Md5Hex("The quick brown fox jumps over the lazy dog"),
              "9e107d9d372bb6826bd81d3542a419d6");
}

TEST(PresenceRules, ServiceBase) {
    for (const char* good : {"http://chat.example.org/chat/", "https://10.0.0.1:8080/qv2/chat/"}) {
        EXPECT_TRUE(CPresenceClient::IsServiceBase(good)) << good;
    }
    for (const char* bad : {"ftp://host/chat/", "http://host/chat", "http:///chat/", "http://user@host/chat/",
                            "http://host/chat/?x=1", "file:///chat/", "http://ho st/chat/"}) {
        EXPECT_FALSE(CPresenceClient::IsServiceBase(bad)) << bad;
    }
}

}  // namespace
