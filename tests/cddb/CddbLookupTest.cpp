// The lookup steps of the CDDB dialog and the rules by which a result reaches the
// disc record, over a fake transport and a fixed disc.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cddb/CddbLookup.h"
#include "cddb/CddbResult.h"
#include "core/QVDisc.h"

namespace {

using Lines = std::vector<std::string>;
using qv2::cddb::CLookupResult;

// Answers by the command word of the URL (query, read); records every URL.
class FakeHttp : public qv2::IHttpGet {
public:
    // The URL is recorded before the failure is thrown, so a test can count a request that never
    // got an answer. A URL that matches no word in replies gets an empty reply, not an error.
    Lines GetLines(const std::string& url) override {
        urls.push_back(url);
        if (fail) throw qv2::HttpError("Failed to connect to 127.0.0.1 port 9: Connection refused");
        for (const auto& [word, reply] : replies)
            if (url.find("cmd=cddb+" + word) != std::string::npos) return reply;
        return {};
    }
    std::map<std::string, Lines> replies;
    bool fail = false;
    Lines urls;
};

// A two-track audio disc (id 0c016602), or no disc at all.
class FixedDevice : public qv2::ICdAudioDevice {
public:
    class Disc : public qv2::ICdAudioDisc {
    public:
        // The comma expression sets the out parameter and then returns 0, the code for success;
        // the other methods of this disc do the same.
        int NumberOfTracks(int& count) override { return count = 2, 0; }
        int IsAudioTrack(int, bool& audio) override { return audio = true, 0; }
        int TrackStart(int track, CMsf& start) override {
            // Track 2 starts at 3:10, which is 190 seconds. The id 0c016602 follows from these
            // times: the digit sums 2 and 1+9+0 add up to 12 (0c), the playing time is 360 - 2 =
            // 358 seconds (0166), and there are 2 tracks (02).
            start = track == 1 ? CMsf{0, 2, 0} : CMsf{3, 10, 0};
            return 0;
        }
        int LeadOut(CMsf& leadOut) override { return leadOut = {6, 0, 0}, 0; }
    };
    std::unique_ptr<qv2::ICdAudioDisc> Open(const std::string& drive, int& error) override {
        drives.push_back(drive);
        // The drive is noted even when there is no disc. Only this path writes error and returns
        // null.
        if (!hasDisc) {
            error = qv2::kCdCannotOpen;
            return nullptr;
        }
        return std::make_unique<Disc>();
    }
    bool hasDisc = true;
    Lines drives;
};

// The lines stand as GetLines hands them over, already split and without line ends. The closing
// "." is needed, because the client treats an entry without it as incomplete.
const Lines kEntry = {"210 rock 0c016602 CD database entry follows", "DTITLE=Artist / Album", "EXTD= YEAR: 1999",
                      "TTITLE0=One", "TTITLE1=Two", "."};

// Rows 9 and 10 are the boundary where the padding zero disappears.
TEST(TrackRows, NumberedWithTwoDigits) {
    EXPECT_EQ(qv2::cddb::TrackRows(0), Lines{});
    const Lines twelve = qv2::cddb::TrackRows(12);
    ASSERT_EQ(twelve.size(), 12u);
    EXPECT_EQ(twelve.front(), "Track 01");
    EXPECT_EQ(twelve[8], "Track 09");
    EXPECT_EQ(twelve[9], "Track 10");
    EXPECT_EQ(twelve.back(), "Track 12");
}

class LookUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        http.replies["query"] = {"200 rock 0c016602 Artist / Album"};
        http.replies["read"] = kEntry;
    }
    // The site has the form of a list entry, a host followed by a place in parentheses. Only the
    // host may end up in the URL.
    CLookupResult Run(const std::string& category, const std::string& site = "cddb.example (Somewhere)") {
        return qv2::cddb::LookUp(http, device, "E:\\", site, category);
    }
    FakeHttp http;
    FixedDevice device;
};

