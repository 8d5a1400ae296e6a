// qv2-cli duplicates prints the groups of the duplicate window, one line per copy.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <unistd.h>

#include "platform/sys/CatalogueFiles.h"
#include "tests/support/CliRunner.h"

namespace {

namespace fs = std::filesystem;
using qv2::test::RunCli;

// Runs the command line tool on a catalogue file written afresh for each test and compares its
// exit status and printed text. SetUp builds three small discs in memory and saves them under
// m_file; the tests then reach them only through that file, and TearDown removes the folder. The
// sizes are chosen so that big.iso forms a pair and the song a group of three.
class CliDuplicates : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's folder.
        m_dir = fs::temp_directory_path() / ("qv2-cli-duplicates-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        CDiscList list;
        list.EnsureSettings();
        auto add = [&](const std::string& number, std::vector<std::array<std::string, 3>> files) {
            auto disc = std::make_shared<CQVDisc>();
            disc->m_strNumber = number;
            disc->m_strName = "Disc";
            disc->m_strLocation = "home";
            for (const auto& [folder, name, size] : files) {
                CQVFileData f;
                f.m_strFolder = folder;
                f.m_strFileName = name;
                f.m_strSize = size;
                f.m_strDrive = "e:";
                disc->m_files.push_back(f);
            }
            list.Append(disc);
        };
        add("1", {{"e:\\m\\", "Caf\xe9.mp3", "300"}, {"e:\\", "big.iso", "9000"}, {"e:\\", "solo", "5"}});
        add("2", {{"e:\\x\\", "CAF\xe9.MP3", "300"}, {"e:\\y\\", "big.iso", "9000"}});
        add("3", {{"e:\\", "caf\xe9.mp3", "300"}, {"e:\\", "big.iso", "9001"}});
        m_file = (m_dir / "d.qvd").string();
        qv2::SaveCatalogueFile(list, m_file);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::string m_file;
};

TEST_F(CliDuplicates, OneLinePerCopyMostWastedFirst) {
    const auto all = RunCli("duplicates " + m_file);
    EXPECT_EQ(all.status, 0);
    // Two copies of 9000 waste 9000 bytes, three of 300 waste 600, so big.iso comes first. Disc
    // 3's big.iso has 9001 bytes and belongs to no group. The stored byte E9 is printed as UTF-8,
    // C3 A9.
    EXPECT_EQ(all.out,
              "1\tbig.iso\t9000\t1\te:\\\n"
              "1\tbig.iso\t9000\t2\te:\\y\\\n"
              "2\tCaf\xc3\xa9.mp3\t300\t1\te:\\m\\\n"
              "2\tCAF\xc3\xa9.MP3\t300\t2\te:\\x\\\n"
              "2\tcaf\xc3\xa9.mp3\t300\t3\te:\\\n");
    const auto big = RunCli("duplicates " + m_file + " --min-size 301");
    EXPECT_EQ(big.out, "1\tbig.iso\t9000\t1\te:\\\n1\tbig.iso\t9000\t2\te:\\y\\\n");
    // Only disc 3's big.iso reaches 9001, and a lone file is no group.
    EXPECT_EQ(RunCli("duplicates " + m_file + " --min-size 9001").out, "");
}

TEST_F(CliDuplicates, WrongCommandLines) {
    // The vector type is spelled out because the braces mix literals and strings.
    for (const std::string& args : std::vector<std::string>{"duplicates", "duplicates " + m_file + " --min-size",
                                   "duplicates " + m_file + " --min-size 1k", "duplicates " + m_file + " x"}) {
        EXPECT_EQ(RunCli(args).status, 2) << args;
    }
    EXPECT_EQ(RunCli("duplicates " + (m_dir / "none.qvd").string()).status, 1);
}

}  // namespace
