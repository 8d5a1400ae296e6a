// The CSV and HTML exports, read back by other programs: Python's csv module, a strict
// XML parser and tidy.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "export/CatalogueExport.h"
#include "export/ExportText.h"
#include "platform/sys/AtomicFile.h"
#include "tests/export/ExportFixture.h"

namespace {

namespace fs = std::filesystem;
using qv2::test::DecodeRecords;
using qv2::test::RunProcess;
using Records = std::vector<std::vector<std::string>>;

// Writes exports of the fixture catalogue into a folder of its own and reads them back through the
// script. Discs are passed as plain pointers into m_catalogue, which therefore has to outlive each
// export.
class ExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("qv2-export-" + std::to_string(::getpid()));
        fs::create_directories(m_dir);
        m_catalogue = qv2::test::ExportCatalogue();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Takes the same route as a real export, through the atomic file writer, and returns the path
    // for the outside program. The title contains angle brackets, so the HTML is well formed only
    // if the title is escaped too.
    std::string Export(qv2::exporting::Format format, const std::vector<const CQVDisc*>& discs) {
        const std::string path = (m_dir / (format == qv2::exporting::Format::Csv ? "out.csv" : "out.html")).string();
        qv2::platform::WriteFileAtomically(
            path, [&](std::ostream& out) { qv2::exporting::Write(format, discs, "Test <catalogue>", out); });
        return path;
    }
    // What read_export.py finds in the file.
    Records ReadBack(const std::string& mode, const std::string& path) {
        if (std::string(QV2_PYTHON).empty()) return {};
        const auto run = RunProcess(std::string(QV2_PYTHON) + " " + QV2_READ_EXPORT + " " + mode + " " + path);
        // EXPECT rather than ASSERT, because a fatal assertion can be used only in a function
        // returning void.
        EXPECT_EQ(run.status, 0) << "read_export.py " << mode << " failed on " << path;
        return DecodeRecords(run.out);
    }

    fs::path m_dir;
    CDiscList m_catalogue;
};

// Row 0 is the header, rows 1 to 4 belong to disc 1 and row 5 to disc 05; the disc without files
// has no row. Texts are expected in UTF-8, so the byte \xe9 has become \xc3\xa9 and \x80 has
// become \xe2\x82\xac. Several categories are joined with "; ".
const Records kCsvRows = {
    {"Disc number", "Disc name", "Folder", "File name", "Size (bytes)", "Categories", "Location", "Lent on",
     "Saved on"},
    {"1", "Mixed, \"quoted\" set", "e:\\x\\", "a,b.txt", "10", "Rock; Best", "Anna", "March 05 2003",
     "March 01 2003"},
    {"1", "Mixed, \"quoted\" set", "e:\\x\\deep\\", "say \"hi\".mp3", "2097152", "", "Anna", "March 05 2003",
     "March 01 2003"},
    {"1", "Mixed, \"quoted\" set", "e:\\caf\xc3\xa9\\", "Caf\xc3\xa9 \xe2\x82\xacuro.txt", "3", "two\r\nlines", "Anna",
     "March 05 2003", "March 01 2003"},
    {"1", "Mixed, \"quoted\" set", "e:\\", "Gr\xc3\xbc\xc3\x9f" "e </script> & co.txt", "0", "", "Anna",
     "March 05 2003", "March 01 2003"},
    {"05", "Plain", "f:\\", "readme", "123456789012", "", "home", "", "April 10 2004"},
};

TEST_F(ExportTest, CsvReadsBackWithPythonsCsvModule) {
    // The skip has to stand in the test body: GTEST_SKIP returns only from the function it is in,
    // so inside ReadBack it would not end the test.
    if (std::string(QV2_PYTHON).empty()) GTEST_SKIP() << "python3 not found";
    const std::string path = Export(qv2::exporting::Format::Csv, qv2::exporting::AllDiscs(m_catalogue));
    EXPECT_EQ(ReadBack("csv", path), kCsvRows);
}

TEST_F(ExportTest, CsvBytesFollowRfc4180) {
    std::ostringstream out;
    // Compares raw bytes, which a CSV reader would hide: fields without special characters stay
    // unquoted, empty ones leave adjacent commas, and the row ends in CR LF.
    qv2::exporting::WriteCsv({&m_catalogue[1]}, out);
    EXPECT_EQ(out.str(), std::string(qv2::exporting::kCsvHeader) +
                             "05,Plain,f:\\,readme,123456789012,,home,,April 10 2004\r\n");
}

