// The libcurl transport against a server on 127.0.0.1: lines, limits, timeouts,
// error texts, proxy from the environment.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

#include "platform/sys/CurlHttpGet.h"
#include "tests/cddb/LoopbackHttpServer.h"

namespace {

using qv2::test::LoopbackHttpServer;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

class CurlHttpGetTest : public ::testing::Test {
protected:
    // The environment belongs to the whole process, so it is reset before each test. This also
    // clears an http_proxy left behind when ProxyFromTheEnvironment ends early through an
    // exception and never reaches its own unsetenv.
    void SetUp() override {
        // Whatever proxy the machine has, the loopback server is reached directly.
        ::setenv("no_proxy", "127.0.0.1,localhost", 1);
        ::unsetenv("http_proxy");
        ::unsetenv("HTTP_PROXY");
        ::unsetenv("all_proxy");
        ::unsetenv("ALL_PROXY");
    }
    // The short total timeout keeps the test of the silent server quick. Tests that must outlast
    // 400 ms, such as the endless reply and the cancelled request, start from default options
    // instead.
    static qv2::platform::HttpOptions Short() {
        qv2::platform::HttpOptions options;
        options.connectTimeout = 2000ms;
        options.totalTimeout = 400ms;
        return options;
    }
    static std::string Url(const LoopbackHttpServer& server, const std::string& target = "/x") {
        return "http://" + server.Host() + target;
    }
    // The error text of a request that must fail.
    static std::string ErrorOf(qv2::platform::CCurlHttpGet& http, const std::string& url) {
        try {
            http.GetLines(url);
        } catch (const qv2::HttpError& e) {
            return e.what();
        }
        // Non-fatal, because a fatal assertion cannot be used in a function that returns a value.
        // The caller gets an empty text, so its own check for a phrase fails as well.
        ADD_FAILURE() << "no error for " << url;
        return {};
    }
};

TEST(SplitLinesTest, Table) {
    struct Case {
        std::string body;
        Lines lines;
    };
    // A line end closes a line and does not open another: "a\n" is one line, "\n" is one empty
    // line, and an empty body has none. One CR at the very end of a line is dropped even where no
    // LF follows.
    const std::vector<Case> cases = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\r\nb", {"a", "b"}},  // last line without line end
        {"a\n\nb\n", {"a", "", "b"}},
        {"\n", {""}},
        {"a\r", {"a"}},
        {"a\rb\n", {"a\rb"}},  // a CR inside a line stays
    };
    for (const auto& c : cases) EXPECT_EQ(qv2::platform::CCurlHttpGet::SplitLines(c.body), c.lines) << c.body;
}

TEST_F(CurlHttpGetTest, BodyWithoutContentLengthAndWithoutFinalLineEnd) {
    LoopbackHttpServer server([](const std::string&) { return LoopbackHttpServer::Body("210 OK\r\nblues\r\nrock"); });
    qv2::platform::CCurlHttpGet http(Short());
    EXPECT_EQ(http.GetLines(Url(server, "/~cddb/cddb.cgi?cmd=cddb+lscat")), (Lines{"210 OK", "blues", "rock"}));
    // Exactly one request went out, with the query string unchanged.
    EXPECT_EQ(server.Targets(), Lines{"/~cddb/cddb.cgi?cmd=cddb+lscat"});
}

TEST_F(CurlHttpGetTest, ReplySizeLimit) {
    qv2::platform::HttpOptions options = Short();
    // The limit is inclusive and counts the body alone. Body() puts 45 bytes of status line and
    // header in front, so "/fits" sends 1045 bytes in all and still passes with its body of 1000,
    // while 1001 fails.
    options.maxReplyBytes = 1000;
    LoopbackHttpServer server([](const std::string& target) {
        return LoopbackHttpServer::Body(std::string(target == "/fits" ? 1000 : 1001, 'a'));
    });
    qv2::platform::CCurlHttpGet http(options);
    EXPECT_EQ(http.GetLines(Url(server, "/fits")).at(0).size(), 1000u);
    EXPECT_NE(ErrorOf(http, Url(server, "/over")).find("larger than 1000 bytes"), std::string::npos);
}

// A server that streams without end is cut off at the limit, not read into memory.
TEST_F(CurlHttpGetTest, EndlessReplyStopsAtTheLimit) {
    // No length is announced, so the limit can only be noticed by counting what arrives. The
    // server sends chunks of 65536 bytes: 16 of them make exactly 1048576, and the next one goes
    // over.
    LoopbackHttpServer server([](const std::string&) {
        return LoopbackHttpServer::Reply{LoopbackHttpServer::Mode::Endless, "HTTP/1.0 200 OK\r\n\r\n"};
    });
    qv2::platform::HttpOptions options;  // the real limit, 1 MiB, and the real timeouts
    qv2::platform::CCurlHttpGet http(options);
    EXPECT_NE(ErrorOf(http, Url(server)).find("larger than 1048576 bytes"), std::string::npos);
}

TEST_F(CurlHttpGetTest, AnnouncedOversizeIsRefused) {
    LoopbackHttpServer server([](const std::string&) {
        // Only three bytes of body follow, so counting received bytes could never reach the limit.
        // The error has to come from the announced length.
        return LoopbackHttpServer::Reply{LoopbackHttpServer::Mode::Answer,
                                         "HTTP/1.1 200 OK\r\nContent-Length: 5000000000\r\n\r\nabc"};
    });
    qv2::platform::CCurlHttpGet http(Short());
    EXPECT_NE(ErrorOf(http, Url(server)).find("larger than"), std::string::npos);
}

