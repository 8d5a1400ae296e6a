// The whole lookup over real HTTP: the client, libcurl and a canned CDDB server on
// 127.0.0.1; then qv2-cli discid and cddb on a generated image.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

constexpr const char* kHello = "&hello=x+x+vaultaro+2&proto=4";

// A server that knows one disc, 0c016602, in "rock"; CRLF line ends, no
// Content-Length, the read reply without a final line end, Latin-1 text.
LoopbackHttpServer::Reply CannedCddb(const std::string& target) {
    const std::string script = "/~cddb/cddb.cgi?cmd=cddb+";
    if (target == script + "lscat" + kHello) {
        return LoopbackHttpServer::Body("210 OK, category list follows (until terminating `.')\r\nblues\r\nrock\r\n.\r\n");
    }
    if (target == script + "query+0c016602+2+150+14250+360" + kHello) {
        return LoopbackHttpServer::Body("200 rock 0c016602 Bj\xF6rk / D\xE9""but\r\n");
    }
    if (target.rfind(script + "query+", 0) == 0) {
        return LoopbackHttpServer::Body("202 No match for disc ID.\r\n");
    }
    if (target == script + "read+rock+0c016602" + kHello) {
        return LoopbackHttpServer::Body(
            "210 rock 0c016602 CD database entry follows (until terminating `.')\r\n"
            "# xmcd\r\nDISCID=0c016602\r\nDTITLE=Bj\xF6rk / D\xE9""but\r\n"
            "TTITLE0=Human Behaviour\r\nTTITLE1=Crying\r\nEXTD= YEAR: 1993 ID3G: 13\r\nPLAYORDER=\r\n.");
    }
    return LoopbackHttpServer::Body("500 Unrecognized command.\r\n");
}

class CddbLoopbackTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("no_proxy", "127.0.0.1,localhost", 1); }
    LoopbackHttpServer server{CannedCddb};
    qv2::platform::CCurlHttpGet http{[] {
        qv2::platform::HttpOptions o;
        o.totalTimeout = 2000ms;
        return o;
    }()};
    CAudioToc toc = CAudioToc::FromPositions({{0, 2, 0}, {3, 10, 0}, {6, 0, 0}});
};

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
    EXPECT_EQ(entry.m_strYear, "1993");
    EXPECT_EQ(entry.m_tracks, (Lines{"01 Human Behaviour", "02 Crying"}));
    EXPECT_EQ(server.Targets().size(), 3u);
}

TEST_F(CddbLoopbackTest, UnknownDiscIsAFailure) {
    CCddbClient client(http, server.Host());
    EXPECT_EQ(client.Query(CAudioToc::FromPositions({{0, 2, 0}, {9, 0, 0}})), "failure");
}

TEST_F(CddbLoopbackTest, ClosedPortReachesTheCaller) {
    CCddbClient client(http, "127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()));
    EXPECT_THROW(client.Query(toc), qv2::HttpError);
}

#ifdef QV2_CLI_PATH
struct CliResult {
    int status = -1;
    std::string out;
};

CliResult RunCli(const std::string& arguments) {
    CliResult result;
    const std::string command = std::string(QV2_CLI_PATH) + " " + arguments + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = ::pclose(pipe);
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

class CliCddbTest : public CddbLoopbackTest {
protected:
    qv2::test::CdImageFolder images;
    std::string cue = images.Write("disc", {{true, 0}, {true, 14100}}, 26850);
};

TEST_F(CliCddbTest, DiscId) {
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
    EXPECT_EQ(r.out,
              "Disc id: 0c016602 2 150 14250 360\nCategory: rock\nArtist: Bj\xC3\xB6rk\nAlbum title: D\xC3\xA9""but\n"
              "Year: 1993\n01 Human Behaviour\n02 Crying\n");
}

TEST_F(CliCddbTest, LookupInAnotherCategory) {
    const CliResult r = RunCli("cddb '" + cue + "' --site='" + server.Host() + " (Test)' --category misc");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Category: misc\nArtist: \n"), std::string::npos) << r.out;  // misc holds no entry here
    EXPECT_EQ(server.Targets().back(), std::string("/~cddb/cddb.cgi?cmd=cddb+read+misc+0c016602") + kHello);
}

TEST_F(CliCddbTest, ServerErrorIsReported) {
    const CliResult r =
        RunCli("cddb '" + cue + "' --site '127.0.0.1:" + std::to_string(LoopbackHttpServer::ClosedPort()) + " (X)'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("qv2-cli cddb: "), std::string::npos) << r.out;
}
#endif

}  // namespace
