// qv2-cli export: the same export without a window.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/sys/CatalogueFiles.h"
#include "export/CatalogueExport.h"
#include "tests/export/ExportFixture.h"
#include "tests/support/CliRunner.h"

namespace {

namespace fs = std::filesystem;
using qv2::test::RunCli;

// Binary mode keeps CR LF and NUL bytes as they are on disk. A file that cannot be opened reads as
// an empty string.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test a freshly saved catalogue in a folder named after the process id, so test
// processes running side by side do not share files.
class ExportCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("qv2-export-cli-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_file = (m_dir / "music.qvd").string();
        qv2::SaveCatalogueFile(qv2::test::ExportCatalogue(), m_file);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    fs::path m_dir;
    std::string m_file;
};

TEST_F(ExportCliTest, CsvOfOneDiscGoesToStandardOutput) {
    // The disc number is matched as text: "05" finds the disc, while "5" is refused in the error
    // cases below.
    const auto run = RunCli("export " + m_file + " --csv --disc 05");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, std::string(qv2::exporting::kCsvHeader) +
                           "05,Plain,f:\\,readme,123456789012,,home,,April 10 2004\r\n");
}

TEST_F(ExportCliTest, HtmlGoesToTheFileNamed) {
    const fs::path page = m_dir / "page.html";
    const auto run = RunCli("export " + m_file + " --html -o " + page.string());
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out, "");
    const std::string html = Read(page);
    // Searching backwards from position 0 can match only at the start, so this is a "begins with"
    // check.
    EXPECT_EQ(html.rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_NE(html.find("<title>music.qvd</title>"), std::string::npos);
    EXPECT_NE(html.find("\"readme\""), std::string::npos);
}

// Status 2 marks a command line that is wrong in itself, status 1 a well-formed command that could
// not be carried out. In each case the output must also name the reason.
TEST_F(ExportCliTest, RefusalsAndErrors) {
    struct Case {
        std::string args;
        int status;
        std::string says;
    };
    const std::string page = (m_dir / "p.html").string();
    const Case cases[] = {
        {"export " + m_file, 2, "give one of --csv and --html"},
        {"export " + m_file + " --csv --html", 2, "give one of --csv and --html"},
        {"export --csv", 2, "missing arguments"},
        {"export " + m_file + " --csv --disc", 2, "--disc needs a value"},
        {"export " + m_file + " --csv --frob", 2, "unknown option --frob"},
        {"export " + m_file + " --csv --disc 5", 1, "no disc number 5"},
        {"export " + m_file + " --csv -o " + m_file, 1, "is the catalogue itself"},
        {"export " + m_file + " --csv -o " + (m_dir / "no" / "x.csv").string(), 1, "No such file or directory"},
        {"export " + (m_dir / "missing.qvd").string() + " --csv", 1, "Could not open"},
    };
    for (const auto& c : cases) {
        const auto run = RunCli(c.args);
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.args << "\n" << run.out;
    }
    // Two of the commands above involve the catalogue as target or source, so its first bytes are
    // checked afterwards. The length 2 is needed because the second byte is NUL.
    EXPECT_EQ(Read(m_file).substr(0, 2), std::string("\x03\x00", 2)) << "the catalogue was overwritten";
    // A missing target folder is an error, and must not be created on the way.
    EXPECT_FALSE(fs::exists(m_dir / "no"));
}

}  // namespace