TEST_F(ExportTest, CsvOfOneDiscHasOnlyItsRows) {
    if (std::string(QV2_PYTHON).empty()) GTEST_SKIP() << "python3 not found";
    const std::string path = Export(qv2::exporting::Format::Csv, {&m_catalogue[0]});
    // The first five entries are the header and the four files of disc 1.
    EXPECT_EQ(ReadBack("csv", path), Records(kCsvRows.begin(), kCsvRows.begin() + 5));
}

TEST_F(ExportTest, HtmlIsWellFormedAndHoldsEveryFile) {
    if (std::string(QV2_PYTHON).empty()) GTEST_SKIP() << "python3 not found";
    const std::string path = Export(qv2::exporting::Format::Html, qv2::exporting::AllDiscs(m_catalogue));
    Records expected;
    // Starts at 1 to leave out the CSV header. An HTML record joins disc number and name, as in
    // "05 Plain", and has no location or dates, so the expected rows are derived from the CSV
    // ones.
    for (std::size_t i = 1; i < kCsvRows.size(); ++i) {
        const auto& row = kCsvRows[i];
        expected.push_back({row[0] + " " + row[1], row[2], row[3], row[4], row[5]});
    }
    EXPECT_EQ(ReadBack("html", path), expected);
}

TEST_F(ExportTest, HtmlPassesTidyWithoutWarnings) {
    if (std::string(QV2_TIDY).empty()) GTEST_SKIP() << "tidy not found";
    const std::string path = Export(qv2::exporting::Format::Html, qv2::exporting::AllDiscs(m_catalogue));
    // tidy reports on standard error, so that is merged into the captured output for the failure
    // message. It exits with 1 for warnings and 2 for errors, so status 0 means neither.
    const auto run = RunProcess(std::string(QV2_TIDY) + " -q -e --show-warnings yes " + path + " 2>&1");
    EXPECT_EQ(run.status, 0) << run.out;
}

TEST_F(ExportTest, HtmlShowsTheDiscFieldsAndTree) {
    std::ostringstream out;
    qv2::exporting::WriteHtml(qv2::exporting::AllDiscs(m_catalogue), "T", out);
    const std::string page = out.str();
    EXPECT_NE(page.find("<tr><th>Notes</th><td>first line\r\nsecond &lt;line&gt; &amp; more</td></tr>"),
              std::string::npos);
    // The tabs in the stored tree give the nesting: "deep" has two and lands inside "x", while the
    // next line has one and closes that list again.
    EXPECT_NE(page.find("<ul class=\"tree\"><li>1 Mixed, &quot;quoted&quot; set<ul><li>x<ul><li>deep</li></ul>"
                        "</li><li>caf\xc3\xa9</li></ul></li></ul>"),
              std::string::npos);
    // The sizes add up to 10 + 2097152 + 3 + 0 + 123456789012 = 123458886177 bytes, which divided
    // by 1048576 is 117739.569. The disc without files still counts as a disc.
    EXPECT_NE(page.find("<p class=\"summary\">3 discs, 5 files, 117739.569 MB</p>"), std::string::npos);
    // An HTML parser ends a script element at the first "</script>", even within a quoted string,
    // so the file name must not appear there unescaped.
    EXPECT_EQ(page.find("</script> &"), std::string::npos) << "a file name closed the data block";
    EXPECT_NE(page.find("lent to Anna"), std::string::npos);
}

// Depth may jump by more than one, but each jump opens just one list. The lines have 2, 4, 0 and 1
// tabs: the first becomes a root item, the second its child, "back" a new root item, and the last
// an empty child of "back".
TEST_F(ExportTest, HtmlTreeOfAnOddTreeTextStaysNested) {
    CQVDisc disc;
    disc.m_strNumber = "1";
    disc.m_strTree = "\t\tnot root\r\n\t\t\ttoo deep\r\nback\r\n\t";  // no final CRLF, jumps in depth
    std::ostringstream out;
    qv2::exporting::WriteHtml({&disc}, "T", out);
    EXPECT_NE(out.str().find("<ul class=\"tree\"><li>not root<ul><li>too deep</li></ul></li><li>back<ul><li></li>"
                             "</ul></li></ul>"),
              std::string::npos)
        << out.str();
}

