// The whole lookup over real HTTP: the client, libcurl and a canned CDDB server on
// 127.0.0.1; then qv2-cli discid and cddb on a generated image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "cddb/CddbClient.h"
#include "platform/sys/CurlHttpGet.h"
#include "tests/cddb/CdImage.h"
#include "tests/cddb/LoopbackHttpServer.h"

namespace {

using qv2::test::LoopbackHttpServer;
using Lines = std::vector<std::string>;
using namespace std::chrono_literals;

// This tail ends every request URL. The canned server and the URL tests compare whole targets, so
// a change to the client's greeting or protocol level must be made here as well.
constexpr const char* kHello = "&hello=x+x+vaultaro+2&proto=4";

// A server that knows one disc, 0c016602, in "rock"; CRLF line ends, no
// Content-Length, the read reply without a final line end, Latin-1 text.
LoopbackHttpServer::Reply CannedCddb(const std::string& target) {
    const std::string script = "/~cddb/cddb.cgi?cmd=cddb+";
    if (target == script + "lscat" + kHello) {
        return LoopbackHttpServer::Body("210 OK, category list follows (until terminating `.')\r\nblues\r\nrock\r\n.\r\n");
    }
    // These are the numbers of the fixture's disc: 2 tracks, starts at frames 150 (2 s x 75) and
    // 14250 (190 s x 75), and a length of 360 seconds.
    if (target == script + "query+0c016602+2+150+14250+360" + kHello) {
        // The literal is split after \xE9 because "b" is a hex digit and would otherwise be read
        // as part of the escape.
        return LoopbackHttpServer::Body("200 rock 0c016602 Bj\xF6rk / D\xE9""but\r\n");
    }
    // This must come after the exact query above, or the known disc would be answered with "no
    // match" too.
    if (target.rfind(script + "query+", 0) == 0) {
        return LoopbackHttpServer::Body("202 No match for disc ID.\r\n");
    }
    if (target == script + "read+rock+0c016602" + kHello) {
        return LoopbackHttpServer::Body(
            "210 rock 0c016602 CD database entry follows (until terminating `.')\r\n"
            "# xmcd\r\nDISCID=0c016602\r\nDTITLE=Bj\xF6rk / D\xE9""but\r\n"
            "TTITLE0=Human Behaviour\r\nTTITLE1=Crying\r\nEXTD= YEAR: 1993 ID3G: 13\r\nPLAYORDER=\r\n.");
    }
    // A read from a category other than rock also ends here, which the lookup in "misc" relies on.
    return LoopbackHttpServer::Body("500 Unrecognized command.\r\n");
}

class CddbLoopbackTest : public ::testing::Test {
protected:
    // libcurl honours proxy settings from the environment, and a proxy could not reach this
    // loopback server. Programs started by the tests inherit the variable as well.
    void SetUp() override { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }
    LoopbackHttpServer server{CannedCddb};
    qv2::platform::CCurlHttpGet http{[] {
        qv2::platform::HttpOptions o;
        o.totalTimeout = 2000ms;
        return o;
    }()};
    // The last position is the lead-out, not a track, so three positions describe two tracks.
    CAudioToc toc = CAudioToc::FromPositions({{0, 2, 0}, {3, 10, 0}, {6, 0, 0}});
};

// Each of the three calls makes exactly one request. Texts come back as the Latin-1 bytes that
// were sent; the client does not convert them.
TEST_F(CddbLoopbackTest, CategoriesQueryRead) {
    CCddbClient client(http, server.Host());
    Lines categories;
    client.ListCategories(categories);
    EXPECT_EQ(categories, (Lines{"blues", "rock"}));
    const std::string category = client.Query(toc);
    ASSERT_EQ(category, "rock");
    CCddbEntry entry;
    client.Read(entry, toc, category);
    EXPECT_EQ(entry.m_strArtist, "Bj\xF6rk");
    EXPECT_EQ(entry.m_strTitle, "D\xE9""but");
    EXPECT_EQ(entry.m_strYear, "1993 ID3G: 13");
    EXPECT_EQ(entry.m_tracks, (Lines{"01 Human Behaviour", "02 Crying"}));
    EXPECT_EQ(server.Targets().size(), 3u);
}

TEST_F(CddbLoopbackTest, UnknownDiscIsAFailure) {
    CCddbClient client(http, server.Host());
    // An unknown disc is reported by the word "failure" in place of a category, whereas transport
    // errors are thrown.
    EXPECT_EQ(client.Query(CAudioToc::FromPositions({{0, 2, 0}, {9, 0, 0}})), "failure");
}

TEST_F(CddbLoopbackTest, ClosedPortReachesTheCaller) {
    CCddbClient client(http, "127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()));
    EXPECT_THROW(client.Query(toc), qv2::HttpError);
}

// The error carries the transport's text for the window to show.
std::string ErrorText(const std::function<void()>& request) {
    try {
        request();
    } catch (const qv2::HttpError& e) {
        return e.what();
    }
    // ADD_FAILURE marks the test as failed but does not leave the function, so an empty text is
    // still returned.
    ADD_FAILURE() << "no transport error";
    return {};
}

// One canned body for whatever the client asks; the test sets it before each call.
class ServedBody {
public:
    void Set(std::string body) {
        // The server answers while the test thread is blocked in the client call, so it reads the
        // body from another thread. The lock covers both sides.
        std::lock_guard lock(m_mutex);
        m_body = std::move(body);
    }
    LoopbackHttpServer::Reply operator()(const std::string&) {
        std::lock_guard lock(m_mutex);
        return LoopbackHttpServer::Body(m_body);
    }

private:
    std::mutex m_mutex;
    std::string m_body;
};

// Every kind of reply line, served over HTTP with CRLF line ends, through the client.
class CddbRepliesTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }
    static qv2::platform::HttpOptions Short() {
        qv2::platform::HttpOptions o;
        o.connectTimeout = 2000ms;
        o.totalTimeout = 2000ms;
        return o;
    }
    CCddbEntry ReadServed(const std::string& body) {
        served.Set(body);
        CCddbEntry entry;
        client.Read(entry, toc, "rock");
        return entry;
    }
    // The order of these members matters: the server's handler uses served, and the client needs
    // http and the server's host. Destruction runs in reverse, so served outlives the server. The
    // handler reaches it through this because the mutex makes ServedBody impossible to copy.
    ServedBody served;
    LoopbackHttpServer server{[this](const std::string& target) { return served(target); }};
    qv2::platform::CCurlHttpGet http{Short()};
    CCddbClient client{http, server.Host()};
    CAudioToc toc = CAudioToc::FromPositions({{0, 2, 0}, {3, 10, 0}, {6, 0, 0}});
};

