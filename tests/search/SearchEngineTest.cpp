// The search engine over small catalogues, with a host that records what a window
// would show and can act from inside the search as window events would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search/SearchEngine.h"

namespace qv2::search {
namespace {

// Runs the search engine without any window over catalogues built in memory, and checks which hits
// it yields, in what order, and how it copes with events that cancel it or change the catalogue
// midway. Disc() makes the records, Add() puts them into the host's catalogue, Run() fills the
// request and calls DoSearch(), and the engine reports back to RecordingHost, whose vectors the
// tests inspect. The pump number passed to onEvents lets a test act at an exact point of a search.
// This relies on the zero event interval from SetUp(), which keeps the clock out of it.
struct FileSpec {
    std::string name;
    std::string size = "0";
    std::vector<std::string> categories = {};
};

// Disc categories and file categories are set apart from each other because name searches are
// tested against the former and file searches against the latter.
std::shared_ptr<CQVDisc> Disc(const std::string& number, const std::string& name,
                              std::vector<std::string> categories = {}, const std::vector<FileSpec>& files = {}) {
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = number;
    disc->m_strName = name;
    disc->m_strLocation = "home";
    disc->m_categories = std::move(categories);
    for (const FileSpec& f : files) {
        CQVFileData record;
        record.m_strFileName = f.name;
        record.m_strSize = f.size;
        record.m_strFolder = "e:\\";
        record.m_strDrive = "e:";
        record.m_categories = f.categories;
        disc->m_files.push_back(std::move(record));
    }
    return disc;
}

// Holds the catalogue by pointer so that a test can swap or drop it while a search is running;
// Catalogue() may then return another list, or null.
class RecordingHost : public ISearchHost {
public:
    std::unique_ptr<CDiscList> catalogue = std::make_unique<CDiscList>();
    std::vector<CSearchHit> hits;  // in the order they arrived
    std::vector<CSearchProgress> pumps;
    // Starts at -1 so that a search that never reports a count can be told from one that reports
    // zero.
    int shownCount = -1;
    int categoriesShown = 0;
    std::function<void(int pump)> onEvents;  // what the window events do

    const CDiscList* Catalogue() const override { return catalogue.get(); }
    void AddHit(CSearchHit hit) override { hits.push_back(std::move(hit)); }
    void ShowFoundCount(int count) override { shownCount = count; }
    void ShowCategories() override { ++categoriesShown; }
    void ProcessPendingEvents(const CSearchProgress& progress) override {
        // Recorded before the hook runs, so pump numbers start at 1 and the vector already counts
        // the call the hook acts in.
        pumps.push_back(progress);
        if (onEvents) onEvents(static_cast<int>(pumps.size()));
    }

    // The rows as the result window lists them, top first: the name column and the number.
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        // Read backwards because the result window puts later hits on top: arrivals 1, 2, 3 are
        // listed as 3, 2, 1.
        for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
            const CQVFileData* record = it->Record();
            // A hit without a file record is a disc hit, so the disc's name takes the name column.
            const std::string name = record ? record->m_strFileName.str() : it->disc->m_strName;
            rows.push_back(name + "|" + it->disc->m_strNumber);
        }
        return rows;
    }
};

class SearchEngineTest : public ::testing::Test {
protected:
    void Add(std::shared_ptr<CQVDisc> disc) { m_host.catalogue->Append(std::move(disc)); }
    // Unless a scope is passed, the categories decide it: none means kScopeAll, some mean
    // kScopeByCategory. Searching by category with nothing selected therefore needs the explicit
    // argument.
    int Run(const std::string& pattern, const char* kind, std::vector<std::string> categories = {},
            std::optional<const char*> scope = std::nullopt) {
        m_request.m_strPattern = pattern;
        m_request.m_strKind = kind;
        // Must come before the next line, which moves the categories away and leaves nothing
        // reliable to test for emptiness.
        m_request.m_strScope = scope ? *scope : categories.empty() ? kScopeAll : kScopeByCategory;
        m_request.m_categories = std::move(categories);
        // Raised for each run, since tests search repeatedly with one engine and some of those
        // searches are cancelled.
        m_engine.m_bContinueSearch = 1;
        return m_engine.DoSearch(m_request);
    }

    RecordingHost m_host;
    // Must be declared after m_host, because members are built in the order of declaration and the
    // engine is built from the host.
    CSearchEngine m_engine{m_host};
    CSearchRequest m_request;

