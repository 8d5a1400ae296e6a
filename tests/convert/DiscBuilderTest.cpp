// The converted discs: what a scan of the same disc would have made, numbered without
// clashes, in the order the document takes them over.
#include <gtest/gtest.h>

#include "convert/DiscBuilder.h"
#include "convert/SizeText.h"
#include "scan/DiscWalk.h"
#include "tests/scan/MemoryFolderSource.h"

namespace qv2::convert {
namespace {

using Folder = CDiscBuilder::FolderId;

// Checks how discs from a foreign listing are built, numbered and merged into a catalogue, and how
// size texts are read. AddDisc and AddFolder return ids that later calls need, so a parent is
// added before its children, and Finish then gives the finished list, highest number first.
// AppendConvertedDiscs takes that list from its end, which puts the discs into the catalogue in
// ascending order. Numbers reduces a list to its disc numbers in list order, so that tests can
// compare the order itself.
std::vector<std::string> Numbers(const CDiscList& list) {
    std::vector<std::string> numbers;
    for (const auto& disc : list) numbers.push_back(disc->m_strNumber);
    return numbers;
}

TEST(DiscBuilderTest, DiscMatchesWhatTheWalkRecordsForTheSameDisc) {
    // Root files r1 r2, folders A (a1, subfolder B with b1) and D (d1).
    CDiscBuilder builder;
    const auto disc = builder.AddDisc("12", "Backup", 'e');
    builder.AddFile(disc, CDiscBuilder::kRoot, "r1", 1);
    const Folder a = builder.AddFolder(disc, CDiscBuilder::kRoot, "A");
    builder.AddFile(disc, CDiscBuilder::kRoot, "r2", 2);
    const Folder d = builder.AddFolder(disc, CDiscBuilder::kRoot, "D");
    // B comes after D, the sibling of its parent, yet must appear under A in the tree text: the
    // order of adding folders may differ from the order of the tree.
    const Folder b = builder.AddFolder(disc, a, "B");
    builder.AddFile(disc, a, "a1", 3);
    builder.AddFile(disc, b, "b1", 4);
    // More than 32 bits can hold, so a size cut to 32 bits would show here.
    builder.AddFile(disc, d, "d1", 5000000000);
    const CDiscList converted = builder.Finish();

    test::MemoryFolderSource source;
    using test::FileEntry;
    using test::FolderEntry;
    source.Folder("", {FileEntry("r1", 1), FolderEntry("A"), FileEntry("r2", 2), FolderEntry("D")});
    source.Folder("A", {FolderEntry("B"), FileEntry("a1", 3)});
    source.Folder("A/B", {FileEntry("b1", 4)});
    source.Folder("D", {FileEntry("d1", 5000000000)});
    scan::CDiscWalk walk;
    // The same drive letter and the same "number name" title as given to the builder, since both
    // end up in the compared texts.
    walk.Run(source, "E:\\", "12 Backup");

    ASSERT_EQ(converted.size(), 1u);
    const CQVDisc& got = converted[0];
    EXPECT_EQ(got.m_strTree, scan::BuildTreeText(walk.Tree()));
    // Also compared with a fixed text, so that a mistake shared by builder and walk cannot pass.
    // One tab stands for each level, and every line ends in CR LF.
    EXPECT_EQ(got.m_strTree, "12 Backup\r\n\tA\r\n\t\tB\r\n\tD\r\n");
    ASSERT_EQ(got.FileCount(), walk.Files().size());
    for (std::size_t i = 0; i < got.FileCount(); ++i) {
        const auto& want = walk.Files()[i];
        EXPECT_EQ(got.m_files[i].m_strFileName, want.m_strFileName) << i;
        EXPECT_EQ(got.m_files[i].m_strFolder, want.m_strFolder) << i;
        EXPECT_EQ(got.m_files[i].m_strDrive, want.m_strDrive) << i;
        EXPECT_EQ(got.m_files[i].m_strSize, want.m_strSize) << i;
    }
    // Folder paths are stored in lower case with a closing backslash, while the tree text keeps
    // "A" as given.
    EXPECT_EQ(got.m_files[0].m_strFolder, "e:\\a\\");
    EXPECT_EQ(got.m_strLocation, "home");
    EXPECT_FALSE(got.m_strSavedAt.empty());
}

TEST(DiscBuilderTest, NamesKeepPathsAndTreeTextWhole) {
    CDiscBuilder builder;
    // Backslashes separate path parts, and tabs and line breaks shape the tree text, so inside a
    // name each becomes "_". Otherwise one folder could read as two.
    const auto disc = builder.AddDisc("1", "a\\b\nc");
    const Folder folder = builder.AddFolder(disc, CDiscBuilder::kRoot, "x\\y\tz");
    // An empty name becomes "_", so the folder still has a visible line in the tree.
    builder.AddFolder(disc, CDiscBuilder::kRoot, "");
    builder.AddFile(disc, folder, "Caf\xC3\xA9.txt", 1);  // UTF-8 in, Windows-1252 stored
    const CDiscList converted = builder.Finish();
    const CQVDisc& got = converted[0];
    EXPECT_EQ(got.m_strName, "a_b_c");
    EXPECT_EQ(got.m_strTree, "1 a_b_c\r\n\tx_y_z\r\n\t_\r\n");
    // No drive letter was given to AddDisc, so the path starts with d:.
    EXPECT_EQ(got.m_files[0].m_strFolder, "d:\\x_y_z\\");
    EXPECT_EQ(got.m_files[0].m_strFileName, "Caf\xE9.txt");
}

TEST(DiscBuilderTest, FolderAtFindsTheFolderOfThatName) {
    CDiscBuilder builder;
    const auto disc = builder.AddDisc("1", "x");
    const Folder music = builder.FolderAt(disc, CDiscBuilder::kRoot, "music");
    // A second call with the same parent and name returns the same folder. The parent counts too:
    // "music" inside "music" is another one.
    EXPECT_EQ(builder.FolderAt(disc, CDiscBuilder::kRoot, "music"), music);
    EXPECT_NE(builder.FolderAt(disc, music, "music"), music);
    // AddFolder does not look for an existing folder and makes a second "music" beside the first.
    EXPECT_NE(builder.AddFolder(disc, CDiscBuilder::kRoot, "music"), music);
}

struct NumberCase {
    const char* label;
    std::vector<std::string> wanted;  // in listing order
    std::vector<std::string> existing;
    std::vector<std::string> ascending;  // numbers of the result, last first reversed
};

class DiscNumbers : public ::testing::TestWithParam<NumberCase> {};

TEST_P(DiscNumbers, WholeNumbersAreKeptAndTheRestGetTheNextFree) {
    const NumberCase& c = GetParam();
    CDiscList target;
    for (const auto& number : c.existing) {
        auto disc = std::make_shared<CQVDisc>();
        disc->m_strNumber = number;
        target.Append(disc);
    }
    // The builder is given the catalogue so that it can avoid the numbers already used there.
    CDiscBuilder builder(&target);
    for (const auto& number : c.wanted) builder.AddDisc(number, "n" + number);
    const CDiscList converted = builder.Finish();
    std::vector<std::string> ascending = Numbers(converted);
    // Finish gives the highest number first, so the list is turned round before comparing.
    std::reverse(ascending.begin(), ascending.end());
    EXPECT_EQ(ascending, c.ascending);
}

// A whole number above zero is kept if it is free and not too large; "007" becomes 7. The other
// discs are numbered after the highest number known: with 2 and 9 in the catalogue, a second 2
// becomes 10, not 3. For "4", "", "x1", "0", "-2" the last four get 5 to 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscNumbers,
    ::testing::Values(NumberCase{"ascending", {"1", "2", "5"}, {}, {"1", "2", "5"}},
                      NumberCase{"sorted", {"5", "3", "1"}, {}, {"1", "3", "5"}},
                      NumberCase{"leading zeros", {"007"}, {}, {"7"}},
                      NumberCase{"no number", {"4", "", "x1", "0", "-2"}, {}, {"4", "5", "6", "7", "8"}},
                      // A disc without a number never takes one a later disc asks for.
                      NumberCase{"later wanted", {"", "1"}, {}, {"1", "2"}},
                      NumberCase{"repeated", {"2", "2"}, {}, {"2", "3"}},
                      NumberCase{"taken in the catalogue", {"1", "2"}, {"2", "9"}, {"1", "10"}},
                      NumberCase{"too large", {"12345678901"}, {}, {"1"}}),
    [](const auto& testInfo) {
        // Test names may hold only letters, digits and underscores, so "leading zeros" becomes
        // "leading_zeros". The cast is needed because isalnum is undefined for negative char
        // values.
        std::string name = testInfo.param.label;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(DiscBuilderTest, CategoriesAreCollectedOnceInTheOrderMet) {
    CDiscBuilder builder;
    const auto first = builder.AddDisc("1", "a");
    builder.AddDiscCategory(first, "Music");
    builder.AddFile(first, CDiscBuilder::kRoot, "f", 1);
    // Goes to the file added last to this disc. The repeated "Rock" and the empty name after it
    // add nothing.
    builder.AddFileCategory(first, "Rock");
    builder.AddFileCategory(first, "Rock");
    builder.AddFileCategory(first, "");
    const auto second = builder.AddDisc("2", "b");
    builder.AddDiscCategory(second, "Rock");
    builder.AddDiscCategory(second, "Music");
    builder.AddDiscCategory(second, "Music");
    builder.AddFileCategory(second, "Lost");  // no file yet: nothing to attach it to
    const CDiscList converted = builder.Finish();
    // Disc and file categories share this list. "Lost" is missing because it had no file to belong
    // to.
    EXPECT_EQ(converted.m_pCategories, (std::vector<std::string>{"Music", "Rock"}));
    const CQVDisc& one = *converted.FindDisc("1");
    EXPECT_EQ(one.m_categories, (std::vector<std::string>{"Music"}));
    EXPECT_EQ(one.m_files[0].m_categories, (std::vector<std::string>{"Rock"}));
    // Each disc keeps its own order, here the reverse of the shared list.
    EXPECT_EQ(converted.FindDisc("2")->m_categories, (std::vector<std::string>{"Rock", "Music"}));
}

TEST(DiscBuilderTest, NotesLocationAndDateAreTaken) {
    CDiscBuilder builder;
    const auto disc = builder.AddDisc("1", "");
    // A bare line feed becomes CR LF, while an existing CR LF is not doubled.
    builder.SetNotes(disc, "one\ntwo\r\nthree");
    builder.SetLocation(disc, "Anna");
    builder.SetSavedAt(disc, "March 05 2003");
    const CDiscList converted = builder.Finish();
    EXPECT_EQ(converted[0].m_strName, "Untitled");
    EXPECT_EQ(converted[0].m_strNotes, "one\r\ntwo\r\nthree");
    EXPECT_EQ(converted[0].m_strLocation, "Anna");
    EXPECT_EQ(converted[0].m_strSavedAt, "March 05 2003");
}

TEST(AppendConvertedDiscsTest, TakesTheDiscsLastFirstAndAddsNewCategories) {
    CDiscList converted;
    // Highest first, the order in which Finish gives the discs.
    for (const char* number : {"3", "2", "1"}) {
        auto disc = std::make_shared<CQVDisc>();
        disc->m_strNumber = number;
        converted.Append(disc);
    }
    converted.m_pCategories = {"Music", "Films"};
    CDiscList catalogue;
    catalogue.EnsureSettings();
    // A copy from before the merge, to show that appending leaves the catalogue's settings alone.
    const CSettingsMap settings = catalogue.m_pSettings;
    catalogue.m_pCategories = {"Films"};
    AppendConvertedDiscs(catalogue, converted);
    EXPECT_EQ(Numbers(catalogue), (std::vector<std::string>{"1", "2", "3"}));
    // "Films" was there already and keeps its place; only "Music" is added, after it.
    EXPECT_EQ(catalogue.m_pCategories, (std::vector<std::string>{"Films", "Music"}));
    EXPECT_EQ(catalogue.m_pSettings, settings);
    // Both lists share ownership of the record, so a change made through one shows in the other.
    // Index 2 is the last converted disc, number 1, which went in first.
    EXPECT_EQ(&catalogue[0], converted.At(2).get());  // the records themselves, not copies
}

struct SizeCase {
    const char* text;
    // Empty means the text is no readable size, which is different from a size of 0.
    std::optional<std::uint64_t> bytes;
};

TEST(SizeTextTest, ReadsBytesAndFiguresWithBinaryUnits) {
    // Units count in steps of 1024 whatever their spelling, and results are rounded to the nearest
    // byte: 0.01 Tb is 10995116277.76, so 10995116278. The largest 64-bit value is read, while one
    // more is refused rather than wrapped round. A decimal comma is refused as well.
    const SizeCase cases[] = {
        {"1234", 1234},
        {" 0 ", 0},
        {"18446744073709551615", 18446744073709551615ull},
        {"18446744073709551616", std::nullopt},
        {"3 byte", 3},
        {"12.34 Kb", 12636},  // 12.34 * 1024 = 12636.16
        {"1.00 Mb", 1048576},
        {"2.50 Gb", 2684354560},
        {"1.5MiB", 1572864},
        {"0.01 Tb", 10995116278},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"12 parsecs", std::nullopt},
        {"Mb", std::nullopt},
        {"1,5 MB", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseSizeText(c.text), c.bytes) << c.text;
}

}  // namespace
}  // namespace qv2::convert
