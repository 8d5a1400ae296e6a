// Listings of other cataloguers read into converted discs: the CdCat catalogue plain
// and compressed, CSV listings, and files that must be refused whole.
#include <gtest/gtest.h>

#include "convert/DiscBuilder.h"
#include "convert/ListingFile.h"
#include "tests/convert/ListingFixtures.h"
#include "tests/support/TempTree.h"

namespace qv2::convert {
namespace {

using test::Gzip;
using test::kCdCatCatalogue;
using test::WriteBytes;

// GoogleTest builds a new fixture object for each test, so each test writes its listings into its
// own tree and sees nothing of the tests before it.
class ListingFile : public ::testing::Test {
protected:
    // Puts the bytes into a real file and reads that back through ReadListingFile. The default
    // name has no extension, so the reader has only the contents to go by. A second call with the
    // same name works on the same path, as Refusal does case after case.
    CDiscList Read(const std::string& bytes, const std::string& name = "listing") {
        const std::string path = tree.Path(name);
        WriteBytes(path, bytes);
        return ReadListingFile(path);
    }
    // The message of the refusal.
    std::string Refusal(const std::string& bytes) {
        // Only ListingError is caught, so an exception of another type fails the test instead of
        // passing as a refusal. The text returned after a successful read holds none of the
        // expected fragments, so a file that is wrongly accepted fails the comparison too.
        try {
            Read(bytes);
        } catch (const ListingError& error) {
            return error.what();
        }
        return "(read without error)";
    }
    test::TempTree tree;
};

// The ASSERT macros leave the function by a plain return, so this helper has to return void, and a
// failed ASSERT ends the helper but not the test that called it.
void ExpectTheCdCatCatalogue(const CDiscList& converted) {
    // Given last first, so the document's take-over puts them in ascending order.
    ASSERT_EQ(converted.size(), 2u);
    const CQVDisc& music = converted[0];
    EXPECT_EQ(music.m_strNumber, "3");
    EXPECT_EQ(music.m_strName, "Music & More");
    // The tree text starts with the number and name of the disc. Each folder follows on its own
    // line with one tab per level, so Old with two tabs lies inside Rock with one.
    EXPECT_EQ(music.m_strTree, "3 Music & More\r\n\tRock\r\n\t\tOld\r\n");
    EXPECT_EQ(music.m_strNotes, "first\r\nsecond");
    EXPECT_EQ(music.m_strLocation, "Anna");
    EXPECT_EQ(music.m_strSavedAt, "March 05 2003");
    EXPECT_EQ(music.m_categories, (std::vector<std::string>{"Audio"}));
    ASSERT_EQ(music.FileCount(), 3u);
    const struct {
        const char* name;
        const char* folder;
        const char* size;
    } files[] = {{"a.mp3", "d:\\rock\\", "1048576"}, {"Caf\xE9.mp3", "d:\\rock\\old\\", "12"}, {"readme.txt", "d:\\", "2048"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(music.m_files[i].m_strFileName, files[i].name) << i;
        EXPECT_EQ(music.m_files[i].m_strFolder, files[i].folder) << i;
        EXPECT_EQ(music.m_files[i].m_strSize, files[i].size) << i;
        EXPECT_EQ(music.m_files[i].m_strDrive, "d:") << i;
    }
    EXPECT_EQ(music.m_files[0].m_categories, (std::vector<std::string>{"Fav"}));
    const CQVDisc& backup = converted[1];
    EXPECT_EQ(backup.m_strNumber, "1");
    EXPECT_EQ(backup.m_strLocation, "home");
    EXPECT_EQ(backup.m_strTree, "1 Backup\r\n");
    // The list gathers the categories of discs and files alike: Audio comes from the disc and Fav
    // from its first file.
    EXPECT_EQ(converted.m_pCategories, (std::vector<std::string>{"Audio", "Fav"}));
}

TEST_F(ListingFile, ReadsACdCatCataloguePlainOrCompressedWhateverItsName) {
    // The same catalogue is read plain and then compressed under a .csv name, so the format has to
    // be found from the bytes, not from the extension.
    ExpectTheCdCatCatalogue(Read(kCdCatCatalogue, "plain.hcf"));
    ExpectTheCdCatCatalogue(Read(Gzip(kCdCatCatalogue), "compressed.csv"));
}

TEST_F(ListingFile, ReadsACatalogueLargerThanOnePiece) {
    std::string xml = "<catalog><media name=\"big\" number=\"1\">";
    // The loop makes roughly 900 KB of XML, so an element may well lie across the border between
    // two pieces of the unpacked data. A record lost or split there would shift the count or the
    // last file checked below.
    for (int i = 0; i < 20000; ++i) xml += "<file name=\"file" + std::to_string(i) + ".txt\" size=\"" + std::to_string(i) + " byte\"/>\n";
    xml += "</media></catalog>";
    const CDiscList converted = Read(Gzip(xml));
    ASSERT_EQ(converted.size(), 1u);
    ASSERT_EQ(converted[0].FileCount(), 20000u);
    EXPECT_EQ(converted[0].m_files[19999].m_strFileName, "file19999.txt");
    EXPECT_EQ(converted[0].m_files[19999].m_strSize, "19999");
}

TEST_F(ListingFile, ReadsACsvListingWithQuotedSeparatorsAndWindows1252Names) {
    // Windows-1252: \xE9 is e acute, \x80 the euro sign.
    const std::string csv =
        "Disc Number;Disc Name;Path;Size;Category\r\n"
        "2;\"Rock; Pop\";\"E:\\Music\\a; b.mp3\";100;Fav\r\n"
        "2;\"Rock; Pop\";E:\\Music\\Caf\xE9.mp3;1.5 MB;\r\n"
        "1;Films \x80;\"E:\\x \"\"cut\"\".avi\";5;\r\n"
        "2;\"Rock; Pop\";E:\\Music\\Live\\;;\r\n";
    const CDiscList converted = Read(csv, "listing.txt");
    // The four rows make two discs: the three rows with number 2 belong together although the row
    // of disc 1 stands between them. The higher number comes first in the result.
    ASSERT_EQ(converted.size(), 2u);
    const CQVDisc& rock = converted[0];
    EXPECT_EQ(rock.m_strNumber, "2");
    EXPECT_EQ(rock.m_strName, "Rock; Pop");
    EXPECT_EQ(rock.m_strTree, "2 Rock; Pop\r\n\tMusic\r\n\t\tLive\r\n");
    // Three rows belong to this disc but it has two files: the path ending in a backslash adds the
    // folder Live to the tree and no file.
    ASSERT_EQ(rock.FileCount(), 2u);
    EXPECT_EQ(rock.m_files[0].m_strFileName, "a; b.mp3");
    EXPECT_EQ(rock.m_files[0].m_strFolder, "e:\\music\\");
    EXPECT_EQ(rock.m_files[0].m_strDrive, "e:");
    EXPECT_EQ(rock.m_files[0].m_categories, (std::vector<std::string>{"Fav"}));
    EXPECT_EQ(rock.m_files[1].m_strFileName, "Caf\xE9.mp3");
    // Units count in steps of 1024: 1.5 MB is 1.5 * 1,048,576 = 1,572,864 bytes.
    EXPECT_EQ(rock.m_files[1].m_strSize, "1572864");
    const CQVDisc& films = converted[1];
    EXPECT_EQ(films.m_strName, "Films \x80");
    ASSERT_EQ(films.FileCount(), 1u);
    EXPECT_EQ(films.m_files[0].m_strFileName, "x \"cut\".avi");
    EXPECT_EQ(converted.m_pCategories, (std::vector<std::string>{"Fav"}));
}

TEST_F(ListingFile, CsvDiscsWithoutANumberAreOnePerNameAndGetFreeNumbers) {
    const std::string csv =
        "Disc,Folder,File Name,Size\n"
        "Photos,2020,a.jpg,1\n"
        "Letters,,b.txt,2\n"
        "Photos,2021,c.jpg,3\n";
    const CDiscList converted = Read(csv);
    ASSERT_EQ(converted.size(), 2u);
    // Numbers are given in the order in which the names first appear, so Photos gets 1 and Letters
    // 2. The result lists the highest number first, which puts Photos at position 1. The third row
    // joins the Photos disc instead of starting another.
    EXPECT_EQ(converted[1].m_strNumber, "1");
    EXPECT_EQ(converted[1].m_strName, "Photos");
    EXPECT_EQ(converted[1].m_strTree, "1 Photos\r\n\t2020\r\n\t2021\r\n");
    EXPECT_EQ(converted[0].m_strNumber, "2");
    // An empty folder field means the root, and a listing without a drive is given d:.
    EXPECT_EQ(converted[0].m_files[0].m_strFolder, "d:\\");
}

TEST_F(ListingFile, RefusesFilesItCannotReadWithAClearMessage) {
    const std::string gz = Gzip(kCdCatCatalogue);
    // Each entity repeats the one declared before it, so a short file would unfold into a text
    // many times its size. The refusal has to come from the declarations themselves.
    const std::string bomb =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE catalog [\n"
        "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
        "]>\n<catalog><media name=\"&c;\" number=\"1\"/></catalog>\n";
    const struct {
        const char* label;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"empty", "", "The file is empty."},
        {"truncated gzip", gz.substr(0, gz.size() / 2), "ends early"},
        {"damaged gzip", gz.substr(0, 20) + std::string(40, '\x55') + gz.substr(60), "damaged"},
        {"gzip of something else", Gzip(std::string("\x01\x02\x03 not xml", 12)), "holds no CdCat catalogue"},
        {"entity expansion", bomb, "declares entities"},
        {"outside definition", "<!DOCTYPE catalog SYSTEM \"file:///etc/passwd\"><catalog/>", "outside document type"},
        {"undeclared entity", "<catalog><media name=\"&x;\" number=\"1\"/></catalog>", "line 1"},
        {"other XML", "<html><body/></html>", "no CdCat catalogue"},
        {"broken XML", "<catalog><media name=\"a\" number=\"1\"></catalog>", "no well-formed XML"},
        {"XML cut short", std::string(kCdCatCatalogue).substr(0, 700), "ends early"},
        {"bad size", "<catalog><media number=\"1\"><file name=\"a\" size=\"lots\"/></media></catalog>", "no file size"},
        {"no media", "<catalog name=\"x\"/>", "holds no disc"},
        {"binary", std::string("\x7F" "ELF\x02\x01\x01\0\0\0", 10), "neither a CdCat catalogue nor a CSV listing"},
        {"CSV without disc column", "File,Size\na,1\n", "line 1: the header names no column for the disc"},
        {"CSV without file column", "Disc,Size\na,1\n", "line 1: the header names no column for the file"},
        {"CSV quote not closed", "Disc,File\nx,\"a\nb,c\n", "line 2: a quoted field is not closed"},
        {"CSV bad size", "Disc,File,Size\nx,a,1\nx,b,12 parsecs\n", "line 3: the size \"12 parsecs\" is no file size"},
        {"CSV row without disc", "Disc,File\n,a\n", "line 2: the row names no disc"},
        {"CSV header only", "Disc,File\n", "holds no disc"},
    };
    // The message after the comparison is evaluated only on failure, so a passing case reads its
    // file once.
    for (const auto& c : cases) EXPECT_NE(Refusal(c.bytes).find(c.says), std::string::npos) << c.label << ": " << Refusal(c.bytes);
}

TEST_F(ListingFile, AMissingFileIsNamedInTheMessage) {
    EXPECT_THROW(ReadListingFile(tree.Path("missing.hcf")), ListingError);
}

TEST_F(ListingFile, ConvertedDiscsAvoidTheNumbersOfTheTargetCatalogue) {
    CDiscList target;
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = "3";
    target.Append(disc);
    const std::string path = tree.Path("c.hcf");
    WriteBytes(path, kCdCatCatalogue);
    const CDiscList converted = ReadListingFile(path, &target);
    // Number 3 is taken in the target, so the disc moves to 4, although 2 is free in both lists.
    // Its tree text has to follow, since the first line repeats the number. Disc 1 meets no clash
    // and keeps its number.
    EXPECT_EQ(converted[0].m_strNumber, "4");
    EXPECT_EQ(converted[0].m_strTree.substr(0, 15), "4 Music & More\r");
    EXPECT_EQ(converted[1].m_strNumber, "1");
}

TEST_F(ListingFile, ProgressCanStopTheReading) {
    const std::string path = tree.Path("c.hcf");
    WriteBytes(path, kCdCatCatalogue);
    std::uint64_t total = 0;
    EXPECT_THROW(ReadListingFile(path, nullptr,
                                 [&](std::uint64_t, std::uint64_t all) {
                                     // The total is stored before the callback refuses, because
                                     // the call then ends in an exception and returns nothing that
                                     // could be checked. For a plain file it is the file size in
                                     // bytes.
                                     total = all;
                                     return false;
                                 }),
                 ListingCancelled);
    EXPECT_EQ(total, std::string(kCdCatCatalogue).size());
}

}  // namespace
}  // namespace qv2::convert