    // With a zero interval the events run at every cancel point; with any real interval the pump
    // counts would depend on the speed of the machine.
    void SetUp() override { m_engine.SetEventInterval(CSearchEngine::Clock::duration::zero()); }
};

TEST(SearchTexts, ColumnsOfAFileRow) {
    struct Case {
        const char* name;
        const char* fileName;
        const char* type;
    } cases[] = {
        {"song.mp3", "song", "MP3"},
        {"song.mp3.bak", "song.mp3", "BAK"},
        {"README", "README", ""},
        {".hidden", ".hidden", ""},
        {"trailing.", "trailing", ""},
    };
    for (const Case& c : cases) {
        // The split is at the last dot, so song.mp3.bak gives song.mp3 and BAK. A dot in first
        // place belongs to the name, and one at the end is dropped.
        EXPECT_EQ(ResultFileName(c.name), c.fileName) << c.name;
        EXPECT_EQ(ResultType(c.name), c.type) << c.name;
    }
    // Joining the columns cannot restore the stored case, since the type column is upper-cased: by
    // default the type is lowered, and passing false keeps it as shown.
    EXPECT_EQ(FullNameOfRow("song", "MP3"), "song.mp3");
    EXPECT_EQ(FullNameOfRow("README", ""), "README");
    EXPECT_EQ(FullNameOfRow("song", "MP3", false), "song.MP3");
}

TEST(SearchTexts, SizeColumnReadsTheLeadingNumberInSinglePrecision) {
    struct Case {
        const char* bytes;
        const char* shown;
    } cases[] = {
        {"3145728", "3.000 MB"},
        {"1572864", "1.500 MB"},
        {"", "0.000 MB"},
        {"abc", "0.000 MB"},
        {"2097152xyz", "2.000 MB"},
        // A float keeps 24 bits: 16 GiB + 1 KiB rounds to 16 GiB.
        {"17179870000", "16384.000 MB"},
    };
    // 17179870000 is 816 bytes above 16 GiB, where neighbouring floats lie 2048 apart, so it
    // rounds down. Computed in double precision it would show 16384.001 MB.
    for (const Case& c : cases) EXPECT_EQ(ResultSize(c.bytes), c.shown) << c.bytes;
}

TEST(SearchTexts, ATitledTrackIsOpenedAsItsTrackFile) {
    struct Case {
        const char* stored;
        const char* onCd;
    } cases[] = {
        {"e:\\01 Intro.cda", "e:\\Track01.cda"},
        {"e:\\music\\03 Song Title.cda", "e:\\music\\Track03.cda"},
        {"e:\\Track05.cda", "e:\\Track05.cda"},  // untitled
        {"e:\\Intro.cda", "e:\\Track.cda"},      // no blank: no number, as always
        {"e:\\song.mp3", "e:\\song.mp3"},
        {"e:\\01 Intro.CDA", "e:\\01 Intro.CDA"},  // both tests are case-sensitive
    };
    // The number is the text before the first blank: "03 Song Title.cda" has two blanks and still
    // yields 03, and the folder in front is kept.
    for (const Case& c : cases) EXPECT_EQ(TrackPathOnCd(c.stored), c.onCd) << c.stored;
}

TEST(SearchTexts, MatchingFoldsOnlyAToZ) {
    struct Case {
        const char* text;
        const char* pattern;
        bool match;
    } cases[] = {
        {"My CD", "cd", true},      {"Abcde", "cd", true},       {"Other", "cd", false},
        {"SONG.MP3", ".mp3", true}, {"x", "", true},             {"ab", "abc", false},
        {"Caf\xc9", "caf\xe9", false},  // bytes above A-Z keep their case
        {"a b", "a b", true},       {"aab", "ab", true},
    };
    // "aab" with "ab" guards the restart after a partial match: offset 0 fails at the second
    // letter, and the match is found only by trying again from offset 1.
    for (const Case& c : cases) EXPECT_EQ(ContainsFolded(c.text, c.pattern), c.match) << c.text << " / " << c.pattern;
}

TEST_F(SearchEngineTest, DiscNamesAreListedLastDiscFirst) {
    Add(Disc("1", "My CD"));
    Add(Disc("2", "Abcde"));
    Add(Disc("3", "Other"));
    EXPECT_EQ(Run("cd", kKindNames), 2);
    EXPECT_EQ(m_host.Rows(), (std::vector<std::string>{"Abcde|2", "My CD|1"}));
    EXPECT_EQ(m_host.shownCount, 2);
}

