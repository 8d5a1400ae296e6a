/*
 * Checks the catalogue's file and disc records together with the date and number helpers. Most
 * tests walk a table of cases, streaming the failing input into the message so that a broken row
 * can be found. File records are built by one small helper and then asked for the values they
 * derive from name and size. The disc tests change one record step by step, so their later checks
 * rest on the earlier assignments. The copy test depends most on order: it edits, clears and
 * destroys the holders of shared records in turn.
 */
#include <gtest/gtest.h>

#include "core/Format.h"
#include "core/QVDisc.h"

namespace {

// Sets only name and size, since the derived values tested here need no more. The default "0"
// keeps the size readable where a test cares only about the name.
CQVFileData File(const char* name, const char* size = "0") {
    CQVFileData f;
    f.m_strFileName = name;
    f.m_strSize = size;
    return f;
}

// The split is at the last dot: "archive.tar.gz" gives "archive.tar" and "GZ". A dot in first
// place does not split, and a trailing dot is dropped with an empty type.
TEST(FileRecord, DisplayNameAndType) {
    struct Case { const char* name; const char* display; const char* type; };
    const Case cases[] = {
        {"readme", "readme", ""},
        {"archive.tar.gz", "archive.tar", "GZ"},
        {".profile", ".profile", ""},  // a dot-file is a name, not an extension
        {".config.bak", ".config", "BAK"},
        {"Song.mp3", "Song", "MP3"},
        {"trailing.", "trailing", ""},
        {"Caf\xe9.\xe9t\xe9", "Caf\xe9", "\xe9T\xe9"},  // only a-z change case
    };
    for (const auto& c : cases) {
        const CQVFileData f = File(c.name);
        EXPECT_EQ(f.DisplayName(), c.display) << c.name;
        EXPECT_EQ(f.Type(), c.type) << c.name;
        EXPECT_EQ(f.m_strFileName.view(), c.name) << "the record keeps its name";
    }
}

// Sizes are stored as text and divided by 1048576, so "524288" reads as 0.500. Empty or unreadable
// text counts as zero, and a leading space is skipped.
TEST(FileRecord, SizeTextCountsMebibytes) {
    struct Case { const char* bytes; const char* text; };
    const Case cases[] = {
        {"0", "0.000 MB"},
        {"1048576", "1.000 MB"},
        {"524288", "0.500 MB"},
        {"3221225472", "3072.000 MB"},  // beyond 32 bits
        {"", "0.000 MB"},
        {"junk", "0.000 MB"},
        {" 2097152", "2.000 MB"},
    };
    for (const auto& c : cases) EXPECT_EQ(File("a", c.bytes).SizeText(), c.text) << c.bytes;
}

// Plain decimal sizes are read on a quick path; every text must read as the general
// reading of the size field reads it.
TEST(FileRecord, SizeBytesAgreesWithTheGeneralReading) {
    // The texts sit on both sides of eight characters and of plain digits. '/' and ':' are the
    // ASCII neighbours of '0' and '9', and the last text is the digits 1 to 8 with the high bit
    // set, which a careless digit test on whole words would accept.
    const char* sizes[] = {"0", "7", "42", "999", "1000", "65535", "1234567", "12345678", "99999999",
                           "00000001", "123456789", "999999999999999", "9999999999999999", "", " 1",
                           "1 ", "12a45678", "1234567/", "1234567:", "+1", "-5", "1e3", "12.5", "0x10",
                           "\xb1\xb2\xb3\xb4\xb5\xb6\xb7\xb8"};
    for (const char* size : sizes) {
        const CQVFileData f = File("a", size);
        EXPECT_EQ(f.SizeBytes(), qv2::ParseDouble(size)) << size;
    }
    CQVFileData withNul;
    // The explicit length keeps the text past the NUL. The literal is in two pieces because
    // "\0567" would be read as the octal escape \056 followed by 7.
    withNul.m_strSize = std::string_view("1234\0" "567", 8);
    EXPECT_EQ(withNul.SizeBytes(), qv2::ParseDouble(withNul.m_strSize.view())) << "NUL inside";
}

TEST(DiscRecord, DerivedValues) {
    CQVDisc disc;
    EXPECT_EQ(disc.FileCount(), 0u);
    EXPECT_EQ(disc.FullSizeText(), "0.000 MB");
    EXPECT_FALSE(disc.IsAvailable());  // a new record has no location yet

    disc.m_strNumber = "7";
    disc.m_strName = "Backup";
    disc.m_files.push_back(File("a", "1048576"));
    disc.m_files.push_back(File("b", "524288"));
    EXPECT_EQ(disc.FileCount(), 2u);
    // 1048576 + 524288 = 1572864 bytes, which is 1.5 times 1048576.
    EXPECT_EQ(disc.FullSizeText(), "1.500 MB");
    EXPECT_EQ(disc.Label(), "7 Backup");

    // Only the exact text "home" counts as available: a capital letter or a trailing space already
    // makes the disc unavailable.
    for (const char* location : {"home", "Home", "home ", "Anna"}) {
        disc.m_strLocation = location;
        EXPECT_EQ(disc.IsAvailable(), std::string(location) == "home") << location;
    }
}

TEST(DiscRecord, RewriteTreeLabelTouchesOnlyTheFirstLine) {
    CQVDisc disc;
    disc.m_strNumber = "7";
    disc.m_strName = "docs";
    // "Backup" stands in the label and again as a folder two levels down, so a plain search and
    // replace over the whole tree would fail this test.
    disc.m_strTree = "7 Backup\r\n\tdocs\r\n\t\tBackup\r\n";
    disc.RewriteTreeLabel();
    EXPECT_EQ(disc.m_strTree, "7 docs\r\n\tdocs\r\n\t\tBackup\r\n");

    // With no first line to replace, the label is still written, with its line end.
    disc.m_strTree = "";
    disc.RewriteTreeLabel();
    EXPECT_EQ(disc.m_strTree, "7 docs\r\n");
}

TEST(DiscRecord, CopySharesFileRecords) {
    CQVDisc original;
    original.m_strNumber = "3";
    original.m_categories = {"Music"};
    original.m_files.push_back(File("a.mp3", "1"));

    CQVDisc current;
    current.CopySharingFiles(original);
    EXPECT_TRUE(current.m_files.SharesWith(original.m_files));
    current.m_files[0].m_strFileName = "renamed.mp3";  // an edit through one shows in the other
    EXPECT_EQ(original.m_files[0].m_strFileName, "renamed.mp3");
    current.m_categories.push_back("Rock");  // categories are copies
    EXPECT_EQ(original.m_categories.size(), 1u);

    // Clearing the copy leaves the original's records alone, and the copy keeps its
    // records alive after the original is gone.
    current.Clear();
    EXPECT_EQ(original.FileCount(), 1u);
    // The survivor shares its records with a separate heap copy, so that this holder can be
    // destroyed while the survivor is still in use.
    auto owner = std::make_unique<CQVDisc>(original);
    CQVDisc survivor;
    survivor.CopySharingFiles(*owner);
    owner.reset();
    original.m_files.Detach();
    ASSERT_EQ(survivor.FileCount(), 1u);
    EXPECT_EQ(survivor.m_files[0].m_strFileName, "renamed.mp3");
}

// As std::tm requires, months count from 0 and years from 1900: month 2 with day 5 is "March 05",
// the day padded to two digits.
TEST(Dates, EnglishMonthTwoDigitDay) {
    struct Case { int year, month, day; const char* text; };
    const Case cases[] = {{2003, 2, 5, "March 05 2003"}, {1999, 11, 31, "December 31 1999"},
                          {2026, 0, 1, "January 01 2026"}};
    for (const auto& c : cases) {
        std::tm tm{};
        tm.tm_year = c.year - 1900;
        tm.tm_mon = c.month;
        tm.tm_mday = c.day;
        EXPECT_EQ(qv2::FormatDate(tm), c.text);
    }
    std::setlocale(LC_ALL, "");  // the window program switches to the user's locale
    const std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    const std::string today = qv2::TodayText();
    if (std::time(nullptr) / 86400 == t / 86400) {  // not across midnight
        EXPECT_EQ(today, qv2::FormatDate(now));
    }
    // The locale belongs to the whole process, so it is put back for the tests that run after this
    // one.
    std::setlocale(LC_ALL, "C");
}

// Reading stops at the first character that cannot belong to the number: "12abc" gives 12, and
// "abc" gives 0 because nothing was read.
TEST(Numbers, ParseLikeTheProgramReadsThem) {
    struct Case { const char* text; long long value; };
    const Case cases[] = {{"12", 12}, {"0012", 12}, {" 7", 7}, {"-3", -3}, {"12abc", 12}, {"abc", 0}, {"", 0},
                          {"2147483647", 2147483647LL}};
    for (const auto& c : cases) EXPECT_EQ(qv2::ParseInteger(c.text), c.value) << c.text;
    EXPECT_DOUBLE_EQ(qv2::ParseDouble("1.5e3x"), 1500.0);
    EXPECT_DOUBLE_EQ(qv2::ParseDouble("x1"), 0.0);
}

}  // namespace
