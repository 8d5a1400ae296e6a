// The list page's editing of its copies, how they go back into the settings, and the
// page "Save" of the whole catalogue.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sys/CatalogueFiles.h"
#include "settings/ActiveLists.h"
#include "settings/PageSave.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TempTree.h"

namespace {

using Lines = std::vector<std::string>;
using qv2::settings::CActiveLists;

// Tests the logic behind the settings pages without opening a dialog. CActiveLists holds copies of
// the search and lend lists, edits only the chosen one, and hands them back in two ways: ApplyTo()
// sets both, while StoreInto() replaces those the map already has and returns how many found no
// place. SaveCatalogueNow() is run against a temporary folder, with a recorder catching the
// messages a user would see.
qv2::CSettingsMap Settings(Lines search, Lines lend) {
    qv2::CSettingsMap settings;
    settings.EnsureDefaults();
    settings.SetList(qv2::kSearchComboKey, std::move(search));
    settings.SetList(qv2::kLendComboKey, std::move(lend));
    return settings;
}

TEST(ActiveLists, ChoosingAListShowsItsCopy) {
    CActiveLists lists = CActiveLists::FromSettings(Settings({"s1", "s2"}, {"Bob", "Ann"}));
    EXPECT_EQ(lists.ChosenEntries(), Lines{});
    lists.Choose("Lend");
    EXPECT_EQ(lists.ChosenEntries(), (Lines{"Bob", "Ann"}));
    lists.Choose("Search");
    EXPECT_EQ(lists.ChosenEntries(), (Lines{"s1", "s2"}));
    // An unknown name must not leave the previous choice standing, or later removals would hit the
    // Search list.
    lists.Choose("Other");
    EXPECT_EQ(lists.ChosenEntries(), Lines{});
}

TEST(ActiveLists, RemoveTakesTheFirstEqualEntryOfTheChosenListOnly) {
    CActiveLists lists({"x"}, {"Bob", "Ann", "Eve", "Ann", "Tom"});
    // The result names the entries that were not found. It is empty here although Bob stays, so an
    // empty result alone does not prove a removal.
    EXPECT_EQ(lists.Remove({"Bob"}), Lines{});  // no list chosen: nothing goes
    EXPECT_EQ(lists.Lend().size(), 5u);

    lists.Choose("Lend");
    EXPECT_EQ(lists.Remove({"Ann", "Tom"}), Lines{});
    EXPECT_EQ(lists.Lend(), (Lines{"Bob", "Eve", "Ann"}));  // one Ann per Remove, the rest in order
    // The list is now Bob, Eve, Ann. Zed is not in it, the first Ann removes the last one, and the
    // second finds none, so Zed and one Ann come back in the order given.
    EXPECT_EQ(lists.Remove({"Zed", "Ann", "Ann"}), (Lines{"Zed", "Ann"}));
    EXPECT_EQ(lists.Lend(), (Lines{"Bob", "Eve"}));
    EXPECT_EQ(lists.Search(), Lines{"x"});
}

TEST(ActiveLists, RemoveAllEmptiesOnlyTheChosenCopy) {
    CActiveLists lists({"a", "b"}, {"Bob"});
    // Called before any list is chosen, so it must touch neither; Bob is still there at the end.
    lists.RemoveAll();
    lists.Choose("Search");
    lists.RemoveAll();
    EXPECT_EQ(lists.Search(), Lines{});
    EXPECT_EQ(lists.Lend(), Lines{"Bob"});
}

TEST(ActiveLists, OkReplacesBothListsAndSaveOnlyThoseThatExist) {
    CActiveLists lists({"new search"}, {"new lend"});
    qv2::CSettingsMap settings = Settings({"old"}, {"old"});
    lists.ApplyTo(settings);
    EXPECT_EQ(settings.SearchTexts(), Lines{"new search"});
    EXPECT_EQ(settings.BorrowerNames(), Lines{"new lend"});
    // Both lists and one further entry from the defaults: replacing a list must not add a key.
    EXPECT_EQ(settings.size(), 3u);

    qv2::CSettingsMap partial;
    partial.SetList(qv2::kLendComboKey, {"old"});
    // Only the lend key exists, so the search list is counted as not stored and its key is not
    // created. With the empty map below, both are counted.
    EXPECT_EQ(lists.StoreInto(partial), 1);
    EXPECT_EQ(partial.Find(qv2::kSearchComboKey), nullptr);
    EXPECT_EQ(partial.BorrowerNames(), Lines{"new lend"});
    qv2::CSettingsMap none;
    EXPECT_EQ(lists.StoreInto(none), 2);
    EXPECT_TRUE(none.empty());
}

class PageSaveTest : public ::testing::Test {
protected:
    std::string Bytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // The braces pick the string constructor that takes two iterators; a file that cannot be
        // opened yields an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    qv2::test::MessageRecorder messages;
    qv2::test::TempTree tree;
};

TEST_F(PageSaveTest, WritesTheWholeCatalogueOverTheOldFile) {
    CDiscList discs;
    discs.EnsureSettings();
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = "1";
    disc->m_strName = "One";
    disc->m_strTree = "1 One\r\n";
    discs.Append(disc);
    const std::string path = tree.Path("c.qvd");
    // An old file longer than the new one: nothing of it may stay behind.
    std::ofstream(path, std::ios::binary) << std::string(100000, 'x');
    discs.m_pSettings.SetList(qv2::kLendComboKey, {"Ann"});
    ASSERT_TRUE(qv2::settings::SaveCatalogueNow(qv2::DiskCatalogueStorage(), discs, path));
    EXPECT_EQ(Bytes(path), qv2::SerializeCatalogue(discs));
    EXPECT_EQ(qv2::LoadCatalogueFile(path)->m_pSettings.BorrowerNames(), Lines{"Ann"});
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(PageSaveTest, RefusesACatalogueWithoutFileAndReportsAWriteError) {
    CDiscList discs;
    EXPECT_FALSE(qv2::settings::SaveCatalogueNow(qv2::DiskCatalogueStorage(), discs, ""));
    ASSERT_EQ(messages.Messages().size(), 1u);
    EXPECT_EQ(messages.Messages()[0].text, "Please, save your document first.");
    EXPECT_EQ(messages.Messages()[0].icon, qv2::MsgIcon::Information);
    // Emptied so that the next count covers the write error alone.
    messages.Clear();

    // The parent folders do not exist and saving must not create them, so the write fails without
    // any change to permissions.
    const std::string path = tree.Path("missing/folder/c.qvd");
    EXPECT_FALSE(qv2::settings::SaveCatalogueNow(qv2::DiskCatalogueStorage(), discs, path));
    ASSERT_EQ(messages.Messages().size(), 1u);
    // With start position 0, rfind() can match only at the beginning, so this is a prefix test;
    // whatever follows the line break is left unchecked.
    EXPECT_EQ(messages.Messages()[0].text.rfind("Failed to save document " + path + ".\n", 0), 0u);
    EXPECT_EQ(messages.Messages()[0].icon, qv2::MsgIcon::Error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