TEST_F(SearchEngineTest, HitsComeThreeTwoOne) {
    for (const char* n : {"1", "2", "3"}) Add(Disc(n, std::string("Disc ") + n));
    EXPECT_EQ(Run("disc", kKindNames), 3);
    EXPECT_EQ(m_host.Rows(), (std::vector<std::string>{"Disc 3|3", "Disc 2|2", "Disc 1|1"}));
}

TEST_F(SearchEngineTest, FileHitsKeepTheDiscsFileOrder) {
    Add(Disc("1", "A", {}, {{"a.mp3"}, {"b.txt"}, {"c.mp3"}}));
    Add(Disc("2", "B", {}, {{"song.mp3"}, {"song.mp3.bak"}, {"README"}}));
    // Two reversals cancel out here. The engine examines a disc's files from last to first and the
    // list puts later hits on top, so disc 1 delivers c.mp3, then a.mp3, and reads a.mp3, c.mp3.
    EXPECT_EQ(Run(".MP3", kKindFiles), 4);
    EXPECT_EQ(m_host.Rows(),
              (std::vector<std::string>{"song.mp3|2", "song.mp3.bak|2", "a.mp3|1", "c.mp3|1"}));
    EXPECT_EQ(m_host.shownCount, 4);
}

TEST_F(SearchEngineTest, StarIsAPlainCharacterOverEveryDisc) {
    Add(Disc("1", "Best*Of", {"Music"}));
    Add(Disc("2", "Other", {"Music"}));
    // In this scope the star is looked for as text, so "Other" fails; by category, as the next
    // test shows, it lets every name pass.
    EXPECT_EQ(Run("*", kKindNames), 1);
    EXPECT_EQ(m_host.Rows(), (std::vector<std::string>{"Best*Of|1"}));
}

// Order and extra categories do not matter, but letter case does: disc 2 carries "music" and
// fails. Lower and None also contain an "o", so the second case shows that the name alone is not
// enough.
TEST_F(SearchEngineTest, ByCategoryNeedsEveryCategoryExactly) {
    Add(Disc("1", "Both", {"Live", "Music"}, {{"both.mp3", "0", {"Music", "Live"}}, {"one.mp3", "0", {"Music"}}}));
    Add(Disc("2", "Lower", {"music", "Live"}, {{"lower.mp3", "0", {"music", "Live"}}}));
    Add(Disc("3", "More", {"Music", "Rock", "Live"}, {{"more.mp3", "0", {"Rock", "Live", "Music"}}}));
    Add(Disc("4", "None", {}, {{"none.mp3"}}));

    struct Case {
        const char* kind;
        const char* pattern;
        std::vector<std::string> rows;
    } cases[] = {
        {kKindNames, "*", {"More|3", "Both|1"}},
        {kKindNames, "o", {"More|3", "Both|1"}},
        {kKindNames, "both", {"Both|1"}},
        {kKindFiles, "*", {"more.mp3|3", "both.mp3|1"}},
        {kKindFiles, "MORE", {"more.mp3|3"}},
    };
    for (const Case& c : cases) {
        m_host.hits.clear();
        Run(c.pattern, c.kind, {"Music", "Live"});
        EXPECT_EQ(m_host.Rows(), c.rows) << c.kind << " " << c.pattern;
    }
    // One call for each of the five searches by category.
    EXPECT_EQ(m_host.categoriesShown, 5);
}

TEST_F(SearchEngineTest, NoSelectedCategoryLetsEveryDiscPass) {
    Add(Disc("1", "A", {"Rock"}));
    Add(Disc("2", "B"));
    // Having all of zero categories is true of any disc, even disc 2, which has none.
    EXPECT_EQ(Run("*", kKindNames, {}, kScopeByCategory), 2);
}

TEST_F(SearchEngineTest, EmptyCatalogueFindsNothing) {
    EXPECT_EQ(Run("x", kKindFiles), 0);
    EXPECT_EQ(m_host.shownCount, 0);
    // The host now returns null instead of an empty list, and the engine must answer zero all the
    // same.
    m_host.catalogue.reset();
    EXPECT_EQ(Run("x", kKindNames), 0);
    EXPECT_EQ(m_host.shownCount, 0);
}