// The word "automatic" is matched with its exact case, so "Automatic" is sent to the server as a
// category name. The query goes out even when a category was chosen, hence two URLs in each case.
TEST_F(LookUpTest, AutomaticReadsTheQueriedCategoryAndAChosenOneIsUsedAsIs) {
    const struct {
        const char* chosen;
        const char* read;
    } cases[] = {{"automatic", "rock"}, {"jazz", "jazz"}, {"Automatic", "Automatic"}};
    for (const auto& c : cases) {
        http.urls.clear();
        const CLookupResult result = Run(c.chosen);
        EXPECT_EQ(result.outcome, CLookupResult::Outcome::Found) << c.chosen;
        EXPECT_EQ(result.category, c.read);
        ASSERT_EQ(http.urls.size(), 2u);
        EXPECT_EQ(http.urls[0].rfind("http://cddb.example/~cddb/cddb.cgi?cmd=cddb+query+0c016602+", 0), 0u);
        // The "&" after the id makes sure that nothing else was appended to it.
        EXPECT_NE(http.urls[1].find(std::string("cmd=cddb+read+") + c.read + "+0c016602&"), std::string::npos);
        EXPECT_EQ(result.entry.m_strArtist, "Artist");
        EXPECT_EQ(result.entry.m_tracks, (Lines{"01 One", "02 Two"}));
    }
    EXPECT_EQ(device.drives.front(), "E:\\");
}

// An inexact match counts as not found even when its list holds a single disc. One recorded URL
// means that the query was sent and no read followed.
TEST_F(LookUpTest, NoExactMatchReadsNothing) {
    for (const Lines& reply : {Lines{"211 Found inexact matches", "rock 0c016602 A / B", "."}, Lines{}}) {
        http.urls.clear();
        http.replies["query"] = reply;
        const CLookupResult result = Run("automatic");
        EXPECT_EQ(result.outcome, CLookupResult::Outcome::NotFound);
        EXPECT_EQ(http.urls.size(), 1u);
        EXPECT_EQ(result.entry, CCddbEntry{});
    }
}

// The table of contents is read before any request, since the query is built from it.
TEST_F(LookUpTest, WithoutAudioDiscNoServerIsAsked) {
    device.hasDisc = false;
    EXPECT_EQ(Run("automatic").outcome, CLookupResult::Outcome::NoTable);
    EXPECT_TRUE(http.urls.empty());
}

TEST_F(LookUpTest, TransportErrorsAndHostsThatAreNoServerNameReachTheCaller) {
    http.fail = true;
    EXPECT_THROW(Run("automatic"), qv2::HttpError);
    // The fake must work again and its list must be empty here. Otherwise the next exception could
    // come from the transport, and the URL of the first call would still be counted.
    http.fail = false;
    http.urls.clear();
    EXPECT_THROW(Run("automatic", "evil.example/path?x (Nowhere)"), qv2::HttpError);
    EXPECT_TRUE(http.urls.empty());
}

// A track renamed by a lookup is looked for under its name on the CD.
TEST(PathOnDisc, RenamedTracksAreFoundAsTrackFiles) {
    // A name is mapped back only if it starts with two digits and a space and ends in .cda; the
    // digits alone pick the track, so "12 A Song.cda" gives Track12.cda even if the title is empty
    // or contains "Track". Other names are appended to the folder unchanged.
    const struct {
        const char* name;
        const char* path;
    } cases[] = {{"Track01.cda", "f:\\Track01.cda"},
                 {"01 One.cda", "f:\\Track01.cda"},
                 {"12 A Song.cda", "f:\\Track12.cda"},
                 {"01 .cda", "f:\\Track01.cda"},
                 {"03 Track of my life.cda", "f:\\Track03.cda"},
                 {"Track 5.cda", "f:\\Track 5.cda"},
                 {"1999.txt", "f:\\1999.txt"},
                 {"song.mp3", "f:\\song.mp3"}};
    for (const auto& c : cases) EXPECT_EQ(qv2::cddb::PathOnDisc("f:\\", c.name), c.path) << c.name;
}

