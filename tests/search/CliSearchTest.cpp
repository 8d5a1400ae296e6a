// qv2-cli search prints the hits of the result window, in its order.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/sys/CatalogueFiles.h"
#include "tests/support/CliRunner.h"

namespace {

namespace fs = std::filesystem;
using qv2::test::RunCli;

// Saves a three-disc catalogue, runs the tool's search on it and checks exit status and output
// together. SetUp gives the discs categories that differ only in case and file names that differ
// only in a second extension, so the expected rows show how names and categories are compared.
// Both tests read the same m_file, and TearDown removes its folder.
class CliSearch : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("qv2-cli-search-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        CDiscList list;
        list.EnsureSettings();
        auto add = [&](const std::string& number, const std::string& name, std::vector<std::string> categories,
                       std::vector<std::pair<std::string, std::vector<std::string>>> files) {
            auto disc = std::make_shared<CQVDisc>();
            disc->m_strNumber = number;
            disc->m_strName = name;
            disc->m_strLocation = number == "2" ? "Anna" : "home";
            disc->m_strTree = number + " " + name + "\r\n";
            disc->m_categories = std::move(categories);
            for (auto& [fileName, fileCategories] : files) {
                CQVFileData f;
                f.m_strFileName = fileName;
                f.m_strFolder = "e:\\music\\";
                f.m_strDrive = "e:";
                // 3145728 is 3 times 1048576, which the rows show as 3.000 MB.
                f.m_strSize = "3145728";
                f.m_categories = fileCategories;
                disc->m_files.push_back(f);
            }
            list.Append(disc);
        };
        add("1", "My CD", {"Music", "Live"}, {{"song.mp3", {"Music"}}, {"README", {}}});
        add("2", "Abcde", {"music", "Live"}, {{"song.mp3.bak", {"Music", "Live"}}});
        add("3", "Caf\xe9", {}, {});
        // Music and music are two separate categories; the category cases below depend on it.
        list.m_pCategories = {"Music", "Live", "music"};
        m_file = (m_dir / "c.qvd").string();
        qv2::SaveCatalogueFile(list, m_file);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::string m_file;
};

TEST_F(CliSearch, PrintsTheRowsOfTheResultWindow) {
    // Rows run from the last disc to the first. The first file column drops the last extension,
    // which has its own column: song.mp3.bak shows as song.mp3 and BAK, README with an empty one.
    // Disc 2 carries music, not Music, so the Music and Live case lists My CD alone. A star
    // without a category finds nothing here, and finding nothing exits with 1.
    struct Case {
        std::string args;
        int status;
        std::string out;
    } cases[] = {
        {"--names cd", 0, "Abcde\t2\tAnna\nMy CD\t1\thome\n2 found\n"},
        {"--names CAF", 0, "Caf\xc3\xa9\t3\thome\n1 found\n"},
        {"--files .MP3", 0,
         "song.mp3\t2\t3.000 MB\tBAK\te:\\music\\\tsong.mp3.bak\n"
         "song\t1\t3.000 MB\tMP3\te:\\music\\\tsong.mp3\n2 found\n"},
        {"--files readme", 0, "README\t1\t3.000 MB\t\te:\\music\\\tREADME\n1 found\n"},
        {"--names '*' --category Music --category Live", 0, "My CD\t1\thome\n1 found\n"},
        {"--files '*' --category Live", 0, "song.mp3\t2\t3.000 MB\tBAK\te:\\music\\\tsong.mp3.bak\n1 found\n"},
        {"--names '*'", 1, "0 found\n"},
        {"--names nothing", 1, "0 found\n"},
    };
    for (const Case& c : cases) {
        const auto r = RunCli("search " + m_file + " " + c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_EQ(r.out, c.out) << c.args;
    }
}

TEST_F(CliSearch, AWrongCommandLineExitsWithTwo) {
    const std::string f = m_file;
    // The braced list needs one element type, so the entries without f are written as std::string
    // too. In order they lack everything, the mode, the pattern, the file; then come two modes, an
    // empty pattern, a category without a name, an unknown option and a stray word.
    for (const std::string& args : {std::string(), f, f + " --names", std::string("--names x"), f + " --files --names x",
                                    f + " --names ''", f + " --names x --category", f + " --names x --bogus",
                                    f + " --names x y"}) {
        const auto r = RunCli("search " + args);
        EXPECT_EQ(r.status, 2) << args << ": " << r.out;
    }
    // The command line is well formed here, so the failure to load gives 1 and not 2.
    const auto missing = RunCli("search " + (m_dir / "none.qvd").string() + " --names x");
    EXPECT_EQ(missing.status, 1);
}

}  // namespace