TEST_F(SearchEngineTest, EventsRunAtEveryCancelPoint) {
    Add(Disc("1", "A", {"Music", "Live"}, {{"a1", "0", {"Music", "Live"}}, {"a2"}}));
    Add(Disc("2", "B", {"Music"}, {{"b1", "0", {"Music", "Live"}}}));
    struct Case {
        const char* kind;
        std::vector<std::string> categories;
        std::size_t pumps;
    } cases[] = {
        {kKindNames, {}, 2},                 // one per disc
        {kKindFiles, {}, 3},                 // one per file
        {kKindNames, {"Music", "Live"}, 2},  // one per lookup; disc 2 has too few categories
        {kKindFiles, {"Music", "Live"}, 4},  // a2 has too few categories
    };
    // A record with fewer categories than were selected is turned down before any lookup and so
    // causes no pump. For files by category that makes 2 for a1, 0 for a2 and 2 for b1, 4 in all.
    for (const Case& c : cases) {
        m_host.pumps.clear();
        Run("*", c.kind, c.categories, c.categories.empty() ? kScopeAll : kScopeByCategory);
        EXPECT_EQ(m_host.pumps.size(), c.pumps) << c.kind << " " << c.categories.size();
    }
}

TEST_F(SearchEngineTest, ProgressShowsEachDiscAndTheFileBeingExamined) {
    Add(Disc("1", "A", {}, {{"x.txt"}, {"y.txt"}}));
    Add(Disc("5", "B", {}, {{"z.txt"}}));
    Run("q", kKindFiles);
    ASSERT_EQ(m_host.pumps.size(), 3u);
    EXPECT_EQ(m_host.pumps[0].discCount, 2);
    // The step counts discs from 1 and is not the disc's number: disc 5 is step 2. File y.txt
    // comes before x.txt because files are examined from the last to the first.
    const std::pair<int, std::string> seen[] = {{1, "y.txt"}, {1, "x.txt"}, {2, "z.txt"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(m_host.pumps[i].discSteps, seen[i].first);
        EXPECT_EQ(m_host.pumps[i].fileName, seen[i].second);
    }
    EXPECT_EQ(m_host.pumps[2].discNumber, "5");
    EXPECT_EQ(m_host.pumps[2].discName, "B");
}

TEST_F(SearchEngineTest, CancelStopsTheSearchAtTheNextTest) {
    for (const char* n : {"1", "2", "3"}) Add(Disc(n, "hit", {"C"}, {{"hit1", "0", {"C"}}, {"hit2", "0", {"C"}}}));
    m_host.onEvents = [this](int pump) {
        if (pump == 1) m_engine.Cancel();
    };
    // The file examined when the cancel came is still listed.
    EXPECT_EQ(Run("hit", kKindFiles), 1);
    EXPECT_EQ(m_host.pumps.size(), 1u);
    EXPECT_EQ(m_engine.Progress().discSteps, 1);

    // By category: the test that was running fails; the bar still steps through
    // every disc, but no more file is examined.
    m_host.hits.clear();
    // The hook's pump number is the size of this vector, so without emptying it "pump == 1" would
    // never come again and the search would run uncancelled.
    m_host.pumps.clear();
    EXPECT_EQ(Run("*", kKindFiles, {"C"}), 0);
    EXPECT_EQ(m_host.pumps.size(), 1u);
    EXPECT_EQ(m_engine.Progress().discSteps, 3);

    m_host.hits.clear();
    m_host.pumps.clear();
    m_host.onEvents = [this](int pump) {
        if (pump == 2) m_engine.Cancel();
    };
    EXPECT_EQ(Run("hit", kKindNames), 2);  // disc names: the disc of the cancel is listed
}

TEST_F(SearchEngineTest, AClearedCatalogueEndsTheSearchAndTheHitsStayValid) {
    for (const char* n : {"1", "2", "3"}) Add(Disc(n, "d", {}, {{"f1"}, {"f2"}}));
    m_host.onEvents = [this](int pump) {
        // Pumps 1 and 2 are the files of disc 1. Pump 3 falls on f2 of disc 2, which is no longer
        // listed because its disc went with the old catalogue, leaving two hits.
        if (pump == 3) m_host.catalogue = std::make_unique<CDiscList>();
    };
    EXPECT_EQ(Run("f", kKindFiles), 2);
    EXPECT_EQ(m_host.pumps.size(), 3u);
    // The hits hold their discs: the records are still there to show.
    EXPECT_EQ(m_host.Rows(), (std::vector<std::string>{"f1|1", "f2|1"}));
}

TEST_F(SearchEngineTest, DeletedDiscsAreSkippedAndNothingDangles) {
    for (const char* n : {"1", "2", "3"}) Add(Disc(n, "d" + std::string(n), {}, {{"f1"}, {"f2"}}));
    m_host.onEvents = [this](int pump) {
        if (pump == 1) {
            m_host.catalogue->RemoveDisc("1");  // the disc being examined
            m_host.catalogue->RemoveDisc("3");  // a disc not reached yet
        }
    };
    EXPECT_EQ(Run("f", kKindFiles), 2);
    // Disc 1 stops at the file examined when it went; disc 3 is never searched.
    EXPECT_EQ(m_host.Rows(), (std::vector<std::string>{"f1|2", "f2|2"}));
    // One pump for disc 1, two for disc 2, none for disc 3.
    EXPECT_EQ(m_host.pumps.size(), 3u);

    m_host.hits.clear();
    // Only disc 2 is left, and it goes while its own name is being examined. Unlike after a
    // cancel, the item under examination is then not listed.
    m_host.onEvents = [this](int) { m_host.catalogue->RemoveDisc("2"); };
    EXPECT_EQ(Run("d", kKindNames), 0);
}

TEST_F(SearchEngineTest, CategoriesChangedDuringTheTestAreReadAgain) {
    Add(Disc("1", "d", {}, {{"f", "0", {"A", "B"}}}));
    // Refers to the vector and not to its elements, so it stays usable when the hook's push_back
    // moves them; it needs disc 1 to stay in the catalogue.
    auto& categories = (*m_host.catalogue)[0].m_files[0].m_categories;
    m_host.onEvents = [&](int pump) {
        // Attaching reallocates the list under the test.
        if (pump == 1) {
            for (int i = 0; i < 100; ++i) categories.push_back("X" + std::to_string(i));
        }
        if (pump == 2) categories.clear();
    };
    // Both lookups were made before the list changed the second time.
    EXPECT_EQ(Run("*", kKindFiles, {"A", "B"}), 1);
    EXPECT_EQ(m_host.pumps.size(), 2u);
}

TEST_F(SearchEngineTest, APacedSearchStillLetsEventsRun) {
    std::vector<FileSpec> files(5000, FileSpec{"file.txt"});
    for (int d = 0; d < 4; ++d) Add(Disc(std::to_string(d), "d", {}, files));
    m_engine.SetEventInterval(std::chrono::nanoseconds(1));
    m_host.onEvents = [this](int) { m_engine.Cancel(); };
    Run("file", kKindFiles);
    // The first reading of the clock lets the events run, and the cancel ends it.
    ASSERT_EQ(m_host.pumps.size(), 1u);
    // The exact number of files passed before the clock is first read is left open; it must only
    // fall within the first disc's 5000.
    EXPECT_LT(m_host.hits.size(), 5000u);

    m_host.onEvents = nullptr;
    m_host.pumps.clear();
    // An interval that never elapses gives no pump at all, and the search runs through all 4 x
    // 5000 files.
    m_engine.SetEventInterval(CSearchEngine::Clock::duration::max());
    EXPECT_EQ(Run("file", kKindFiles), 20000);
    EXPECT_TRUE(m_host.pumps.empty());
}

TEST_F(SearchEngineTest, ASecondSearchFromInsideTheFirstIsRefused) {
    Add(Disc("1", "a"));
    Add(Disc("2", "a"));
    // Starts at -1 so that the refusal's 0 proves the hook really made the inner call.
    int inner = -1;
    m_host.onEvents = [&](int pump) {
        // The inner call uses the same request and host as the outer one, so it must return before
        // touching either; the outer search still finds both discs.
        if (pump == 1) inner = m_engine.DoSearch(m_request);
    };
    EXPECT_EQ(Run("a", kKindNames), 2);
    EXPECT_EQ(inner, 0);
    // If the flag stayed up after the outer search, every later one would be refused as well.
    EXPECT_FALSE(m_engine.Running());
}

}  // namespace
}  // namespace qv2::search
