// The protocol client over a fake transport: the exact URLs, every kind of reply
// line, and the site list.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "cddb/CddbClient.h"
#include "cddb/CddbSites.h"
#include "core/Settings.h"

namespace {

using Lines = std::vector<std::string>;

// Plays the network for the client. It gives back the same canned lines whatever URL is asked for,
// so a test that needs different answers for two requests has to set reply between them.
class FakeHttp : public qv2::IHttpGet {
public:
    Lines GetLines(const std::string& url) override {
        // The URL is noted before the failure is thrown, so urls counts attempts and not
        // successes. An empty urls therefore proves that the client never came as far as the
        // transport.
        urls.push_back(url);
        if (fail) throw qv2::HttpError("Could not resolve host: nowhere");
        return reply;
    }
    Lines reply;
    bool fail = false;
    std::vector<std::string> urls;
};

// The last position is the lead-out and not a track. At 75 frames a second the three positions are
// frames 150, 14250 and 27000, which give the two offsets and the 360 seconds seen in the expected
// query URL.
CAudioToc TwoTracks() { return CAudioToc::FromPositions({{0, 2, 0}, {3, 10, 0}, {6, 0, 0}}); }

class CddbClientTest : public ::testing::Test {
protected:
    // The reply has to be in place before Read, which fetches it during the call. The entry starts
    // out empty, so whatever the caller finds in it came from these lines.
    CCddbEntry ReadReply(Lines reply) {
        http.reply = std::move(reply);
        CCddbEntry entry;
        client.Read(entry, TwoTracks(), "rock");
        return entry;
    }
    // The client is built on http and sends its requests there, so http is declared first: it is
    // then constructed before the client and destroyed after it.
    FakeHttp http;
    CCddbClient client{http, "cddb.example"};
};

// No reply is set, so all three calls get an empty list. None of them treats that as an error,
// which lets one test collect the three URLs in the order of the calls.
TEST_F(CddbClientTest, RequestUrls) {
    Lines categories;
    client.ListCategories(categories);
    client.Query(TwoTracks());
    CCddbEntry entry;
    client.Read(entry, TwoTracks(), "rock");
    // The disc ID can be followed by hand. The tracks start at seconds 2 and 190, whose digit sums
    // 2 and 10 make 12, or 0c. From 2 to 360 seconds is 358, or 0166, and 02 is the number of
    // tracks. The query also carries the offsets, while the read names just the category and the
    // ID.
    EXPECT_EQ(http.urls, (std::vector<std::string>{
                             "http://cddb.example/~cddb/cddb.cgi?cmd=cddb+lscat&hello=x+x+vaultaro+2&proto=4",
                             "http://cddb.example/~cddb/cddb.cgi?cmd=cddb+query+0c016602+2+150+14250+360"
                             "&hello=x+x+vaultaro+2&proto=4",
                             "http://cddb.example/~cddb/cddb.cgi?cmd=cddb+read+rock+0c016602&hello=x+x+vaultaro+2"
                             "&proto=4",
                         }));
}

TEST_F(CddbClientTest, OffsetsParameter) {
    const auto toc = CAudioToc::FromPositions({CMsf::FromFrames(150), CMsf::FromFrames(9000),
                                               CMsf::FromFrames(9990), CMsf::FromFrames(20000)});
    // Offsets stay in frames. 9990 is no whole second (133.2), so a detour through seconds would
    // change it. The lead-out at 20000 is not among them.
    EXPECT_EQ(qv2::cddb::TrackOffsets(toc, '+'), "150+9000+9990");
    // The length is the lead-out in whole seconds, rounded down: 20000 / 75 is 266.67 and becomes
    // 266. The leading plus and the closing ampersand in the search text keep a longer number from
    // matching.
    EXPECT_NE(client.QueryCommand(toc).find("+3+150+9000+9990+266&"), std::string::npos) << client.QueryCommand(toc);
}

// A category typed by the user or named by a server cannot add parameters.
TEST_F(CddbClientTest, CategoryIsUrlEncoded) {
    CCddbEntry entry;
    // An ampersand would start a new parameter and a hash would end the query. The blanks inside
    // the category become %20, which keeps them apart from the plus signs that separate the words
    // of the command.
    client.Read(entry, TwoTracks(), "rock&proto=6 #x");
    // Stops the test here if nothing was requested, because the next check reads the first
    // element.
    ASSERT_EQ(http.urls.size(), 1u);
    EXPECT_EQ(http.urls[0], "http://cddb.example/~cddb/cddb.cgi?cmd=cddb+read+rock%26proto%3D6%20%23x+0c016602"
                            "&hello=x+x+vaultaro+2&proto=4");
}

TEST(CddbClientHostTest, DefaultAndGivenHost) {
    FakeHttp http;
    // The default host is the host of the Berlin entry.
    EXPECT_STREQ(qv2::cddb::Sites()[qv2::cddb::kDefaultHostSite].entry, "gnudb.gnudb.org (Berlin, Germany)");
    // The index 5 is written out on purpose next to the named constant above: if the site list is
    // reordered, one of the two checks fails. Host gives the bare name, without the place in
    // brackets that the entry carries.
    EXPECT_EQ(CCddbClient(http).Host(), qv2::cddb::SiteHost(qv2::cddb::Sites()[5].entry));
    EXPECT_EQ(CCddbClient(http, "127.0.0.1:8080").Host(), "127.0.0.1:8080");
    EXPECT_EQ(CCddbClient(http).Path(), "/~cddb/cddb.cgi");
}

TEST(CddbClientHostTest, ATextThatIsNoServerNameIsRefusedBeforeAnyRequest) {
    // Each of these would make a URL that is malformed or leads elsewhere: a slash starts a path,
    // an at sign turns the text before it into a user name, a hash cuts the rest off, and the last
    // two lack a closing bracket and a port number.
    for (const char* host : {"", "evil.example/x?", "user@evil.example", "host name", "a.example#", "[::1", "h:"}) {
        FakeHttp http;
        // Building the client with a bad name does not throw. The refusal comes with the first
        // command, as the same HttpError that a transport failure gives, so callers need one
        // handler for both.
        CCddbClient client(http, host);
        Lines categories;
        EXPECT_THROW(client.ListCategories(categories), qv2::HttpError) << host;
        EXPECT_TRUE(http.urls.empty()) << host;
    }
    // The check must still let through a port, a numeric address and an IPv6 address in brackets,
    // whose own colons must not be taken for the start of the port.
    for (const char* host : {"gnudb.gnudb.org", "127.0.0.1:8880", "[::1]:80", "de.freedb.org"}) {
        EXPECT_TRUE(qv2::cddb::IsServerName(host)) << host;
    }
}

TEST_F(CddbClientTest, TransportErrorsReachTheCaller) {
    http.fail = true;
    // The list is filled beforehand to show that a failed request leaves the caller's list as it
    // was, neither emptied nor half replaced.
    Lines categories = {"kept"};
    EXPECT_THROW(client.ListCategories(categories), qv2::HttpError);
    EXPECT_EQ(categories, Lines{"kept"});
    EXPECT_THROW(client.Query(TwoTracks()), qv2::HttpError);
}

TEST_F(CddbClientTest, NoTableNoRequest) {
    // A table without tracks is no exception: Query returns the word "failure", the same value as
    // for a disc the server does not know.
    EXPECT_EQ(client.Query(CAudioToc()), "failure");
    CCddbEntry entry;
    client.Read(entry, CAudioToc(), "rock");
    EXPECT_TRUE(http.urls.empty());
}

struct QueryCase {
    Lines reply;
    // What Query must return: the second word of a 200 line, or the word "failure", which stands
    // for every outcome without a category.
    std::string category;
};

// Only code 200 gives a category. The 210 and 211 replies also name one in their second line, but
// a list of candidates is not a decision, so they count as failures. Nothing after the category is
// needed: "200 misc" is enough, "200" alone is not.
TEST_F(CddbClientTest, QueryReplies) {
    const std::vector<QueryCase> cases = {
        {{"200 rock 0c016602 Artist / Album"}, "rock"},
        {{"200 newage 0c016602 Artist / Album", "ignored"}, "newage"},
        {{"211 Found inexact matches, list follows (until terminating `.')", "rock 0c016602 Artist / Album", "."},
         "failure"},
        {{"210 Found exact matches, list follows (until terminating `.')", "rock 0c016602 A / B", "."}, "failure"},
        {{"202 No match for disc ID 0c016602."}, "failure"},
        {{"403 Database entry is corrupt."}, "failure"},
        {{}, "failure"},
        {{"", "200 rock 0c016602 A / B"}, "failure"},  // only the first line counts
        {{"200"}, "failure"},                           // no category at all
        {{"200 misc"}, "misc"},
    };
    for (const auto& c : cases) {
        http.reply = c.reply;
        // The failure text looks at the first line just when there is one, since front() on an
        // empty vector is undefined.
        EXPECT_EQ(client.Query(TwoTracks()), c.category) << (c.reply.empty() ? "(empty)" : c.reply.front());
    }
}

TEST_F(CddbClientTest, CategoryList) {
    struct Case {
        Lines reply;
        Lines categories;
    };
    const std::vector<Case> cases = {
        {{"210 OK, category list follows (until terminating `.')", "blues", "rock", "."}, {"blues", "rock"}},
        {{"500 Unrecognized command."}, {}},
        {{}, {}},
        {{"whatever", "blues"}, {"blues"}},  // the status line is dropped unread
    };
    for (const auto& c : cases) {
        http.reply = c.reply;
        // A new list for each case, because the whole content is compared. The closing "." must
        // not turn up as a category.
        Lines categories;
        client.ListCategories(categories);
        EXPECT_EQ(categories, c.categories);
    }
}

// A list that stops before its "." was cut off on the way: nothing of it is taken.
TEST_F(CddbClientTest, ListsWithoutTheirEndMarkAreIncomplete) {
    struct Case {
        Lines reply;
        // Whether the reply is whole. The same rule holds for reading an entry and for listing
        // categories, so each reply goes through both calls.
        bool complete;
    };
    // The first line decides whether an end mark is due: after 210 or 211 it is, otherwise not.
    // The title cut down to "On" shows why, as it cannot be told from a real title without the
    // mark. "21" and the empty reply are shorter than a status code and must not be read past
    // their end.
    const std::vector<Case> cases = {
        {{"210 rock 0c016602 CD database entry follows", "DTITLE=A / B", "TTITLE0=One", "."}, true},
        {{"210 rock 0c016602 CD database entry follows", "DTITLE=A / B", "TTITLE0=One"}, false},
        {{"210 rock 0c016602 CD database entry follows", "DTITLE=A / B", "TTITLE0=On"}, false},
        {{"210 rock 0c016602 CD database entry follows"}, false},
        {{"211 Found inexact matches, list follows", "rock 0c016602 A / B"}, false},
        {{"210 OK, category list follows", "."}, true},
        // Replies that announce no list end with their status line.
        {{"401 rock 0c016602 No such CD entry in database."}, true},
        {{"500 Unrecognized command."}, true},
        {{"DTITLE=A / B"}, true},
        {{"21"}, true},
        {{}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply.empty() ? "(empty)" : c.reply.back());
        http.reply = c.reply;
        CCddbEntry entry;
        Lines categories = {"kept"};
        if (c.complete) {
            EXPECT_NO_THROW(client.Read(entry, TwoTracks(), "rock"));
            EXPECT_NO_THROW(client.ListCategories(categories));
            continue;
        }
        // Caught by hand instead of with EXPECT_THROW, because the text of the exception is
        // checked as well.
        try {
            client.Read(entry, TwoTracks(), "rock");
            ADD_FAILURE() << "the read was taken as complete";
        } catch (const qv2::HttpError& e) {
            EXPECT_STREQ(e.what(), qv2::cddb::kIncompleteReplyText);
        }
        // The lines before the cut were well formed, so this fails if they are parsed into the
        // entry before the end mark has been looked for.
        EXPECT_EQ(entry, CCddbEntry{});
        EXPECT_THROW(client.ListCategories(categories), qv2::HttpError);
        EXPECT_EQ(categories, Lines{"kept"});
    }
}

TEST_F(CddbClientTest, ReadsAFullEntry) {
    // The lines starting with a hash, DISCID, the empty EXTT and PLAYORDER lines and the end mark
    // leave no trace in the entry. TTITLE counts from 0 and the stored titles from 1, so TTITLE0
    // becomes "01 First".
    const CCddbEntry entry = ReadReply({
        "210 rock 0c016602 CD database entry follows (until terminating `.')",
        "# xmcd",
        "#",
        "# Track frame offsets:",
        "#\t150",
        "#\t14250",
        "# Disc length: 360 seconds",
        "DISCID=0c016602",
        "DTITLE=Artist / Album",
        "TTITLE0=First",
        "TTITLE1=Second",
        "EXTD= YEAR: 1999 ID3G: 17",
        "EXTT0=",
        "EXTT1=",
        "PLAYORDER=",
        ".",
    });
    EXPECT_EQ(entry.m_strArtist, "Artist");
    EXPECT_EQ(entry.m_strTitle, "Album");
    EXPECT_EQ(entry.m_strYear, "1999 ID3G: 17");
    EXPECT_EQ(entry.m_tracks, (Lines{"01 First", "02 Second"}));
}

struct EntryCase {
    // Becomes part of the test's name through the function at the end of the instantiation, so
    // GoogleTest needs it to be unique and made of letters, digits and underscores.
    const char* name;
    Lines reply;
    CCddbEntry expected;
};

class CddbEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(CddbEntryTest, Parses) {
    CCddbEntry entry;
    qv2::cddb::ParseEntry(GetParam().reply, entry);
    // Compared field by field, so that a failing case shows which part of the entry is wrong.
    EXPECT_EQ(entry.m_strArtist, GetParam().expected.m_strArtist);
    EXPECT_EQ(entry.m_strTitle, GetParam().expected.m_strTitle);
    EXPECT_EQ(entry.m_strYear, GetParam().expected.m_strYear);
    EXPECT_EQ(entry.m_tracks, GetParam().expected.m_tracks);
}

// Builds an expected entry. The first three parameters have the same type, so the compiler will
// not notice swapped ones: the order is artist, title, year.
CCddbEntry Entry(std::string artist, std::string title, std::string year, Lines tracks) {
    CCddbEntry e;
    e.m_strArtist = std::move(artist);
    e.m_strTitle = std::move(title);
    e.m_strYear = std::move(year);
    e.m_tracks = std::move(tracks);
    return e;
}

// The split needs a slash with blanks around it, so "AC/DC / Back / In Black" breaks after AC/DC
// and the later slash stays in the title. Track keys count from 0: TTITLE8 gives "09 Nine", and a
// key without digits counts as 0 and gives "01 Odd". The last literal is written in two pieces
// because the b of "but" would otherwise be read as another hex digit of the escape.
INSTANTIATE_TEST_SUITE_P(
    Lines, CddbEntryTest,
    ::testing::Values(
        EntryCase{"ArtistAndTitle", {"DTITLE=Artist / Album"}, Entry("Artist", "Album", "", {})},
        EntryCase{"TitleOnly", {"DTITLE=Album only"}, Entry("", "Album only", "", {})},
        EntryCase{"FirstSlashSplits", {"DTITLE=AC/DC / Back / In Black"}, Entry("AC/DC", "Back / In Black", "", {})},
        // A long disc title continues on a second DTITLE line.
        EntryCase{"DiscTitleContinues", {"DTITLE=Some Artist / A Very", "DTITLE= Long Title"},
                  Entry("Some Artist", "A Very Long Title", "", {})},
        // The year is the rest of the line after "YEAR:" and its blank.
        EntryCase{"Year", {"EXTD= YEAR: 1999 ID3G: 17"}, Entry("", "", "1999 ID3G: 17", {})},
        EntryCase{"YearAlone", {"EXTD= YEAR: 1999"}, Entry("", "", "1999", {})},
        // Without the blank no digit of the year is lost.
        EntryCase{"YearWithoutBlank", {"EXTD=YEAR:2004"}, Entry("", "", "2004", {})},
        EntryCase{"YearAfterTab", {"EXTD=YEAR:\t2004 remaster"}, Entry("", "", "2004 remaster", {})},
        EntryCase{"YearAtTheLineEnd", {"EXTD=YEAR:"}, Entry("", "", "", {})},
        EntryCase{"YearBeforeEscapedNewline", {"EXTD=YEAR: 1987\\nID3G: 12"}, Entry("", "", "1987\\nID3G: 12", {})},
        EntryCase{"YearOnSecondExtdLine", {"EXTD=Recorded live", "EXTD= YEAR: 1971"}, Entry("", "", "1971", {})},
        EntryCase{"LaterYearReplaces", {"EXTD= YEAR: 1971", "EXTD= YEAR: 1972 reissue"},
                  Entry("", "", "1972 reissue", {})},
        EntryCase{"ExtdWithoutYear", {"EXTD=Remastered"}, Entry("", "", "", {})},
        EntryCase{"TwoDigitTrackNumbers", {"TTITLE8=Nine", "TTITLE9=Ten", "TTITLE11=Twelve"},
                  Entry("", "", "", {"09 Nine", "10 Ten", "12 Twelve"})},
        // A repeated key continues the same title; it is not a track of its own.
        EntryCase{"TrackTitleContinues", {"TTITLE0=Part one", "TTITLE0= and part two", "TTITLE1=Next"},
                  Entry("", "", "", {"01 Part one and part two", "02 Next"})},
        EntryCase{"TrackWithoutDigits", {"TTITLEx=Odd"}, Entry("", "", "", {"01 Odd"})},
        EntryCase{"EmptyTrackTitle", {"TTITLE0="}, Entry("", "", "", {"01 "})},
        EntryCase{"EqualsInTitle", {"TTITLE0=E=mc2"}, Entry("", "", "", {"01 E=mc2"})},
        // Keys count only at the start of a line: texts that merely hold them add nothing.
        EntryCase{"KeysInsideTexts",
                  {"EXTT0=TITLE TRACK", "# TTITLE0=comment", "TTITLE0=Song with DTITLE=inside",
                   "EXTT1=see EXTD= YEAR: 1800"},
                  Entry("", "", "", {"01 Song with DTITLE=inside"})},
        EntryCase{"KeyWithoutEquals", {"TTITLE3"}, Entry("", "", "", {})},
        EntryCase{"NotFound", {"401 rock 0c016602 No such CD entry in database."}, Entry("", "", "", {})},
        EntryCase{"CarriageReturnAlreadyGone", {"DTITLE=A / B", "."}, Entry("A", "B", "", {})},
        // Latin-1 bytes stay as they came.
        EntryCase{"Latin1Bytes", {"DTITLE=Bj\xF6rk / D\xE9""but"}, Entry("Bj\xF6rk", "D\xE9""but", "", {})}),
    [](const auto& p) { return std::string(p.param.name); });

// ParseEntry does not empty the entry first, so a caller that reuses one keeps its old artist when
// the title line has no separator. The instantiated suite carries the prefix Lines/, so this plain
// test can share its name.
TEST(CddbEntryTest, WithoutDiscTitleTheArtistStays) {
    CCddbEntry entry;
    entry.m_strArtist = "Before";
    qv2::cddb::ParseEntry({"DTITLE=Album only"}, entry);
    EXPECT_EQ(entry.m_strArtist, "Before");
    EXPECT_EQ(entry.m_strTitle, "Album only");
}

TEST(UrlEncodeTest, KeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(qv2::cddb::UrlEncode("0c016602"), "0c016602");
    EXPECT_EQ(qv2::cddb::UrlEncode("a-b.c_d~e"), "a-b.c_d~e");
    // A blank must become %20 and not a plus, which has its own meaning in a command. Byte E9 is
    // negative where char is signed and must still come out as two digits.
    EXPECT_EQ(qv2::cddb::UrlEncode("a b+c&d=e/f?g%\xE9"), "a%20b%2Bc%26d%3De%2Ff%3Fg%25%E9");
}

TEST(CddbSitesTest, TenEntriesInOrder) {
    const auto& sites = qv2::cddb::Sites();
    // The order is part of what is checked: other code picks sites by index, and the icon numbers
    // do not rise with the position, so they cannot be derived from it.
    const std::vector<std::pair<std::string, int>> expected = {
        {"(Central Server)", 161},
        {"(Vienna, Austria)", 158},
        {"(Sydney, Australia)", 157},
        {"(Sofia, Bulgaria)", 159},
        {"(Winnipeg, Manitoba, Canada)", 160},
        {"(Berlin, Germany)", 162},
        {"(Madrid, Spain)", 164},
        {"(Betzdorf, Luxemburg)", 163},
        {"(London, UK)", 165},
        {"(San Jose, California, USA)", 166},
    };
    ASSERT_EQ(sites.size(), expected.size());
    // A set drops duplicates, so its size equals the number of sites just when no two of them
    // share a flag.
    std::set<std::string> flags;
    for (std::size_t i = 0; i < sites.size(); ++i) {
        const std::string entry = sites[i].entry;
        const std::string host = qv2::cddb::SiteHost(entry);
        EXPECT_TRUE(qv2::cddb::IsServerName(host)) << entry;
        EXPECT_EQ(entry, host + " " + expected[i].first);
        EXPECT_EQ(sites[i].iconId, expected[i].second);
        flags.insert(sites[i].flagIcon);
    }
    EXPECT_EQ(flags.size(), sites.size());
    // Two defaults exist side by side: the default site of the settings is the first entry, while
    // the client's default host belongs to the Berlin entry.
    EXPECT_STREQ(sites[0].entry, qv2::kDefaultCddbSite);
}

// The dialogs load the flags by these names: 18 x 12 pixels, 8-bit RGBA PNGs.
TEST(CddbSitesTest, FlagImagesExist) {
    for (const auto& site : qv2::cddb::Sites()) {
        // Binary mode keeps the line-end bytes in the PNG signature from being translated on
        // platforms that do so.
        std::ifstream in(std::string(QV2_RESOURCES_DIR) + "/" + site.flagIcon, std::ios::binary);
        ASSERT_TRUE(in) << site.flagIcon;
        const std::string head((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The header checks read up to byte 25, so fewer than 26 bytes must end the test before
        // them.
        ASSERT_GE(head.size(), 26u) << site.flagIcon;
        EXPECT_EQ(head.substr(0, 8), "\x89PNG\r\n\x1a\n") << site.flagIcon;
        // The cast keeps bytes from 80 hex upwards from turning negative, which would spoil the
        // numbers put together by the shifts.
        const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(head[i]); };
        // A PNG starts with 8 signature bytes, then the length and the name of the IHDR chunk, 4
        // bytes each. The width therefore starts at byte 16 and the height at byte 20, both with
        // the highest byte first.
        EXPECT_EQ((byte(16) << 24) | (byte(17) << 16) | (byte(18) << 8) | byte(19), 18) << site.flagIcon;
        EXPECT_EQ((byte(20) << 24) | (byte(21) << 16) | (byte(22) << 8) | byte(23), 12) << site.flagIcon;
        EXPECT_EQ(byte(24), 8) << site.flagIcon;  // bits per channel
        EXPECT_EQ(byte(25), 6) << site.flagIcon;  // RGBA
    }
}

TEST(CddbSitesTest, HostIsTheTextBeforeTheFirstBlank) {
    EXPECT_EQ(qv2::cddb::SiteHost("gnudb.gnudb.org (Central Server)"), "gnudb.gnudb.org");
    // A text without a blank is taken whole, so a bare server name typed by the user works like an
    // entry of the list.
    EXPECT_EQ(qv2::cddb::SiteHost("typed.example"), "typed.example");
    EXPECT_EQ(qv2::cddb::SiteHost(""), "");
}

}  // namespace