TEST_F(CddbRepliesTest, ExactRequestUrls) {
    // An empty body is a valid reply for all three calls: it counts as nothing found, not as a
    // reply cut off, so none of them throws.
    served.Set("");
    Lines categories;
    client.ListCategories(categories);
    client.Query(toc);
    CCddbEntry entry;
    client.Read(entry, toc, "newage");
    const std::string script = "/~cddb/cddb.cgi?cmd=cddb+";
    EXPECT_EQ(server.Targets(), (Lines{script + "lscat" + kHello, script + "query+0c016602+2+150+14250+360" + kHello,
                                       script + "read+newage+0c016602" + kHello}));
}

TEST_F(CddbRepliesTest, OffsetsParameter) {
    served.Set("202 No match for disc ID 0c010803.\r\n");
    // Starts are sent in frames but the length in whole seconds: 20000 / 75 is 266.67 and is sent
    // as 266. The id uses whole seconds too: 2, 120 and 133 have digit sums 2 + 3 + 7 = 12 (0c),
    // 266 - 2 = 264 is 0108, and there are 3 tracks.
    const auto threeTracks = CAudioToc::FromPositions(
        {CMsf::FromFrames(150), CMsf::FromFrames(9000), CMsf::FromFrames(9990), CMsf::FromFrames(20000)});
    EXPECT_EQ(client.Query(threeTracks), "failure");
    EXPECT_EQ(server.Targets(),
              Lines{std::string("/~cddb/cddb.cgi?cmd=cddb+query+0c010803+3+150+9000+9990+266") + kHello});
}

