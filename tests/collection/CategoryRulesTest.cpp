// The category rules and the walks over every disc and file, without windows.
#include <gtest/gtest.h>

#include <memory>

#include "collection/CategoryRules.h"
#include "core/DiscList.h"

namespace qv2::categories {
namespace {

using Names = std::vector<std::string>;

// Builds a disc from its number, its own category names and one name list per file. Each file gets
// the same name "f", so tests tell files apart by position alone. An empty `files` gives a disc
// without files, and an empty inner list gives a file without categories.
std::shared_ptr<CQVDisc> Disc(const std::string& number, Names categories, std::vector<Names> files) {
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = number;
    disc->m_categories = std::move(categories);
    for (auto& f : files) {
        CQVFileData record;
        record.m_strFileName = "f";
        record.m_categories = std::move(f);
        disc->m_files.push_back(std::move(record));
    }
    return disc;
}

TEST(CategoryRules, CreationComparesExactlyRenamingIgnoresCase) {
    const Names all = {"Rock", "Jazz"};
    EXPECT_TRUE(IsListed(all, "Rock"));
    EXPECT_FALSE(IsListed(all, "rock"));  // Rock and rock are two categories

    // The list holds no "ROCK", yet that name is refused, because a rename compares without regard
    // to case. The empty name is refused too. "Rock " passes: the trailing blank counts, so
    // nothing is trimmed before the comparison.
    const Names both = {"Rock", "rock", "Jazz"};
    struct Case {
        const char* newName;
        bool refused;
    } cases[] = {
        {"ROCK", true}, {"rock", true}, {"jAZZ", true}, {"", true}, {"Blues", false}, {"Rock ", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsRenameRefused(both, c.newName), c.refused) << c.newName;
}

TEST(CategoryRules, AttachingTwiceLeavesOneEntry) {
    Names attached;
    EXPECT_TRUE(AttachOnce(attached, "Rock"));
    EXPECT_FALSE(AttachOnce(attached, "Rock"));
    EXPECT_TRUE(AttachOnce(attached, "rock"));
    EXPECT_EQ(attached, (Names{"Rock", "rock"}));
}

// Traces one list with a duplicate: A B A becomes C B A, since the second A is left alone.
// Removing A then takes that one and leaves C B, so the next removal finds nothing and returns
// false.
TEST(CategoryRules, RemoveAndReplaceTouchOnlyTheFirstEqualName) {
    Names names = {"A", "B", "A"};
    EXPECT_TRUE(ReplaceFirst(names, "A", "C"));
    EXPECT_EQ(names, (Names{"C", "B", "A"}));
    EXPECT_TRUE(RemoveFirst(names, "A"));
    EXPECT_FALSE(RemoveFirst(names, "A"));
    EXPECT_FALSE(ReplaceFirst(names, "a", "x"));
    EXPECT_EQ(names, (Names{"C", "B"}));
}

class CategoryWalks : public ::testing::Test {
protected:
    void SetUp() override {
        // Disc 1 carries names on itself and on its files, disc 2 has "Rock" on its file but not
        // on itself, and disc 3 is empty. A walk that skipped the files of a disc without the name
        // would miss disc 2.
        m_catalogue.m_pCategories = {"Rock", "Jazz", "Live"};
        m_catalogue.Append(Disc("1", {"Rock", "Live"}, {{"Rock"}, {}, {"Jazz", "Rock"}}));
        m_catalogue.Append(Disc("2", {"Jazz"}, {{"Live", "Rock"}}));
        m_catalogue.Append(Disc("3", {}, {}));
    }
    // Both arguments are positions from 0, not disc numbers: FileNames(1, 0) is the first file of
    // disc "2".
    Names FileNames(std::size_t disc, std::size_t file) const { return m_catalogue[disc].m_files[file].m_categories; }

    CDiscList m_catalogue;
};

TEST_F(CategoryWalks, RenameReachesEveryDiscAndFile) {
    RenameEverywhere(m_catalogue, "Rock", "Hard Rock");
    EXPECT_EQ(m_catalogue.m_pCategories, (Names{"Hard Rock", "Jazz", "Live"}));
    EXPECT_EQ(m_catalogue[0].m_categories, (Names{"Hard Rock", "Live"}));
    EXPECT_EQ(FileNames(0, 0), (Names{"Hard Rock"}));
    EXPECT_EQ(FileNames(0, 2), (Names{"Jazz", "Hard Rock"}));
    EXPECT_EQ(FileNames(1, 0), (Names{"Live", "Hard Rock"}));
    EXPECT_EQ(m_catalogue[1].m_categories, (Names{"Jazz"}));
}

TEST_F(CategoryWalks, DeleteRemovesTheNamesFromEveryDiscAndFile) {
    // "Unknown" is attached nowhere, so a name without a match must not stop the walk or disturb
    // other names.
    RemoveFromDiscsAndFiles(m_catalogue, {"Rock", "Live", "Unknown"});
    EXPECT_EQ(m_catalogue[0].m_categories, Names{});
    EXPECT_EQ(FileNames(0, 0), Names{});
    EXPECT_EQ(FileNames(0, 2), (Names{"Jazz"}));
    EXPECT_EQ(FileNames(1, 0), Names{});
    EXPECT_EQ(m_catalogue[1].m_categories, (Names{"Jazz"}));
    // The catalogue's own list is the caller's.
    EXPECT_EQ(m_catalogue.m_pCategories, (Names{"Rock", "Jazz", "Live"}));
}

}  // namespace
}  // namespace qv2::categories