CQVDisc AudioDisc(int tracks) {
    CQVDisc disc;
    disc.m_strNumber = "4";
    disc.m_strName = "Untitled";
    disc.m_strArtist = "old";
    for (int i = 1; i <= tracks; ++i) {
        CQVFileData record;
        record.m_strFolder = "f:\\";
        // The names carry the same two-digit numbers as the files on an audio CD, so record 9 is
        // Track09.cda and record 10 is Track10.cda.
        record.m_strFileName = std::string(i <= 9 ? "Track0" : "Track") + std::to_string(i) + ".cda";
        disc.m_files.push_back(record);
    }
    return disc;
}

Lines FileNames(const CQVDisc& disc) {
    Lines names;
    for (const auto& f : disc.m_files) names.push_back(f.m_strFileName.str());
    return names;
}

TEST(ApplyToDisc, TrackNamesGoIntoTheFileRecordsInOrder) {
    // Row i goes to record i and gets .cda appended; surplus rows are dropped. Each unwanted
    // character becomes one underscore, so "\r\n" turns into two.
    const struct {
        int files;
        Lines tracks;
        Lines names;
    } cases[] = {
        {2, {"01 One", "02 Two"}, {"01 One.cda", "02 Two.cda"}},
        // More records than track rows: the rest keep their names.
        {3, {"01 One", "02 Two"}, {"01 One.cda", "02 Two.cda", "Track03.cda"}},
        {1, {"01 One", "02 Two"}, {"01 One.cda"}},
        {2, {}, {"Track01.cda", "Track02.cda"}},
        // What a server sends must not break folder paths: backslash and controls.
        {2, {"01 Back\\slash", "02 Line\r\nend"}, {"01 Back_slash.cda", "02 Line__end.cda"}},
    };
    for (const auto& c : cases) {
        CQVDisc disc = AudioDisc(c.files);
        qv2::cddb::CCddbResult result;
        result.trackNames = c.tracks;
        // Replacing the artist is the default, so it is switched off here to show that track names
        // alone leave "old" in place.
        result.replaceArtist = false;
        qv2::cddb::ApplyToDisc(disc, result);
        EXPECT_EQ(FileNames(disc), c.names);
        EXPECT_EQ(disc.m_strArtist, "old");
    }
}

TEST(ApplyToDisc, ArtistWithAndWithoutYear) {
    // The year text is put in parentheses as received, including anything after the digits. An
    // empty year adds no parentheses.
    const struct {
        const char* artist;
        const char* year;
        const char* stored;
    } cases[] = {{"Artist", "1999", "Artist (1999)"}, {"Artist", "", "Artist"}, {"Artist", "1993 ID3G: 13", "Artist (1993 ID3G: 13)"}};
    for (const auto& c : cases) {
        CQVDisc disc = AudioDisc(1);
        qv2::cddb::CCddbResult result;
        result.artist = c.artist;
        result.year = c.year;
        qv2::cddb::ApplyToDisc(disc, result);
        EXPECT_EQ(disc.m_strArtist, c.stored);
        EXPECT_EQ(disc.m_strName, "Untitled");  // the name is the tree's to change
    }
}

// A title that starts with digits stays as it is. Backslash, CR and LF are replaced one for one,
// which is why "\r\n" leaves two underscores between B and C.
TEST(ApplyToDisc, AlbumTitleIsSafeForTheTreeText) {
    EXPECT_EQ(qv2::cddb::DiscNameFromTitle("12 Songs"), "12 Songs");
    EXPECT_EQ(qv2::cddb::DiscNameFromTitle("A\\B\r\nC"), "A_B__C");
}

}  // namespace