TEST_F(CddbRepliesTest, QueryReplies) {
    // Only status 200 yields a category. The list after 211 is not searched, although its first
    // line names rock with the very same id.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"200 rock 0c016602 Artist / Album\r\n", "rock"},
        {"211 Found inexact matches, list follows (until terminating `.')\r\nrock 0c016602 Artist / Album\r\n"
         "misc 0c016602 Artist / Album\r\n.\r\n",
         "failure"},
        {"202 No match for disc ID 0c016602.\r\n", "failure"},
        {"", "failure"},
    };
    for (const auto& [body, category] : cases) {
        served.Set(body);
        EXPECT_EQ(client.Query(toc), category) << body;
    }
}

TEST_F(CddbRepliesTest, CategoryList) {
    served.Set("210 OK, category list follows (until terminating `.')\r\nblues\r\nrock\r\n.\r\n");
    Lines categories;
    client.ListCategories(categories);
    EXPECT_EQ(categories, (Lines{"blues", "rock"}));
}

TEST_F(CddbRepliesTest, EntryLines) {
    const std::string status = "210 rock 0c016602 CD database entry follows (until terminating `.')\r\n";
    struct Case {
        std::string lines;
        std::string artist, title, year;
        Lines tracks;
    };
    // A DTITLE without " / " is all album title and leaves the artist empty. The track number
    // comes from the key plus one, not from the position in the reply: TTITLE8 as the first track
    // line still gives "09 Nine".
    const std::vector<Case> cases = {
        {"DTITLE=Artist / Album\r\n", "Artist", "Album", "", {}},
        {"DTITLE=Album only\r\n", "", "Album only", "", {}},
        {"EXTD= YEAR: 1999 ID3G: 17\r\n", "", "", "1999 ID3G: 17", {}},
        {"TTITLE8=Nine\r\nTTITLE9=Ten\r\n", "", "", "", {"09 Nine", "10 Ten"}},
        // A repeated key continues its title: one track line, so later titles stay
        // on their tracks.
        {"TTITLE0=Part one\r\nTTITLE0= and part two\r\nTTITLE1=Next\r\n", "", "", "", {"01 Part one and part two",
                                                                                      "02 Next"}},
    };
    for (const auto& c : cases) {
        const CCddbEntry entry = ReadServed(status + c.lines + ".\r\n");
        EXPECT_EQ(entry.m_strArtist, c.artist) << c.lines;
        EXPECT_EQ(entry.m_strTitle, c.title) << c.lines;
        EXPECT_EQ(entry.m_strYear, c.year) << c.lines;
        EXPECT_EQ(entry.m_tracks, c.tracks) << c.lines;
    }
}

TEST_F(CddbRepliesTest, ReplyWithoutFinalLineEnd) {
    // The end mark is recognised by the line "." itself, with or without a line end after it.
    const CCddbEntry entry = ReadServed("210 rock 0c016602 entry follows\r\nDTITLE=A / B\r\nTTITLE0=Last\r\n.");
    EXPECT_EQ(entry.m_tracks, Lines{"01 Last"});
    EXPECT_EQ(entry.m_strTitle, "B");
}

// The server closes the connection part way, with no length header to tell.
TEST_F(CddbRepliesTest, ReplyCutOffBeforeItsEndMarkIsAnError) {
    served.Set("210 rock 0c016602 entry follows\r\nDTITLE=A / B\r\nTTITLE0=One\r\nTTITLE1=Tw");
    CCddbEntry entry;
    EXPECT_EQ(ErrorText([&] { client.Read(entry, toc, "rock"); }), qv2::cddb::kIncompleteReplyText);
    // DTITLE and the first track had arrived whole, yet nothing of them is handed over: the entry
    // is filled only once the reply is known to be complete.
    EXPECT_EQ(entry, CCddbEntry{});

    served.Set("210 OK, category list follows (until terminating `.')\r\nblues\r\nro");
    Lines categories;
    EXPECT_EQ(ErrorText([&] { client.ListCategories(categories); }), qv2::cddb::kIncompleteReplyText);
    EXPECT_TRUE(categories.empty());
}

