// qv2-cli gaps, lend, getback, lent and available on catalogue files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/CatalogueFiles.h"
#include "core/Format.h"
#include "tests/support/CliRunner.h"

namespace {

namespace fs = std::filesystem;
using qv2::test::CliRun;

// The fields are filled by position. The texts are the bytes stored in the catalogue, so a name
// outside ASCII is given in the catalogue's codec, not in UTF-8.
struct DiscSpec {
    std::string number, name, location, lendDate;
};

// Each test writes a catalogue with Write, runs the command line program on it through Cli, and
// checks the exit status and output, or the file itself through Read and Bytes. The process id in
// the directory name keeps test processes running at the same time apart.
class CollectionCli : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("qv2-collection-cli-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_file = (m_dir / "c.qvd").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    void Write(const std::vector<DiscSpec>& specs, bool settings = true) {
        CDiscList list;
        list.EnsureSettings();
        // Reading always starts from the defaults: a map in place of the list is what
        // leaves a catalogue without its borrower names.
        if (!settings) list.m_pSettings.Set("LendCombo", qv2::CSettingValue::MakeMap({{"x", "y"}}));
        for (const auto& s : specs) {
            auto disc = std::make_shared<CQVDisc>();
            disc->m_strNumber = s.number;
            disc->m_strName = s.name;
            disc->m_strLocation = s.location;
            disc->m_strLendDate = s.lendDate;
            // The tree text begins with the disc's label as its first line, ended by CR LF. Number
            // and name must therefore be set before this line.
            disc->m_strTree = disc->Label() + "\r\n";
            list.Append(disc);
        }
        qv2::SaveCatalogueFile(list, m_file);
    }
    std::unique_ptr<CDiscList> Read() const { return qv2::LoadCatalogueFile(m_file); }
    // Opened as binary so that two calls can be compared byte for byte, without any translation of
    // line ends.
    std::string Bytes() const {
        std::ifstream in(m_file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The file path is quoted here, but `rest` is appended as it stands. A caller has to quote its
    // own arguments, as in "3 ''", which passes an empty name.
    CliRun Cli(const std::string& command, const std::string& rest = "") const {
        return qv2::test::RunCli(command + " '" + m_file + "' " + rest);
    }

    fs::path m_dir;
    std::string m_file;
};

TEST_F(CollectionCli, GapsListsFreeNumbersOrSaysThereAreNone) {
    // "05" does not occupy number 5: 5 is listed as free along with 3, 4 and 6.
    Write({{"1", "a", "home", ""}, {"2", "b", "home", ""}, {"05", "c", "home", ""}, {"7", "d", "home", ""}});
    CliRun r = Cli("gaps");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "3\n4\n5\n6\n");

    // A number that is not numeric neither fills a gap nor opens one; 1 and 2 alone leave nothing
    // free.
    Write({{"1", "a", "home", ""}, {"2", "b", "home", ""}, {"x", "c", "home", ""}});
    r = Cli("gaps");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "No gaps in the cd index\n");

    // One huge number leaves 1 to 1999999999 free. The list stops after 100000 lines and counts
    // the rest: 1999999999 - 100000 = 1999899999.
    Write({{"2000000000", "slip", "home", ""}});
    r = Cli("gaps");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.substr(0, 8), "1\n2\n3\n4\n");
    const std::string tail = "\n99999\n100000\n... 1999899999 more\n";
    // Has to stop the test when the output is too short, because the subtraction below would wrap
    // around and substr would throw.
    ASSERT_GT(r.out.size(), tail.size());
    EXPECT_EQ(r.out.substr(r.out.size() - tail.size()), tail);
}

