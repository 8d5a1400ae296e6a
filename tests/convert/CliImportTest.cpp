// qv2-cli import, run as a process: fills an empty catalogue, refuses one with discs
// unless told to append, and leaves the catalogue as it was for a bad listing.
#include <gtest/gtest.h>

#include "platform/sys/CatalogueFiles.h"
#include "tests/convert/ListingFixtures.h"
#include "tests/support/CliRunner.h"
#include "tests/support/TempTree.h"

namespace {

using qv2::test::ReadBytes;
using qv2::test::RunCli;
using qv2::test::WriteBytes;

// Runs the command-line program and judges it from outside, by its exit status, its output and the
// catalogue file it leaves. SetUp writes a gzip-packed listing and only picks a path for the
// catalogue, so the first import in each test starts without a catalogue file. Later imports in a
// test build on what that first one left. Status 0 means imported, 1 refused or failed, and 2 a
// command without a listing.
class CliImport : public ::testing::Test {
protected:
    void SetUp() override {
        listing = tree.Path("mine.hcf");
        WriteBytes(listing, qv2::test::Gzip(qv2::test::kCdCatCatalogue));
        catalogue = tree.Path("cat.qvd");
    }
    qv2::test::TempTree tree;
    std::string listing;
    std::string catalogue;
};

TEST_F(CliImport, FillsANewCatalogueInAscendingOrder) {
    const auto run = RunCli("import " + catalogue + " " + listing);
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "Imported 2 discs, 4 files, 2 categories\n");
    const auto list = qv2::LoadCatalogueFile(catalogue);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].m_strNumber, "1");
    EXPECT_EQ((*list)[1].m_strNumber, "3");
    EXPECT_EQ(list->m_pCategories, (std::vector<std::string>{"Audio", "Fav"}));
    EXPECT_EQ(list->m_pSettings.size(), 3u);
}

TEST_F(CliImport, RefusesACatalogueWithDiscsUnlessAppending) {
    ASSERT_EQ(RunCli("import " + catalogue + " " + listing).status, 0);
    const std::string before = ReadBytes(catalogue);
    const auto refused = RunCli("import " + catalogue + " " + listing);
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.out.find("Please, save your data first"), std::string::npos) << refused.out;
    EXPECT_NE(refused.out.find("--append"), std::string::npos);
    // Compared byte for byte, so even rewriting the file with other bytes for the same discs would
    // fail.
    EXPECT_EQ(ReadBytes(catalogue), before);

    const auto appended = RunCli("import " + catalogue + " " + listing + " --append");
    EXPECT_EQ(appended.status, 0) << appended.out;
    const auto list = qv2::LoadCatalogueFile(catalogue);
    std::vector<std::string> numbers;
    for (const auto& disc : *list) numbers.push_back(disc->m_strNumber);
    // The listing asks for 1 and 3 again. Both are taken, so its discs get the next numbers, 4 and
    // 5.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "3", "4", "5"}));
    EXPECT_EQ(list->m_pCategories, (std::vector<std::string>{"Audio", "Fav"}));
}

TEST_F(CliImport, ABadListingLeavesTheCatalogueAsItWas) {
    ASSERT_EQ(RunCli("import " + catalogue + " " + listing).status, 0);
    const std::string before = ReadBytes(catalogue);
    const std::string gz = ReadBytes(listing);
    const std::string bad = tree.Path("bad.hcf");
    // A gzip file ends with eight bytes of checksum and length, so cutting ten also reaches the
    // packed data.
    WriteBytes(bad, gz.substr(0, gz.size() - 10));
    const auto run = RunCli("import " + catalogue + " " + bad + " --append");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("bad.hcf: The compressed file ends early"), std::string::npos) << run.out;
    EXPECT_EQ(ReadBytes(catalogue), before);

    const std::string fresh = tree.Path("fresh.qvd");
    EXPECT_EQ(RunCli("import " + fresh + " " + bad).status, 1);
    // A failed import must not leave a new, empty catalogue behind.
    EXPECT_FALSE(std::filesystem::exists(fresh));
    EXPECT_EQ(RunCli("import " + catalogue).status, 2);
}

}  // namespace
