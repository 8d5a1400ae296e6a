/*
 * Checks the catalogue in memory: finding, removing, renumbering and renaming discs, the settings
 * kept with them, and the document's copy of one current disc. Most tests build a list from bare
 * numbers, make one change and compare the order and the tree texts. Numbers are text when a disc
 * is looked up, but are read as integers when a place or a new number is worked out. The list
 * shares its discs by pointer, so a test that keeps its own pointer sees what the list changes.
 */
#include <gtest/gtest.h>

#include "core/CatalogueDocument.h"
#include "core/DiscList.h"
#include "tests/support/MemoryCatalogueStorage.h"
#include "tests/support/MessageRecorder.h"

namespace {

// The first tree line is the label made of number and name. The second repeats the name, so a
// change that reaches beyond the label shows up.
std::shared_ptr<CQVDisc> Disc(const std::string& number, const std::string& name = "Name") {
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = number;
    disc->m_strName = name;
    disc->m_strTree = number + " " + name + "\r\n\t" + name + "\r\n";
    return disc;
}

// Discs stay in the order given; Append does not sort, which the cases with unordered numbers rely
// on.
CDiscList Catalogue(std::initializer_list<const char*> numbers) {
    CDiscList list;
    for (const char* n : numbers) list.Append(Disc(n));
    return list;
}

// Iterating gives the shared pointers, while list[i] gives the disc itself.
std::vector<std::string> Order(const CDiscList& list) {
    std::vector<std::string> numbers;
    for (const auto& d : list) numbers.push_back(d->m_strNumber);
    return numbers;
}

TEST(DiscList, FindComparesNumbersAsExactText) {
    CDiscList list = Catalogue({"5", "05", "12"});
    ASSERT_NE(list.FindDisc("05"), nullptr);
    // Comparing addresses shows that the result is the disc in the list and not a copy.
    EXPECT_EQ(list.FindDisc("05"), &list[1]);
    EXPECT_EQ(list.FindDisc("5"), &list[0]);
    EXPECT_FALSE(list.HasDisc("005"));
    EXPECT_FALSE(list.HasDisc(""));

    list.RemoveDisc("05");
    EXPECT_EQ(Order(list), (std::vector<std::string>{"5", "12"}));
    list.RemoveDisc("99");  // no such disc: nothing happens
    EXPECT_EQ(list.size(), 2u);
}

TEST(DiscList, RenumberMovesAfterTheNearestLowerNumber) {
    struct Case {
        std::initializer_list<const char*> before;
        const char* from;
        const char* to;
        std::vector<std::string> after;
        // The number of the disc it now follows, or "0" at the head. For 1 -> 4 in 1, 2, 5 there
        // is no disc 3, but there is a disc 2, so the moved disc goes after it and "2" comes back.
        const char* result;
    };
    const Case cases[] = {
        {{"1"}, "1", "9", {"9"}, "0"},                        // only disc: to the head
        {{"1", "2", "5"}, "1", "4", {"2", "4", "5"}, "2"},
        {{"1", "2", "5"}, "5", "3", {"1", "2", "3"}, "2"},
        {{"1", "2", "5"}, "5", "0", {"0", "1", "2"}, "0"},    // 0 or less: head
        {{"1", "2", "5"}, "2", "abc", {"abc", "1", "5"}, "0"},  // not a number reads as 0
        {{"1", "2", "5"}, "1", "2147483647", {"2", "5", "2147483647"}, "5"},
        {{"01", "3"}, "3", "2", {"2", "01"}, "0"},  // "01" is not the text of 1, so it is not a match
        {{"0", "4"}, "4", "2", {"0", "2"}, "0"},   // after disc "0", which returns its number "0"
    };
    for (const auto& c : cases) {
        CDiscList list = Catalogue(c.before);
        const std::string result = list.RenumberDisc(c.from, c.to);
        EXPECT_EQ(result, c.result) << c.from << " -> " << c.to;
        EXPECT_EQ(Order(list), c.after) << c.from << " -> " << c.to;
    }
}

TEST(DiscList, RenumberRewritesTheTreeLabel) {
    CDiscList list = Catalogue({"1", "2"});
    list.RenumberDisc("2", "8");
    EXPECT_EQ(list.FindDisc("8")->m_strTree, "8 Name\r\n\tName\r\n");
}

TEST(DiscList, RenumberToATakenNumberChangesNothing) {
    // The recorder has to exist before the call, as it catches the message shown by the refusal.
    qv2::test::MessageRecorder messages;
    CDiscList list = Catalogue({"1", "2", "5"});
    // "0" is also what a move to the head returns, so the result alone does not tell a refusal;
    // the order and the label are checked as well.
    EXPECT_EQ(list.RenumberDisc("1", "5"), "0");
    EXPECT_EQ(messages.Texts(), std::vector<std::string>{"A CD with this number exists already.Please, enter another number."});
    EXPECT_EQ(messages.Messages()[0].icon, qv2::MsgIcon::Exclamation);
    EXPECT_EQ(Order(list), (std::vector<std::string>{"1", "2", "5"}));
    EXPECT_EQ(list.FindDisc("1")->m_strTree, "1 Name\r\n\tName\r\n");
}

TEST(DiscList, RenameChangesOnlyTheFirstTreeLine) {
    CDiscList list;
    list.Append(Disc("4", "Backup"));
    list[0].m_strTree = "4 Backup\r\n\tBackup\r\n\t\tBackup old\r\n";
    // The new name comes before the old one. Both are strings, so swapping them would still
    // compile.
    list.RenameDisc("4", "Photos", "Backup");
    EXPECT_EQ(list[0].m_strName, "Photos");
    EXPECT_EQ(list[0].m_strTree, "4 Photos\r\n\tBackup\r\n\t\tBackup old\r\n");
    list.RenameDisc("9", "X", "Y");  // no such disc
    EXPECT_EQ(list[0].m_strName, "Photos");
}

TEST(DiscList, SetDiscDetails) {
    CDiscList list = Catalogue({"1"});
    list.SetDiscDetails("1", "Artist", "Good", "line 1\r\nline 2");
    EXPECT_EQ(list[0].m_strArtist, "Artist");
    EXPECT_EQ(list[0].m_strQuality, "Good");
    EXPECT_EQ(list[0].m_strNotes, "line 1\r\nline 2");
    list.SetDiscDetails("2", "x", "y", "z");  // no effect
    EXPECT_EQ(list[0].m_strArtist, "Artist");
}

TEST(DiscList, ProposedNumber) {
    EXPECT_EQ(CDiscList().ProposedNumber(), "1");
    EXPECT_EQ(Catalogue({"3", "41"}).ProposedNumber(), "42");
    // Adding one to the last disc's number would give 5 here, so this row tells a free number from
    // a merely following one.
    EXPECT_EQ(Catalogue({"1", "5", "4"}).ProposedNumber(), "6");  // 5 is taken already
    EXPECT_EQ(Catalogue({"-3"}).ProposedNumber(), "1");
}

TEST(Settings, DefaultsOnlyForAnEmptyMap) {
    CDiscList list;
    list.EnsureSettings();
    ASSERT_EQ(list.m_pSettings.size(), 3u);
    EXPECT_EQ(list.m_pSettings.Entries()[0].first, "SearchCombo");
    EXPECT_EQ(list.m_pSettings.Entries()[1].first, "LendCombo");
    EXPECT_EQ(list.m_pSettings.Entries()[2].first, "CDDB");
    EXPECT_EQ(list.m_pSettings.ActiveCddbSite(), qv2::kDefaultCddbSite);
    EXPECT_NE(std::string(qv2::kDefaultCddbSite).find(" (Central Server)"), std::string::npos);

    CDiscList other;
    // A single key is enough for the map to count as filled, so no default is added and the active
    // CDDB site stays empty.
    other.m_pSettings.SetList("SearchCombo", {"jazz"});
    other.EnsureSettings();
    EXPECT_EQ(other.m_pSettings.size(), 1u);
    EXPECT_EQ(other.m_pSettings.SearchTexts(), std::vector<std::string>{"jazz"});
    EXPECT_EQ(other.m_pSettings.ActiveCddbSite(), "");
}

TEST(Document, ClearingEmptiesTheCurrentDiscWithoutTouchingRecords) {
    // Declared before the document so that it outlives it.
    qv2::test::MemoryCatalogueStorage storage;
    CCatalogueDocument doc(storage);
    auto disc = Disc("1");
    CQVFileData file;
    file.m_strFileName = "a.txt";
    disc->m_files.push_back(file);
    disc->m_categories = {"Work"};
    doc.Discs().Append(disc);
    doc.SetCurrentDisc(*disc);
    EXPECT_EQ(doc.m_pCurrentDisc.m_strNumber, "1");
    // The file records are shared, not copied. Clearing must therefore let go of them instead of
    // emptying them, or the test's own disc would lose a.txt too.
    EXPECT_TRUE(doc.m_pCurrentDisc.m_files.SharesWith(disc->m_files));
    EXPECT_EQ(doc.m_pCurrentDisc.m_categories, disc->m_categories);

    // Kept only to compare addresses; the old list may be gone after DeleteContents, so this must
    // not be dereferenced.
    CDiscList* before = doc.m_pDiscs.get();
    doc.DeleteContents();
    EXPECT_NE(doc.m_pDiscs.get(), before);  // a new list
    EXPECT_TRUE(doc.Discs().empty());
    EXPECT_EQ(doc.Discs().m_pSettings.size(), 3u);
    EXPECT_EQ(doc.m_pCurrentDisc.FileCount(), 0u);
    EXPECT_EQ(doc.m_pCurrentDisc.m_strNumber, "");
    EXPECT_TRUE(doc.m_pCurrentDisc.m_categories.empty());
    ASSERT_EQ(disc->FileCount(), 1u);  // still held by this test, untouched
    EXPECT_EQ(disc->m_files[0].m_strFileName, "a.txt");
}

TEST(Document, CurrentDiscIsASnapshot) {
    qv2::test::MemoryCatalogueStorage storage;
    CCatalogueDocument doc(storage);
    auto disc = Disc("1", "Old");
    doc.Discs().Append(disc);
    doc.SetCurrentDisc(*disc);
    // The rename reaches the disc held by the list but not the copied name, so the current disc
    // has to be set again after a change.
    doc.Discs().RenameDisc("1", "New", "Old");
    EXPECT_EQ(doc.m_pCurrentDisc.m_strName, "Old");
    doc.SetCurrentDisc(*disc);
    EXPECT_EQ(doc.m_pCurrentDisc.m_strName, "New");
}

}  // namespace