TEST_F(ExportTest, CancelledExportLeavesNoFile) {
    const std::string path = (m_dir / "cancelled.csv").string();
    // The temporary stream is closed at the end of this statement, so the old content is on disk
    // before the export starts.
    std::ofstream(path) << "old";
    // The progress callback returns false once done reaches 2, which stops the export with an
    // exception. The exception must pass through the file writer unchanged, with the old file
    // kept.
    EXPECT_THROW(qv2::platform::WriteFileAtomically(path,
                                                    [&](std::ostream& out) {
                                                        qv2::exporting::WriteCsv(
                                                            qv2::exporting::AllDiscs(m_catalogue), out,
                                                            [](std::size_t done, std::size_t) { return done < 2; });
                                                    }),
                 qv2::exporting::ExportCancelled);
    std::ifstream in(path);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // One entry in the folder means that only the old file is there and no temporary file was left
    // beside it.
    EXPECT_EQ(std::distance(fs::directory_iterator(m_dir), fs::directory_iterator()), 1);
}

// One input with its expected form in each format; the JSON form includes the surrounding quotes.
struct EscapeCase {
    const char* text;
    const char* csv;
    const char* html;
    const char* json;
};

TEST(ExportTextTest, EscapesEachFormat) {
    // CSV quotes a field for a comma, a quote or a line break and doubles inner quotes; other
    // characters pass unchanged. HTML text has no valid form for most control characters and
    // noncharacters, so U+FFFD takes their place. JSON escapes control characters, and also <, >
    // and & so the string can stand inside a script element. U+2028 is escaped there because older
    // JavaScript treats it as a line end.
    const EscapeCase cases[] = {
        {"plain", "plain", "plain", "\"plain\""},
        {"a,b", "\"a,b\"", "a,b", "\"a,b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\"", "say &quot;hi&quot;", "\"say \\\"hi\\\"\""},
        {"two\r\nlines", "\"two\r\nlines\"", "two\r\nlines", "\"two\\r\\nlines\""},
        {"</script>&'", "</script>&'", "&lt;/script&gt;&amp;&#39;", "\"\\u003c/script\\u003e\\u0026'\""},
        {"back\\slash\t", "back\\slash\t", "back\\slash\t", "\"back\\\\slash\\t\""},
        {"bell\x07", "bell\x07", "bell\xef\xbf\xbd", "\"bell\\u0007\""},
        {"c1 \xc2\x81", "c1 \xc2\x81", "c1 \xef\xbf\xbd", "\"c1 \\u0081\""},
        {"nonchar \xef\xbf\xbf", "nonchar \xef\xbf\xbf", "nonchar \xef\xbf\xbd", "\"nonchar \\ufffd\""},
        {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac",
         "\"caf\xc3\xa9 \xe2\x82\xac\""},
        {"line\xe2\x80\xa8sep", "line\xe2\x80\xa8sep", "line\xe2\x80\xa8sep", "\"line\\u2028sep\""},
    };
    for (const auto& c : cases) {
        // The functions append to their target, so each case needs fresh strings.
        std::string csv, html, json;
        qv2::exporting::AppendCsvField(csv, c.text);
        qv2::exporting::AppendHtmlText(html, c.text);
        qv2::exporting::AppendJsonString(json, c.text);
        EXPECT_EQ(csv, c.csv) << c.text;
        EXPECT_EQ(html, c.html) << c.text;
        EXPECT_EQ(json, c.json) << c.text;
    }
}

TEST(AtomicFileTest, FailedWriteSaysWhyAndLeavesNothing) {
    const fs::path dir = fs::temp_directory_path() / ("qv2-atomic-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const auto write = [](std::ostream& out) { out << "data"; };
    try {
        // The parent folder does not exist. The error has to carry both the system's reason and
        // the path, since this text is what a user gets to see.
        qv2::platform::WriteFileAtomically((dir / "missing" / "x.csv").string(), write);
        ADD_FAILURE() << "no error for a missing folder";
    } catch (const qv2::platform::FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("No such file or directory"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("x.csv"), std::string::npos) << e.what();
    }
    // An existing folder as the target must fail with the same error type.
    EXPECT_THROW(qv2::platform::WriteFileAtomically(dir.string(), write), qv2::platform::FileWriteError);
    // A writer that fails half-way: the old file stays, the temporary file goes.
    const fs::path target = dir / "kept.csv";
    std::ofstream(target) << "old";
    EXPECT_THROW(qv2::platform::WriteFileAtomically(target.string(),
                                                    [](std::ostream& out) {
                                                        // 3 << 20 is 3145728 bytes, so the writer fails
                                                        // after a good deal of output and not before the
                                                        // first byte.
                                                        out << std::string(3 << 20, 'x');
                                                        throw std::runtime_error("stop");
                                                    }),
                 std::runtime_error);
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    // Only kept.csv may remain, which also covers the failed attempts earlier in this test.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
    // This test has no fixture to clean up after it, so it removes its folder itself.
    fs::remove_all(dir);
}

}  // namespace