TEST_F(CddbRepliesTest, NotFoundLeavesTheEntryEmpty) {
    // A 401 reply is a single line, so the absence of an end mark is no error here.
    EXPECT_EQ(ReadServed("401 rock 0c016602 No such CD entry in database.\r\n"), CCddbEntry{});
}

TEST_F(CddbRepliesTest, OversizedReplyIsATransportError) {
    qv2::platform::HttpOptions small = Short();
    small.maxReplyBytes = 4096;
    qv2::platform::CCurlHttpGet limited(small);
    CCddbClient bounded(limited, server.Host());
    std::string body = "210 OK, category list follows (until terminating `.')\r\n";
    while (body.size() <= 4096) body += "blues\r\n";
    // The body grows by 7 bytes a step and stops just above the limit, between 4097 and 4103
    // bytes.
    served.Set(body);
    Lines categories = {"kept"};
    EXPECT_THROW(bounded.ListCategories(categories), qv2::HttpError);
    // The caller's list is left untouched on failure, not even cleared.
    EXPECT_EQ(categories, Lines{"kept"});
}

TEST_F(CddbRepliesTest, ClosedPort) {
    CCddbClient closed(http, "127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()));
    const std::string text = ErrorText([&] { closed.Query(toc); });
    // The first letter is left out so that both "Connect" and "connect" match; the timeout test
    // does the same with "imed out".
    EXPECT_NE(text.find("onnect"), std::string::npos) << text;
}

TEST_F(CddbRepliesTest, ServerThatNeverAnswers) {
    LoopbackHttpServer silent([](const std::string&) {
        return LoopbackHttpServer::Reply{LoopbackHttpServer::Mode::Silent, ""};
    });
    qv2::platform::HttpOptions quick = Short();
    // The short limit only keeps the test quick, as it has to run out in full before the client
    // gives up.
    quick.totalTimeout = 300ms;
    qv2::platform::CCurlHttpGet impatient(quick);
    CCddbClient waiting(impatient, silent.Host());
    CCddbEntry entry;
    const std::string text = ErrorText([&] { waiting.Read(entry, toc, "rock"); });
    EXPECT_NE(text.find("imed out"), std::string::npos) << text;
    EXPECT_EQ(entry, CCddbEntry{});
}

#ifdef QV2_CLI_PATH
struct CliResult {
    // The value -1 stands for a program that could not be started or did not exit normally.
    int status = -1;
    std::string out;
};

CliResult RunCli(const std::string& arguments) {
    CliResult result;
    // Error output is merged into the same pipe, so out holds both streams and the tests can check
    // messages and results together.
    const std::string command = std::string(QV2_CLI_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    // pclose returns a wait status, not the exit code. The code may be taken from it only after a
    // normal exit; an end by signal leaves -1.
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class CliCddbTest : public CddbLoopbackTest {
protected:
    qv2::test::CdImageFolder images;
    // The image counts from 0, while disc positions start 150 frames later: 14100 becomes 14250,
    // and 26850 becomes 27000, which is 360 seconds. That gives the same disc id as toc. The
    // folder must be declared before cue, which is written into it.
    std::string cue = images.Write("disc", {{true, 0}, {true, 14100}}, 26850);
};

TEST_F(CliCddbTest, DiscId) {
    // The single quotes keep the shell from splitting the path; the site argument needs them for
    // its space and parentheses too.
    const CliResult r = RunCli("discid '" + cue + "'");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0c016602 2 150 14250 360\n");
}

TEST_F(CliCddbTest, DiscIdOfNothing) {
    const CliResult r = RunCli("discid '" + (images.Path() / "none.cue").string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Could not read track information"), std::string::npos);
}

TEST_F(CliCddbTest, Lookup) {
    const CliResult r = RunCli("cddb '" + cue + "' --site '" + server.Host() + " (Test)'");
    EXPECT_EQ(r.status, 0) << r.out;
    // The tool prints UTF-8: the Latin-1 byte F6 from the server appears as C3 B6, and E9 as C3
    // A9.
    EXPECT_EQ(r.out,
              "Disc id: 0c016602 2 150 14250 360\nCategory: rock\nArtist: Bj\xC3\xB6rk\nAlbum title: D\xC3\xA9""but\n"
              "Year: 1993 ID3G: 13\n01 Human Behaviour\n02 Crying\n");
}

TEST_F(CliCddbTest, LookupInAnotherCategory) {
    // The site is given as --site=value here and as a separate word in the test above, so both
    // forms are covered. A category without the entry still ends with status 0 and empty fields.
    const CliResult r = RunCli("cddb '" + cue + "' --site='" + server.Host() + " (Test)' --category misc");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Category: misc\nArtist: \n"), std::string::npos) << r.out;  // misc holds no entry here
    EXPECT_EQ(server.Targets().back(), std::string("/~cddb/cddb.cgi?cmd=cddb+read+misc+0c016602") + kHello);
}

// The read reply of 0c016602 stops after its first track line.
LoopbackHttpServer::Reply CutOffRead(const std::string& target) {
    // Only the read is replaced. Queries go on to CannedCddb, so the lookup still finds rock and
    // gets as far as reading the entry.
    if (target.find("cmd=cddb+read+") != std::string::npos) {
        return LoopbackHttpServer::Body("210 rock 0c016602 CD database entry follows (until terminating `.')\r\n"
                                        "DTITLE=A / B\r\nTTITLE0=Human Behaviour\r\nTTITLE1=Cry");
    }
    return CannedCddb(target);
}

TEST_F(CliCddbTest, CutOffEntryIsAnErrorAndPrintsNothingOfIt) {
    LoopbackHttpServer cutting(CutOffRead);
    const CliResult r = RunCli("cddb '" + cue + "' --site '" + cutting.Host() + " (Test)'");
    EXPECT_EQ(r.status, 1);
    // The whole output is compared, so not even the disc id or the category may be printed before
    // the entry has been read successfully.
    EXPECT_EQ(r.out, std::string("qv2-cli cddb: ") + qv2::cddb::kIncompleteReplyText + "\n");
}

// An entry whose texts would clear the screen and set the window title.
LoopbackHttpServer::Reply HostileRead(const std::string& target) {
    if (target.find("cmd=cddb+read+") != std::string::npos) {
        return LoopbackHttpServer::Body("210 rock 0c016602 CD database entry follows (until terminating `.')\r\n"
                                        "DTITLE=\x1b]0;owned\x07 / Album\x1b[2J\r\nTTITLE0=One\x08\x08\r\n"
                                        "EXTD= YEAR: 1993\x7f\r\n.\r\n");
    }
    return CannedCddb(target);
}

TEST_F(CliCddbTest, ServerTextIsPrintedWithEscapes) {
    LoopbackHttpServer hostile(HostileRead);
    const CliResult r = RunCli("cddb '" + cue + "' --site '" + hostile.Host() + " (Test)'");
    EXPECT_EQ(r.status, 0) << r.out;
    // Control bytes, 7f included, are printed as \x and two hex digits, so 1b becomes the four
    // characters \x1b. The printable rest of a sequence, such as "]0;owned", stays as plain text.
    EXPECT_EQ(r.out,
              "Disc id: 0c016602 2 150 14250 360\nCategory: rock\nArtist: \\x1b]0;owned\\x07\n"
              "Album title: Album\\x1b[2J\nYear: 1993\\x7f\n01 One\\x08\\x08\n");
}

TEST_F(CliCddbTest, ServerErrorIsReported) {
    const CliResult r =
        RunCli("cddb '" + cue + "' --site '127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + " (X)'");
    EXPECT_EQ(r.status, 1);
    // Only the prefix is checked, because the text after it comes from the transport.
    EXPECT_NE(r.out.find("qv2-cli cddb: "), std::string::npos) << r.out;
}
#endif

}  // namespace
