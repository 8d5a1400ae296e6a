#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>

#include "platform/sys/CatalogueFiles.h"
#include "tests/support/CliRunner.h"

namespace {

namespace fs = std::filesystem;

using qv2::test::CliRun;

CliRun Cli(const std::string& args) { return qv2::test::RunCli(args); }

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("qv2-cli-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        CDiscList list;
        list.EnsureSettings();
        auto disc = std::make_shared<CQVDisc>();
        disc->m_strNumber = "4";
        disc->m_strName = "Caf\xe9 Songs";
        disc->m_strLocation = "home";
        disc->m_strNotes = "first\r\nsecond";
        disc->m_strTree = "4 Caf\xe9 Songs\r\n\tmusic\r\n\t\trock\r\n";
        disc->m_categories = {"Music"};
        CQVFileData f;
        f.m_strFileName = "Song.mp3";
        f.m_strFolder = "e:\\music\\rock\\";
        f.m_strSize = "2097152";
        f.m_strDrive = "e:";
        f.m_categories = {"Rock", "Best"};
        disc->m_files.push_back(f);
        list.Append(disc);
        list.m_pCategories = {"Music", "Rock", "Best"};
        m_file = (m_dir / "a.qvd").string();
        qv2::SaveCatalogueFile(list, m_file);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::string m_file;
};

TEST_F(CliTest, InfoListsTheDiscs) {
    const CliRun r = Cli("info " + m_file);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "Discs: 1\nFile records: 1\nCategories: 3\n4\tCaf\xc3\xa9 Songs\t1\t2.000 MB\thome\n");
}

TEST_F(CliTest, ShowPrintsOneDiscInFull) {
    const CliRun r = Cli("show " + m_file + " 4");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("Name: Caf\xc3\xa9 Songs\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Notes: first\n    second\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Tree:\n  4 Caf\xc3\xa9 Songs\n    music\n      rock\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("e:\\music\\rock\\\tSong.mp3\t2097152\tRock\tBest\n"), std::string::npos) << r.out;
    EXPECT_EQ(Cli("show " + m_file + " 5").status, 1);
}

TEST_F(CliTest, RewriteIsByteIdentical) {
    const std::string out = (m_dir / "b.qvd").string();
    EXPECT_EQ(Cli("rewrite " + m_file + " " + out).status, 0);
    std::ifstream a(m_file, std::ios::binary), b(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(CliTest, ErrorsAndUsage) {
    std::ofstream(m_dir / "bad.qvd", std::ios::binary) << std::string("\x01\x00\x00", 3);
    const CliRun bad = Cli("info " + (m_dir / "bad.qvd").string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("at byte"), std::string::npos) << bad.out;
    EXPECT_TRUE(bad.out.find("Discs:") == std::string::npos);

    struct Case { const char* args; int status; };
    const Case cases[] = {{"", 2}, {"--help", 0}, {"frobnicate", 2}, {"info", 2}, {"show onlyone", 2}};
    for (const auto& c : cases) EXPECT_EQ(Cli(c.args).status, c.status) << c.args;
    EXPECT_NE(Cli("--help").out.find("rewrite IN OUT"), std::string::npos);
}

}  // namespace