TEST_F(CollectionCli, LendAndGetBackFollowThePanelsRules) {
    Write({{"3", "Caf\xe9", "home", ""}, {"4", "Four", "Home", ""}});
    // The date is taken before and after the command, since midnight may pass in between. The
    // output decides which of the two days the later checks expect.
    const std::string before = qv2::TodayText();
    CliRun r = Cli("lend", "3 Anna");
    const std::string after = qv2::TodayText();
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string today = r.out == "Anna " + before + "\n" ? before : after;
    EXPECT_EQ(r.out, "Anna " + today + "\n");
    auto catalogue = Read();
    EXPECT_EQ(catalogue->FindDisc("3")->m_strLocation, "Anna");
    EXPECT_EQ(catalogue->FindDisc("3")->m_strLendDate, today);
    EXPECT_EQ(catalogue->m_pSettings.BorrowerNames(), (std::vector<std::string>{"Anna"}));

    struct Refusal {
        const char* command;
        const char* args;
        const char* message;
    };
    // Disc 4 with an empty name gets the "given away" message, so the disc's state is checked
    // before the name. The empty name is reported further down, once disc 3 is back home.
    const Refusal refusals[] = {
        {"lend", "3 Bob", "qv2-cli lend: This CD is already given away.\n"},
        {"lend", "4 Bob", "qv2-cli lend: This CD is already given away.\n"},  // Home is lent
        {"lend", "4 ''", "qv2-cli lend: This CD is already given away.\n"},
        {"lend", "9 Bob", "qv2-cli lend: the catalogue holds no disc number 9\n"},
        {"getback", "9", "qv2-cli getback: the catalogue holds no disc number 9\n"},
    };
    const std::string saved = Bytes();
    for (const Refusal& c : refusals) {
        r = Cli(c.command, c.args);
        EXPECT_EQ(r.status, 1) << c.args;
        EXPECT_EQ(r.out, c.message) << c.args;
    }
    EXPECT_EQ(Bytes(), saved);  // refusals leave the file alone

    r = Cli("getback", "3");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out, "");
    catalogue = Read();
    EXPECT_EQ(catalogue->FindDisc("3")->m_strLocation, "home");
    r = Cli("getback", "3");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "qv2-cli getback: This CD is already is available.\n");
    r = Cli("lend", "3 ''");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "qv2-cli lend: Please, enter a name.\n");

    // The name is remembered once; a name outside ASCII is stored in the catalogue's codec.
    EXPECT_EQ(Cli("lend", "3 Anna").status, 0);
    EXPECT_EQ(Cli("getback", "3").status, 0);
    EXPECT_EQ(Cli("lend", "3 J\xc3\xbcrgen").status, 0);
    catalogue = Read();
    // Anna has borrowed twice and is listed once. The two UTF-8 bytes C3 BC from the command line
    // are stored as the single byte FC.
    EXPECT_EQ(catalogue->m_pSettings.BorrowerNames(), (std::vector<std::string>{"Anna", "J\xfcrgen"}));
    EXPECT_EQ(catalogue->FindDisc("3")->m_strLocation, "J\xfcrgen");
    // The output is turned back into UTF-8. Columns are name, number, location and date, separated
    // by tabs; disc 4 has no lend date, so its line ends with a tab.
    EXPECT_EQ(Cli("lent").out, "Caf\xc3\xa9\t3\tJ\xc3\xbcrgen\t" + catalogue->FindDisc("3")->m_strLendDate +
                                   "\nFour\t4\tHome\t\n");
}

TEST_F(CollectionCli, LendWithoutTheBorrowerListSaysSoAndLends) {
    Write({{"1", "One", "home", ""}}, false);
    const CliRun r = Cli("lend", "1 Anna");
    EXPECT_EQ(r.status, 0);
    // Compares the first line alone, because more output may follow it. Without any line end, npos
    // + 1 wraps to 0, the text is empty and the check fails.
    EXPECT_EQ(r.out.substr(0, r.out.find('\n') + 1), "qv2-cli lend: CCommandsView::OnButtonLend()  #Map Lookup\n");
    EXPECT_EQ(Read()->FindDisc("1")->m_strLocation, "Anna");
}

TEST_F(CollectionCli, ListsOfDiscsAtHomeAndAway) {
    // The location decides, not the date: disc 5 is available although it has a lend date, and
    // disc 3 counts as lent because "Home" is not "home".
    Write({{"1", "One", "home", ""},
           {"2", "Two", "Anna", "March 05 2003"},
           {"3", "Three", "Home", "May 01 2004"},
           {"4", "Four", "Anna", "June 02 2005"},
           {"5", "Five", "home", "July 03 2006"}});
    EXPECT_EQ(Cli("available").out, "One\t1\nFive\t5\n");
    EXPECT_EQ(Cli("lent").out,
              "Two\t2\tAnna\tMarch 05 2003\nThree\t3\tHome\tMay 01 2004\nFour\t4\tAnna\tJune 02 2005\n");
    EXPECT_EQ(Cli("lent", "Anna").out, "Two\t2\tAnna\tMarch 05 2003\nFour\t4\tAnna\tJune 02 2005\n");
    const CliRun nobody = Cli("lent", "Nobody");
    EXPECT_EQ(nobody.status, 0);
    EXPECT_EQ(nobody.out, "All Discs are available\n");

    // Status 2 stands for a wrong number of arguments, here a missing file name and below a
    // surplus word. A file that cannot be found gives status 1.
    for (const char* args : {"available", "lent", "gaps", "lend", "getback"}) {
        EXPECT_EQ(qv2::test::RunCli(args).status, 2) << args;
    }
    EXPECT_EQ(Cli("available", "extra").status, 2);
    EXPECT_EQ(Cli("lend", "1 a b").status, 2);
    EXPECT_EQ(qv2::test::RunCli("available '" + (m_dir / "missing.qvd").string() + "'").status, 1);
}

}  // namespace
