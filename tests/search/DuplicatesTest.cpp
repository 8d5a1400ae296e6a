// Duplicates and single copies over a small catalogue whose groups are known.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search/Duplicates.h"

namespace qv2::search {
namespace {

// Checks the search for duplicates and for single copies directly on catalogues built in memory,
// without files or windows. Disc turns short specs into discs, and Copy and Groups turn the hits
// back into text, so that whole results are compared at once, order included. The fixture's four
// discs hold near misses next to the real groups: names that differ in case, sizes one byte apart,
// and a file that lies twice on one disc.
struct FileSpec {
    std::string folder;
    std::string name;
    std::string size;
};

CDiscList::DiscPtr Disc(const std::string& number, const std::vector<FileSpec>& files) {
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = number;
    disc->m_strName = "Disc " + number;
    disc->m_strLocation = "home";
    for (const FileSpec& f : files) {
        CQVFileData record;
        record.m_strFolder = f.folder;
        record.m_strDrive = "e:";
        record.m_strFileName = f.name;
        // Sizes are stored as text, which is why the last test covers how such text is read as a
        // number.
        record.m_strSize = f.size;
        disc->m_files.push_back(std::move(record));
    }
    return disc;
}

// A copy as "disc folder name".
std::string Copy(const CSearchHit& hit) {
    // A hit refers to its disc and finds the record through it. The folder ends in a backslash, so
    // folder and name join without a separator, as in "1 e:\music\big.iso".
    const CQVFileData* record = hit.Record();
    return hit.disc->m_strNumber + " " + record->m_strFolder.str() + record->m_strFileName.str();
}

std::vector<std::vector<std::string>> Groups(const std::vector<CDuplicateGroup>& groups) {
    std::vector<std::vector<std::string>> shown;
    for (const auto& group : groups) {
        std::vector<std::string> copies;
        for (const auto& hit : group.copies) copies.push_back(Copy(hit));
        shown.push_back(copies);
    }
    return shown;
}

class Duplicates : public ::testing::Test {
protected:
    void SetUp() override {
        m_catalogue.Append(Disc("1", {{"e:\\music\\", "Song.mp3", "5000"},
                                      {"e:\\music\\", "big.iso", "700000000"},
                                      {"e:\\", "readme.txt", "100"},
                                      {"e:\\", "caf\xe9.txt", "7"},
                                      {"e:\\a\\", "twice.doc", "40"},
                                      {"e:\\b\\", "twice.doc", "40"},
                                      {"e:\\", "only-here.txt", "1"}}));
        m_catalogue.Append(Disc("2", {{"e:\\backup\\", "SONG.MP3", "5000"},  // differs only in case
                                      {"e:\\", "readme.txt", "101"},        // differs only in size
                                      {"e:\\", "CAF\xc9.txt", "7"},         // non-ASCII case is not folded
                                      {"e:\\old\\", "big.iso", "700000000"},
                                      {"e:\\", "twice.doc", "40"}}));
        m_catalogue.Append(Disc("3", {{"e:\\", "song.mp3", "5000"}, {"e:\\", "readme.txt", "100"}}));
        // A disc without files must neither disturb the grouping nor yield single copies.
        m_catalogue.Append(Disc("4", {}));
    }
    CDiscList m_catalogue;
};

TEST_F(Duplicates, GroupsByFoldedNameAndSizeMostWastedFirst) {
    const auto groups = FindDuplicates(m_catalogue);
    // Groups are ordered by waste, the size times the copies beyond the first: 700000000, then 2 x
    // 5000 = 10000, then 100, then 2 x 40 = 80. Disc 2's readme.txt has 101 bytes and stays out,
    // and the two caf names differ in a byte that is not folded. Within a group the copies follow
    // the order of the catalogue.
    EXPECT_EQ(Groups(groups), (std::vector<std::vector<std::string>>{
                                  {"1 e:\\music\\big.iso", "2 e:\\old\\big.iso"},
                                  {"1 e:\\music\\Song.mp3", "2 e:\\backup\\SONG.MP3", "3 e:\\song.mp3"},
                                  {"1 e:\\readme.txt", "3 e:\\readme.txt"},
                                  {"1 e:\\a\\twice.doc", "1 e:\\b\\twice.doc", "2 e:\\twice.doc"},
                              }));
    ASSERT_EQ(groups.size(), 4u);
    EXPECT_EQ(groups[0].WastedBytes(), 700000000u);
    EXPECT_EQ(groups[1].WastedBytes(), 10000u);
    // discs counts different discs and not copies: the last group has three copies on two discs.
    EXPECT_EQ(groups[1].discs, 3u);
    EXPECT_EQ(groups[2].WastedBytes(), 100u);
    EXPECT_EQ(groups[3].WastedBytes(), 80u);  // two copies beyond the first, one on the same disc
    EXPECT_EQ(groups[3].discs, 2u);
}

TEST_F(Duplicates, MinimumSizeLeavesSmallFilesOut) {
    // The minimum is inclusive, so the files of exactly 5000 bytes stay in; one byte more than the
    // largest file leaves nothing.
    const auto groups = FindDuplicates(m_catalogue, 5000);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[1].size, 5000u);
    EXPECT_TRUE(FindDuplicates(m_catalogue, 700000001).empty());
}

TEST_F(Duplicates, EqualWasteIsOrderedByName) {
    CDiscList list;
    // A.txt and b.txt both waste 10 bytes, and b.txt is listed first on disc 1, so catalogue order
    // would give the wrong result. c.txt wastes 20 and comes before both in spite of its name.
    list.Append(Disc("1", {{"e:\\", "b.txt", "10"}, {"e:\\", "A.txt", "10"}, {"e:\\", "c.txt", "20"}}));
    list.Append(Disc("2", {{"e:\\", "a.txt", "10"}, {"e:\\", "b.txt", "10"}, {"e:\\", "c.txt", "20"}}));
    EXPECT_EQ(Groups(FindDuplicates(list)), (std::vector<std::vector<std::string>>{
                                                {"1 e:\\c.txt", "2 e:\\c.txt"},
                                                {"1 e:\\A.txt", "2 e:\\a.txt"},
                                                {"1 e:\\b.txt", "2 e:\\b.txt"},
                                            }));
}

TEST_F(Duplicates, SingleCopiesAreTheFilesNoOtherDiscHolds) {
    const auto names = [&](const CDiscList::DiscPtr& disc) {
        std::vector<std::string> shown;
        for (const auto& hit : FindSingleCopies(m_catalogue, disc)) shown.push_back(Copy(hit));
        return shown;
    };
    // twice.doc is missing here because disc 2 has it too. The name and size must both match for
    // another disc to count: disc 2 keeps its readme.txt of 101 bytes as a single copy.
    EXPECT_EQ(names(m_catalogue.At(0)), (std::vector<std::string>{"1 e:\\caf\xe9.txt", "1 e:\\only-here.txt"}));
    EXPECT_EQ(names(m_catalogue.At(1)), (std::vector<std::string>{"2 e:\\readme.txt", "2 e:\\CAF\xc9.txt"}));
    // Both files of disc 3 are also on disc 1.
    EXPECT_TRUE(names(m_catalogue.At(2)).empty());
    EXPECT_TRUE(names(m_catalogue.At(3)).empty());

    // The document's current disc is a copy that shares the records: the same answer.
    auto copy = std::make_shared<CQVDisc>();
    // The copy is a different object from the disc in the catalogue, so the search must not take
    // the original for another disc that holds the same files.
    copy->CopySharingFiles(*m_catalogue.At(0));
    EXPECT_EQ(names(copy), names(m_catalogue.At(0)));

    // A file twice on one disc and nowhere else is still its last copy.
    CDiscList list;
    list.Append(Disc("1", {{"e:\\a\\", "x", "1"}, {"e:\\b\\", "X", "1"}}));
    // x and X fold to the same name, and both records are reported, not one for the pair.
    EXPECT_EQ(FindSingleCopies(list, list.At(0)).size(), 2u);
}

TEST(DuplicateSizes, SizeTextsReadAsBytes) {
    // Leading blanks are skipped and reading stops at the first character that is no digit, so
    // "12abc" gives 12 and text without digits gives 0. Values too large for 64 bits stay at
    // UINT64_MAX instead of wrapping round. 4294967296 is 2 to the power of 32 and would be lost
    // in a 32-bit number.
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"0", 0}, {"123", 123}, {"  42", 42}, {"12abc", 12}, {"", 0}, {"abc", 0},
        {"18446744073709551615", UINT64_MAX}, {"99999999999999999999", UINT64_MAX}, {"4294967296", 4294967296ULL},
    };
    for (const auto& [text, bytes] : cases) EXPECT_EQ(SizeInBytes(text), bytes) << text;
}

}  // namespace
}  // namespace qv2::search