TEST_F(CurlHttpGetTest, ClosedPortGivesLibcurlsText) {
    qv2::platform::CCurlHttpGet http(Short());
    const std::string text =
        ErrorOf(http, "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + "/x");
    // The first letter is left out so that both "connect" and "Connect" match.
    EXPECT_NE(text.find("onnect"), std::string::npos) << text;  // "Failed to connect to 127.0.0.1 port ..."
}

TEST_F(CurlHttpGetTest, SilentServerTimesOut) {
    LoopbackHttpServer server([](const std::string&) {
        return LoopbackHttpServer::Reply{LoopbackHttpServer::Mode::Silent, ""};
    });
    // The server accepts the connection and then says nothing, so it is the total timeout of 400
    // ms that ends the request, not the connect timeout.
    qv2::platform::CCurlHttpGet http(Short());
    const std::string text = ErrorOf(http, Url(server));
    EXPECT_NE(text.find("imed out"), std::string::npos) << text;  // "Operation timed out after 400 milliseconds ..."
}

// Cancel ends a request that would otherwise wait for the whole timeout.
TEST_F(CurlHttpGetTest, CancelEndsAWaitingRequest) {
    LoopbackHttpServer server([](const std::string&) {
        return LoopbackHttpServer::Reply{LoopbackHttpServer::Mode::Silent, ""};
    });
    // Declared before the client, which is given its address, so the flag is destroyed after the
    // client.
    std::atomic<bool> cancel{false};
    qv2::platform::HttpOptions options;
    options.cancel = &cancel;
    qv2::platform::CCurlHttpGet http(options);
    // Waits until the server has recorded the target, so the flag is raised while the client is
    // waiting for a reply and not before it has connected.
    std::thread canceller([&] {
        while (server.Targets().empty()) std::this_thread::sleep_for(5ms);
        cancel = true;
    });
    const std::string text = ErrorOf(http, Url(server));
    // The thread must be finished before the flag is cleared below, or it could set it again.
    canceller.join();
    EXPECT_EQ(text, qv2::platform::kCancelledText);

    // A flag that stays clear changes nothing.
    LoopbackHttpServer answering([](const std::string&) { return LoopbackHttpServer::Body("200 OK\r\n"); });
    cancel = false;
    EXPECT_EQ(http.GetLines(Url(answering)), Lines{"200 OK"});
}

TEST_F(CurlHttpGetTest, ErrorStatusIsAnError) {
    LoopbackHttpServer server([](const std::string&) {
        // The page has a body that would split into lines, yet the status alone must make GetLines
        // throw instead of returning it.
        return LoopbackHttpServer::Reply{LoopbackHttpServer::Mode::Answer,
                                         "HTTP/1.0 404 Not Found\r\n\r\n<html><title>404</title></html>\n"};
    });
    qv2::platform::CCurlHttpGet http(Short());
    EXPECT_NE(ErrorOf(http, Url(server)).find("404"), std::string::npos);
}

TEST_F(CurlHttpGetTest, RedirectsFollowHttpOnly) {
    // "/moved" points to a relative address on the same server and must be followed. "/to-file"
    // leaves HTTP, and following it would return the lines of a local file where an error is
    // expected.
    LoopbackHttpServer server([](const std::string& target) {
        if (target == "/moved") {
            return LoopbackHttpServer::Reply{LoopbackHttpServer::Mode::Answer,
                                             "HTTP/1.0 302 Found\r\nLocation: /here\r\n\r\n"};
        }
        if (target == "/to-file") {
            return LoopbackHttpServer::Reply{LoopbackHttpServer::Mode::Answer,
                                             "HTTP/1.0 302 Found\r\nLocation: file:///etc/passwd\r\n\r\n"};
        }
        return LoopbackHttpServer::Body("arrived\n");
    });
    qv2::platform::CCurlHttpGet http(Short());
    EXPECT_EQ(http.GetLines(Url(server, "/moved")), Lines{"arrived"});
    EXPECT_FALSE(ErrorOf(http, Url(server, "/to-file")).empty());
}

TEST_F(CurlHttpGetTest, ProxyFromTheEnvironment) {
    LoopbackHttpServer proxy([](const std::string&) { return LoopbackHttpServer::Body("via proxy\n"); });
    // Set before the client is built and before the request, so the variable is in place whenever
    // it is read.
    const std::string address = "http://" + proxy.Host();
    ::setenv("http_proxy", address.c_str(), 1);
    qv2::platform::CCurlHttpGet http(Short());
    // Names under .invalid never resolve, so a reply can only have come through the proxy. The
    // no_proxy list from SetUp covers the loopback names only and does not exempt this host.
    const Lines lines = http.GetLines("http://cddb.invalid/~cddb/cddb.cgi?cmd=cddb+lscat");
    ::unsetenv("http_proxy");
    EXPECT_EQ(lines, Lines{"via proxy"});
    // A proxy is asked for the whole address.
    EXPECT_EQ(proxy.Targets(), Lines{"http://cddb.invalid/~cddb/cddb.cgi?cmd=cddb+lscat"});
}

}  // namespace
