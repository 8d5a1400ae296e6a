/*
 * Drives the command-line program through RunCli and checks its exit status and its text output.
 * The fixture saves a small catalogue in a directory of its own before each test and deletes the
 * directory afterwards, so a test can put further files there. Catalogue texts are Windows-1252
 * with CRLF line ends, while the expected output is UTF-8 with plain line feeds, so the output
 * tests also check that conversion.
 */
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
        // The process id keeps test programs running at the same time apart. Tests within one
        // process share the name, which works because TearDown removes the directory before the
        // next SetUp.
        m_dir = fs::temp_directory_path() / ("qv2-cli-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        CDiscList list;
        list.EnsureSettings();
        auto disc = std::make_shared<CQVDisc>();
        disc->m_strNumber = "4";
        disc->m_strName = "Caf\xe9 Songs";
        disc->m_strLocation = "home";
        disc->m_strNotes = "first\r\nsecond";
        // One tab stands for one level. The show command prints two spaces for a tab, after two
        // spaces before each line, so "\t\trock" comes out with six.
        disc->m_strTree = "4 Caf\xe9 Songs\r\n\tmusic\r\n\t\trock\r\n";
        disc->m_categories = {"Music"};
        CQVFileData f;
        f.m_strFileName = "Song.mp3";
        f.m_strFolder = "e:\\music\\rock\\";
        // The size is a byte count kept as text: 2097152 / 1048576 gives the "2.000 MB" that info
        // prints.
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
    // A disc that is not there gives status 1; a command line that makes no sense gives 2, as in
    // ErrorsAndUsage.
    EXPECT_EQ(Cli("show " + m_file + " 5").status, 1);
}

TEST_F(CliTest, RewriteIsByteIdentical) {
    const std::string out = (m_dir / "b.qvd").string();
    EXPECT_EQ(Cli("rewrite " + m_file + " " + out).status, 0);
    std::ifstream a(m_file, std::ios::binary), b(out, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

// Bytes a terminal would act on: C0 but tab and line feed, DEL, C1 in UTF-8.
std::string ControlsIn(const std::string& out) {
    std::string found;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto c = static_cast<unsigned char>(out[i]);
        // U+0080 to U+009F are C2 80 to C2 9F in UTF-8. C2 A0 is the no-break space, which is
        // text, hence the limit 0xA0.
        const bool c1 = c == 0xC2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) < 0xA0;
        // Offsets are collected instead of a yes or no, so a failed comparison with "" tells where
        // the controls stand: "a\x1b" gives "1 ".
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F || c1) found += std::to_string(i) + " ";
    }
    return found;
}

// A hand-made catalogue whose texts hold terminal controls: whatever prints them shows
// escapes instead, and the catalogue keeps its bytes.
TEST_F(CliTest, CatalogueTextCannotDriveTheTerminal) {
    using namespace std::string_literals;
    CDiscList list;
    list.EnsureSettings();
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = "6";
    disc->m_strName = "Evil\x1b]0;pwned\x07\x1b[2J";
    disc->m_strLocation = "Bob\r";
    disc->m_strLendDate = "May 01 2024\x08\x08";
    // Only the CRLF pair starts a new line in the output. The lone carriage return before "three"
    // must show as \x0d.
    disc->m_strNotes = "one\r\ntwo\rthree\x7f";
    disc->m_strTree = "6 Evil\x1b[2J\r\n\tdir\x1b[31m\r\n";
    disc->m_categories = {"Cat\x81"};  // a Windows-1252 byte without a character: C1 on screen
    CQVFileData f;
    // The s suffix keeps the zero byte and what follows it; a plain literal would end after "a".
    f.m_strFileName = "a\0b.mp3"s;
    f.m_strFolder = "e:\\dir\x1b[31m\\";
    f.m_strSize = "1\x1b[5m";
    f.m_strDrive = "e:";
    disc->m_files.push_back(f);
    list.Append(disc);
    const std::string file = (m_dir / "evil.qvd").string();
    qv2::SaveCatalogueFile(list, file);

    struct Case {
        std::string args;
        std::string expected;  // a part of the output
    };
    // The doubled backslashes stand for the visible characters \x1b, not for an escape byte. The
    // last two rows rely on a shell running the arguments: printf turns \033 into a real escape
    // byte, which checks that error messages quoting the user's own words are escaped too.
    const std::vector<Case> cases = {
        {"info " + file, "6\tEvil\\x1b]0;pwned\\x07\\x1b[2J\t1\t"},
        {"show " + file + " 6", "Notes: one\n    two\\x0dthree\\x7f\nLocation: Bob\\x0d\n"},
        {"show " + file + " 6", "Tree:\n  6 Evil\\x1b[2J\n    dir\\x1b[31m\n"},
        {"show " + file + " 6", "Categories: Cat\\x81;\n"},
        {"show " + file + " 6", "e:\\dir\\x1b[31m\\\ta\\x00b.mp3\t1\\x1b[5m\n"},
        {"search " + file + " --files mp3", "a\\x00b\t6\t"},
        {"search " + file + " --names evil", "Evil\\x1b]0;pwned\\x07\\x1b[2J\t6\tBob\\x0d\n"},
        {"lent " + file, "\tBob\\x0d\tMay 01 2024\\x08\\x08\n"},
        {"show " + file + " \"$(printf '7\\033[2J')\"", "no disc number 7\\x1b[2J\n"},
        {"\"$(printf 'x\\033[2J')\"", "unknown command \"x\\x1b[2J\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = Cli(c.args);
        // Both checks are needed: the first alone would also pass if the controls were silently
        // dropped, the second if one was escaped and another got through.
        EXPECT_EQ(ControlsIn(r.out), "") << r.out;
        EXPECT_NE(r.out.find(c.expected), std::string::npos) << r.out;
    }
    const std::string copy = (m_dir / "copy.qvd").string();
    EXPECT_EQ(Cli("rewrite " + file + " " + copy).status, 0);
    std::ifstream a(file, std::ios::binary), b(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}));
}

TEST_F(CliTest, ErrorsAndUsage) {
    // The length 3 keeps the zero bytes. The first two bytes announce one disc, and a single byte
    // is left where that disc should begin.
    std::ofstream(m_dir / "bad.qvd", std::ios::binary) << std::string("\x01\x00\x00", 3);
    const CliRun bad = Cli("info " + (m_dir / "bad.qvd").string());
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.out.find("at byte"), std::string::npos) << bad.out;
    EXPECT_TRUE(bad.out.find("Discs:") == std::string::npos);

    struct Case { const char* args; int status; };
    // Status 2 covers no command, an unknown command and missing arguments alike.
    const Case cases[] = {{"", 2}, {"--help", 0}, {"frobnicate", 2}, {"info", 2}, {"show onlyone", 2}};
    for (const auto& c : cases) EXPECT_EQ(Cli(c.args).status, c.status) << c.args;
    EXPECT_NE(Cli("--help").out.find("rewrite IN OUT"), std::string::npos);
}

// The catalogue commands run in qv2-cli itself; the help and the commands that need the
// network or other programs' formats come from qv2-cli-all beside it. Without that
// program those say so and fail, and the catalogue commands still work.
TEST_F(CliTest, CommandsOfTheProgramWithEveryCommand) {
    const std::string help = Cli("--help").out;
    // The spaces around each name tie the match to an indented command entry, not to the same word
    // elsewhere in the help.
    for (const char* command : {"  import ", "  cddb ", "  discid ", "  info ", "  add "})
        EXPECT_NE(help.find(command), std::string::npos) << command;

    // The copy needs a directory of its own, so that no qv2-cli-all stands beside it.
    const fs::path alone = m_dir / "alone" / "qv2-cli";
    fs::create_directories(alone.parent_path());
    fs::copy_file(QV2_CLI_PATH, alone);
    const auto run = [&](const std::string& args) { return qv2::test::RunCli(args, "", alone.string()); };
    for (const char* args : {"--help", "import x.qvd y.hcf", "discid e:"}) {
        const CliRun r = run(args);
        EXPECT_EQ(r.status, 1) << args;
        EXPECT_NE(r.out.find("qv2-cli: could not start"), std::string::npos) << args << ": " << r.out;
    }
    EXPECT_EQ(run("info " + m_file).status, 0);
}

}  // namespace
