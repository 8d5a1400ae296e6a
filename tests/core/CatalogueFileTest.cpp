/*
 * Checks the binary catalogue format from both sides: catalogues built in memory are serialized
 * and compared with bytes put together by hand, and hand-made bytes are parsed and compared with
 * the expected catalogue. Classes and objects share one running index in the file, so many
 * expected tags depend on how many objects come before them. Small builders make the discs, files
 * and default settings, and most comparisons go through the serialized form. Damaged and cut input
 * has to fail with CatalogueFormatError at a known byte offset. A source that gives a few bytes at
 * a time and a sink with a limit then put windowed reading and the disc-by-disc copy through the
 * same checks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "core/CatalogueFile.h"
#include "tests/support/ArchiveBytes.h"

namespace {

using qv2::CatalogueFormatError;
using qv2::ParseCatalogue;
using qv2::ReadCatalogue;
using qv2::SerializeCatalogue;
using qv2::test::ArchiveBytes;

// Turns n bytes into 3n - 1 characters, two digits each with a space between them, so a failed
// comparison can be read byte by byte. The tests use the same rule backwards to get a byte count
// from an expected text.
std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    // The loop variable is unsigned because a plain char may be signed: a byte such as 0xE9 would
    // then be negative and index outside the digits.
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// The settings a new catalogue writes, starting from class index 1.
ArchiveBytes& DefaultSettings(ArchiveBytes& b, std::uint16_t firstIndex = 1) {
    b.U16(3).Str("SearchCombo").NewClass("CStringList").U16(0);
    // The first list announces CStringList and the second refers back to it, so firstIndex must be
    // the index that the announcement gets. With discs before the settings it is higher than 1.
    b.Str("LendCombo").KnownClass(firstIndex).U16(0);
    b.Str("CDDB").NewClass("CMapStringToString").U16(1).Str("active").Str(qv2::kDefaultCddbSite);
    return b;
}

// The default settings entries are put in place here, so a catalogue built from this one matches
// what DefaultSettings writes.
CDiscList EmptyCatalogue() {
    CDiscList list;
    list.EnsureSettings();
    return list;
}

// The drive is always e: and there are no categories, which is why the hand-made file records in
// the tests end with e: and a count of zero.
CQVFileData File(const char* name, const char* folder, const char* size) {
    CQVFileData f;
    f.m_strFileName = name;
    f.m_strFolder = folder;
    f.m_strSize = size;
    f.m_strDrive = "e:";
    return f;
}

// The tree text repeats the number in its first line. A test that sets folders in the tree
// therefore has to write that line again.
std::shared_ptr<CQVDisc> Disc(const char* number, std::initializer_list<CQVFileData> files = {}) {
    auto d = std::make_shared<CQVDisc>();
    d->m_strNumber = number;
    d->m_strName = "Disc";
    d->m_strLocation = "home";
    d->m_strSavedAt = "March 05 2003";
    d->m_strTree = std::string(number) + " Disc\r\n";
    for (const auto& f : files) d->m_files.push_back(f);
    return d;
}

// Comparing the serialized bytes covers discs, files, categories and settings at once, order
// included. A field that the writer leaves out would not show up here, so the tests check
// important fields directly as well.
void ExpectSameCatalogue(const CDiscList& a, const CDiscList& b) {
    EXPECT_EQ(SerializeCatalogue(a), SerializeCatalogue(b));
}

TEST(CatalogueFile, EmptyCatalogueBytes) {
    ArchiveBytes expected;
    // The two zeros are the count of discs and the count of categories. The settings follow them
    // even in an empty catalogue.
    expected.U16(0).U16(0);
    DefaultSettings(expected);
    EXPECT_EQ(Hex(SerializeCatalogue(EmptyCatalogue())), Hex(expected));
    // The documented layout, byte for byte, up to the site text.
    const std::string head =
        "\x00\x00\x00\x00\x03\x00\x0bSearchCombo\xff\xff\x00\x00\x0b\x00"
        "CStringList\x00\x00\x09LendCombo\x01\x80\x00\x00\x04"
        "CDDB\xff\xff\x00\x00\x12\x00"
        "CMapStringToString\x01\x00\x06"
        "active";
    EXPECT_EQ(SerializeCatalogue(EmptyCatalogue()).substr(0, head.size()), std::string(head.data(), head.size()));
}

TEST(CatalogueFile, ObjectIndicesOfOneDiscWithTwoFiles) {
    CDiscList list = EmptyCatalogue();
    list.Append(Disc("1", {File("a", "e:\\", "1"), File("b", "e:\\", "2")}));
    ArchiveBytes b;
    // Indices are handed out in file order: the class CQVDisc gets 1, the disc 2, the class
    // CQVFileData 3 and the two files 4 and 5. The files are written before the texts of their own
    // disc.
    b.U16(1).NewClass("CQVDisc").U16(2);
    b.NewClass("CQVFileData").Str("a").Str("e:\\").Str("1").Str("e:").U16(0);
    // The second file names its class by index 3 instead of announcing it again.
    b.KnownClass(3).Str("b").Str("e:\\").Str("2").Str("e:").U16(0);
    b.Str("1").Str("").Str("").Str("").Str("Disc").Str("home").Str("March 05 2003").Str("").Str("1 Disc\r\n").U16(0);
    b.U16(0);
    // After the files, CStringList is the next new class and gets index 6, which LendCombo refers
    // to. Plain texts and counts take no index.
    b.U16(3).Str("SearchCombo").NewClass("CStringList").U16(0).Str("LendCombo").KnownClass(6).U16(0);
    b.Str("CDDB").NewClass("CMapStringToString").U16(1).Str("active").Str(qv2::kDefaultCddbSite);
    EXPECT_EQ(Hex(SerializeCatalogue(list)), Hex(b));
    ExpectSameCatalogue(*ParseCatalogue(b), list);
}

// Most file records take a shorter way to the bytes; the records beside its borders
// (a text of 254 or 255 bytes, a record with categories) must come out the same.
TEST(CatalogueFile, FileRecordsAtTheBordersOfTheShortForm) {
    // A length of up to 254 fits into one byte. From 255 on, that byte is 0xFF and the length
    // follows in two more, so the 254 and 255 byte names lie on either side of the border.
    const std::string name254(254, 'n');
    const std::string name255(255, 'n');
    const std::string folder255(255, 'f');
    CDiscList list = EmptyCatalogue();
    auto disc = Disc("1", {File("a", "e:\\", "1"), File(name254.c_str(), "e:\\", "2"), File(name255.c_str(), "e:\\", "3"),
                           File("b", folder255.c_str(), "4"), File("c", "e:\\", "5"), File("d", "", "")});
    // Record 4 is the file c. Its texts are all short, so the category is what sets it apart from
    // the plain records.
    disc->m_files[4].m_categories = {"Music"};
    list.Append(disc);
    ArchiveBytes b;
    b.U16(1).NewClass("CQVDisc").U16(6);
    b.NewClass("CQVFileData").Str("a").Str("e:\\").Str("1").Str("e:").U16(0);
    b.KnownClass(3).Str(name254).Str("e:\\").Str("2").Str("e:").U16(0);
    // The longer prefix is spelled out here: the marker 0xFF, the length in two bytes, then the
    // text itself.
    b.KnownClass(3).U8(0xFF).U16(255).Raw(name255).Str("e:\\").Str("3").Str("e:").U16(0);
    b.KnownClass(3).Str("b").U8(0xFF).U16(255).Raw(folder255).Str("4").Str("e:").U16(0);
    b.KnownClass(3).Str("c").Str("e:\\").Str("5").Str("e:").U16(1).Str("Music");
    b.KnownClass(3).Str("d").Str("").Str("").Str("e:").U16(0);
    b.Str("1").Str("").Str("").Str("").Str("Disc").Str("home").Str("March 05 2003").Str("").Str("1 Disc\r\n").U16(0);
    b.U16(0);
    // The disc class and the disc take 1 and 2, the file class 3 and the six files 4 to 9, so
    // CStringList is announced as 10.
    DefaultSettings(b, 10);
    EXPECT_EQ(Hex(SerializeCatalogue(list)), Hex(b));
    ExpectSameCatalogue(*ParseCatalogue(b), list);
}

TEST(CatalogueFile, FirstDiscWithoutFiles) {
    CDiscList list = EmptyCatalogue();
    list.Append(Disc("1"));
    list.Append(Disc("2", {File("x", "e:\\", "0")}));
    const std::string bytes = SerializeCatalogue(list);
    ArchiveBytes start;
    start.U16(2).NewClass("CQVDisc").U16(0);  // the first disc: no file tag at all
    EXPECT_EQ(Hex(bytes.substr(0, start.bytes().size())), Hex(start));
    // The second disc is known class 1 (index 3); its file brings the CQVFileData class (index 4).
    ArchiveBytes second;
    // The file class is announced at the first file, not at the first disc. With an empty disc in
    // front, the announcement moves into the second disc.
    second.KnownClass(1).U16(1).NewClass("CQVFileData");
    // The bytes are searched for because their position depends on the length of the texts in the
    // first disc.
    EXPECT_NE(bytes.find(second.bytes()), std::string::npos);
    ExpectSameCatalogue(*ParseCatalogue(bytes), list);
}

TEST(CatalogueFile, StringLengthPrefixes) {
    struct Case { std::size_t length; const char* prefix; };
    // Lengths up to 254 take one byte, up to 65533 the marker FF and two bytes, and from 65534 on
    // FF FF FF and four bytes. The two-byte form stops at 65533 because FF FE FF marks
    // wide-character text. All lengths are low byte first: 70000 is 0x11170, written 70 11 01 00.
    const Case cases[] = {{0, "00"}, {254, "FE"}, {255, "FF FF 00"}, {65533, "FF FD FF"},
                          {65534, "FF FF FF FE FF 00 00"}, {70000, "FF FF FF 70 11 01 00"}};
    for (const auto& c : cases) {
        CDiscList list = EmptyCatalogue();
        list.m_pCategories.push_back(std::string(c.length, 'x'));
        const std::string bytes = SerializeCatalogue(list);
        // Each byte takes three characters except the last, which has no space after it: FF FF 00
        // has 8 characters, and (8 + 1) / 3 gives 3.
        const std::size_t prefixLength = (std::string(c.prefix).size() + 1) / 3;
        // The prefix starts at byte 4, after the disc count of zero and the category count of one,
        // two bytes each.
        EXPECT_EQ(Hex(bytes.substr(4, prefixLength)), c.prefix) << c.length;
        const auto back = ParseCatalogue(bytes);
        ASSERT_EQ(back->m_pCategories.size(), 1u);
        EXPECT_EQ(back->m_pCategories[0].size(), c.length);
    }
}

TEST(CatalogueFile, CountForms) {
    struct Case { std::size_t count; const char* prefix; };
    // Counts have no one-byte form: up to 65534 they take two bytes, and FF FF announces a count
    // of four bytes. The value 65535 already needs the long form, since its two bytes would look
    // like the marker.
    const Case cases[] = {{0, "00 00"}, {65534, "FE FF"}, {65535, "FF FF FF FF 00 00"}, {70000, "FF FF 70 11 01 00"}};
    for (const auto& c : cases) {
        CDiscList list = EmptyCatalogue();
        list.m_pCategories.assign(c.count, "");
        const std::string bytes = SerializeCatalogue(list);
        const std::size_t prefixLength = (std::string(c.prefix).size() + 1) / 3;
        // Only the two bytes of the disc count come before the category count.
        EXPECT_EQ(Hex(bytes.substr(2, prefixLength)), c.prefix) << c.count;
        EXPECT_EQ(ParseCatalogue(bytes)->m_pCategories.size(), c.count);
    }
}

// With enough files before them, the settings lists get class indices near the
// border of the short known-class form.
TEST(CatalogueFile, LongClassTags) {
    struct Case { std::size_t files; const char* lendComboTag; };
    // CQVDisc 1, the disc 2, CQVFileData 3, files from 4: CStringList is files + 4.
    const Case cases[] = {{32762, "FE FF"}, {32763, "FF 7F FF 7F 00 80"}, {32765, "FF 7F 01 80 00 80"}};
    for (const auto& c : cases) {
        CDiscList list = EmptyCatalogue();
        auto disc = Disc("1");
        for (std::size_t i = 0; i < c.files; ++i) disc->m_files.push_back(File("f", "e:\\", "1"));
        list.Append(disc);
        const std::string bytes = SerializeCatalogue(list);
        // SearchCombo announces CStringList, so the tag right after the LendCombo key is the first
        // reference to it. The key is searched with its length byte 9 in front.
        const std::string lendKey = "\x09LendCombo";
        const std::size_t at = bytes.find(lendKey);
        ASSERT_NE(at, std::string::npos);
        const std::size_t tagLength = (std::string(c.lendComboTag).size() + 1) / 3;
        EXPECT_EQ(Hex(bytes.substr(at + lendKey.size(), tagLength)), c.lendComboTag) << c.files;
        const auto back = ParseCatalogue(bytes);
        EXPECT_EQ(back->FileRecordCount(), c.files);
        EXPECT_EQ(SerializeCatalogue(*back), bytes);
    }
}

TEST(CatalogueFile, LargeObjectIndicesKeepShortTagsOfEarlyClasses) {
    // Only class indices decide the tag form: the second disc and its file still
    // refer to classes 1 and 3 with short tags after 40,000 objects.
    CDiscList list = EmptyCatalogue();
    auto first = Disc("1");
    // The files take the indices 4 to 40003, so the second disc is object 40004, beyond what a
    // short tag can hold. Its own tag still names class 1.
    for (int i = 0; i < 40000; ++i) first->m_files.push_back(File("f", "e:\\", "1"));
    list.Append(first);
    list.Append(Disc("2", {File("g", "e:\\", "2")}));
    const std::string bytes = SerializeCatalogue(list);
    const auto back = ParseCatalogue(bytes);
    EXPECT_EQ(back->size(), 2u);
    EXPECT_EQ(SerializeCatalogue(*back), bytes);
}

TEST(CatalogueFile, SettingsInAnyOrderLoadTheSame) {
    ArchiveBytes b;
    b.U16(0).U16(0).U16(3);
    b.Str("CDDB").NewClass("CMapStringToString").U16(1).Str("active").Str("host (Somewhere)");
    b.Str("LendCombo").NewClass("CStringList").U16(1).Str("Anna");
    // The map class and the map take 1 and 2 here, so CStringList is announced as 3 and
    // SearchCombo refers to that.
    b.Str("SearchCombo").KnownClass(3).U16(2).Str("jazz").Str("rock");
    const auto back = ParseCatalogue(b);
    // The expected settings are built on top of the defaults, so the order of the entries in the
    // file must leave no trace.
    CDiscList expected = EmptyCatalogue();
    expected.m_pSettings.SetList("SearchCombo", {"jazz", "rock"});
    expected.m_pSettings.SetList("LendCombo", {"Anna"});
    expected.m_pSettings.SetMapValue("CDDB", "active", "host (Somewhere)");
    EXPECT_EQ(back->m_pSettings, expected.m_pSettings);
}

TEST(CatalogueFile, MissingAndUnknownSettingsEntries) {
    ArchiveBytes b;
    b.U16(0).U16(0).U16(2);
    b.Str("Extra").NewClass("CStringList").U16(1).Str("kept");
    b.Str("LendCombo").KnownClass(1).U16(1).Str("Ben");
    const auto back = ParseCatalogue(b);
    const auto& entries = back->m_pSettings.Entries();
    // The three default entries are there whether the file names them or not. The unknown entry is
    // added after them, although it came first in the file.
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].first, "SearchCombo");  // default kept
    EXPECT_EQ(back->m_pSettings.BorrowerNames(), std::vector<std::string>{"Ben"});
    EXPECT_EQ(back->m_pSettings.ActiveCddbSite(), qv2::kDefaultCddbSite);
    EXPECT_EQ(entries[3].first, "Extra");
    // Written again and read again, nothing is lost.
    EXPECT_EQ(ParseCatalogue(SerializeCatalogue(*back))->m_pSettings, back->m_pSettings);
}

// A crafted file may hold very many keys, and the same key more than once: a repeated
// key takes the later value in the place where the key first came.
TEST(CatalogueFile, SettingsMapOfManyKeys) {
    // The count is above 65534 and so needs the long form. It is also high enough to matter for
    // the way keys are looked up: comparing each new key with all earlier ones would take about
    // five billion comparisons.
    constexpr std::uint32_t kKeys = 100'000;
    ArchiveBytes b;
    b.U16(0).U16(0).U16(3);
    // The count includes the two repeated keys k7 and k99999, so it is 100,002 entries for 100,000
    // different keys.
    b.Str("Big").NewClass("CMapStringToString").U16(0xFFFF).U32(kKeys + 2);
    for (std::uint32_t k = 0; k < kKeys; ++k) b.Str("k" + std::to_string(k)).Str("v");
    b.Str("k7").Str("seven").Str("k99999").Str("last");
    b.Str("LendCombo").NewClass("CStringList").U16(1).Str("Anna");
    b.Str("Big").KnownClass(1).U16(1).Str("only").Str("this");
    const auto back = ParseCatalogue(b);

    const auto& entries = back->m_pSettings.Entries();
    ASSERT_EQ(entries.size(), 4u);  // SearchCombo, LendCombo, CDDB, Big
    EXPECT_EQ(entries[3].first, "Big");
    EXPECT_EQ(back->m_pSettings.MapValue("Big", "only"), "this");  // the later entry wins whole
    EXPECT_EQ(back->m_pSettings.BorrowerNames(), std::vector<std::string>{"Anna"});

    // The map is read again in a catalogue of its own, because the second Big entry above replaced
    // the large map and left nothing of it to check.
    ArchiveBytes one;
    one.U16(0).U16(0).U16(1).Str("Big").NewClass("CMapStringToString").U16(0xFFFF).U32(kKeys + 2);
    for (std::uint32_t k = 0; k < kKeys; ++k) one.Str("k" + std::to_string(k)).Str("v");
    one.Str("k7").Str("seven").Str("k99999").Str("last");
    const auto oneBack = ParseCatalogue(one);
    const auto* map = oneBack->m_pSettings.Find("Big");
    ASSERT_NE(map, nullptr);
    // The repeated keys add no entries. k7 keeps position 7 and k99999 the last one, each with its
    // later value.
    ASSERT_EQ(map->map.size(), kKeys);
    EXPECT_EQ(map->map[7], (std::pair<std::string, std::string>{"k7", "seven"}));
    EXPECT_EQ(map->map[kKeys - 1], (std::pair<std::string, std::string>{"k99999", "last"}));
    EXPECT_EQ(map->map[kKeys / 2].first, "k" + std::to_string(kKeys / 2));
}

// Another writer may name a class again instead of referring to it: both indices then
// stand for the class for the rest of the file.
TEST(CatalogueFile, ClassAnnouncedTwiceKeepsBothIndices) {
    ArchiveBytes b;
    b.U16(4);
    b.NewClass("CQVDisc").EmptyDiscBody("1");  // class index 1, the disc is object 2
    b.NewClass("CQVDisc").EmptyDiscBody("2");  // class index 3, object 4
    // The third disc refers to the first announcement and the fourth to the second, so neither
    // index may be dropped when the class is named again.
    b.KnownClass(1).EmptyDiscBody("3");
    b.KnownClass(3).EmptyDiscBody("4");
    b.U16(0).U16(2).Str("SearchCombo").NewClass("CStringList").U16(0).Str("LendCombo").NewClass("CStringList").U16(0);
    const auto back = ParseCatalogue(b);
    ASSERT_EQ(back->size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ((*back)[i].m_strNumber, std::to_string(i + 1));

    ArchiveBytes object;
    // The indices run class 1, disc 2, class 3, disc 4. A class tag with index 4 therefore points
    // at an object and has to be refused.
    object.U16(3).NewClass("CQVDisc").EmptyDiscBody("1").NewClass("CQVDisc").EmptyDiscBody("2").KnownClass(4);
    EXPECT_THROW(ParseCatalogue(object), CatalogueFormatError);  // 4 is the second disc, no class
}

TEST(CatalogueFile, ZeroLengthAndTrailingBytes) {
    // A file of no bytes counts as a new catalogue with default settings, not as a cut one.
    const auto empty = ParseCatalogue("");
    EXPECT_TRUE(empty->empty());
    ExpectSameCatalogue(*empty, EmptyCatalogue());

    std::string bytes = SerializeCatalogue(EmptyCatalogue());
    // Reading ends after the last settings entry, and bytes beyond it are ignored.
    bytes += "trailing junk";
    ExpectSameCatalogue(*ParseCatalogue(bytes), EmptyCatalogue());
}

TEST(CatalogueFile, RichCatalogueRoundTrips) {
    CDiscList list = EmptyCatalogue();
    auto disc = Disc("12", {File("Caf\xe9.mp3", "e:\\music\\", "4194304"), File("b.txt", "e:\\", "3")});
    disc->m_strNotes = "line 1\r\nline 2";
    disc->m_strArtist = "Artist";
    disc->m_strQuality = "Good";
    disc->m_strLocation = "Anna";
    disc->m_strLendDate = "June 01 2004";
    disc->m_strTree = "12 Disc\r\n\tmusic\r\n";
    disc->m_categories = {"Music", "Work"};
    disc->m_files[0].m_categories = {"Music"};
    list.Append(disc);
    list.Append(Disc("13"));
    // An empty category name is kept like any other and must not be dropped on the way.
    list.m_pCategories = {"Music", "Work", ""};
    list.m_pSettings.SetList("SearchCombo", {"x", std::string(300, 'y')});
    list.m_pSettings.SetMapValue("CDDB", "other", "value");
    const std::string bytes = SerializeCatalogue(list);
    const auto back = ParseCatalogue(bytes);
    // Equal bytes would not reveal a field that reader and writer both leave out, so the checks
    // below look at the fields themselves.
    EXPECT_EQ(SerializeCatalogue(*back), bytes);
    ASSERT_EQ(back->size(), 2u);
    EXPECT_EQ((*back)[0].m_files[0].m_strFileName, "Caf\xe9.mp3");
    EXPECT_EQ((*back)[0].m_files[0].m_categories, std::vector<std::string>{"Music"});
    EXPECT_EQ((*back)[0].m_strNotes, "line 1\r\nline 2");
    EXPECT_EQ((*back)[0].m_categories, disc->m_categories);
}

TEST(CatalogueFile, DamagedFilesFailWithTheReasonAndOffset) {
    struct Case { const char* name; ArchiveBytes bytes; const char* reason; std::uint64_t offset; };
    std::vector<Case> cases;
    // The expected offset is 2 in most cases: the error points to the start of the tag that cannot
    // be used, right after the disc count, and not to where reading stopped.
    cases.push_back({"unknown class", ArchiveBytes().U16(1).NewClass("CFoo"), "unknown class \"CFoo\"", 2});
    cases.push_back({"class name of 64 bytes", ArchiveBytes().U16(1).NewClass(std::string(64, 'C')),
                     "class name of 64 bytes", 2});
    cases.push_back({"schema 1", ArchiveBytes().U16(1).NewClass("CQVDisc", 1), "schema 1 of class CQVDisc", 2});
    cases.push_back({"file where a disc belongs", ArchiveBytes().U16(1).NewClass("CQVFileData"),
                     "class CQVFileData where CQVDisc was expected", 2});
    cases.push_back({"null object", ArchiveBytes().U16(1).U16(0), "null object", 2});
    cases.push_back({"object reference", ArchiveBytes().U16(1).U16(1), "reference to object 1", 2});
    // 0x7FFF introduces an index of four bytes. Without the top bit it refers to an object, with
    // it to a class, as in the long class index case.
    cases.push_back({"long object reference", ArchiveBytes().U16(1).U16(0x7FFF).U32(9), "reference to object 9", 2});
    // Index 2 is the first disc, not a class. The offset is 2 bytes of count, 13 for the
    // announcement of CQVDisc and 14 for the empty disc: 29.
    cases.push_back({"unassigned class index", ArchiveBytes().U16(2).NewClass("CQVDisc").EmptyDiscBody("1").KnownClass(2),
                     "class index 2", 29});
    cases.push_back({"long unassigned class index", ArchiveBytes().U16(1).U16(0x7FFF).U32(0x80000001u),
                     "class index 1", 2});
    // The same 29 bytes are followed by the category count, the settings count and the text X, two
    // bytes each, so the tag starts at 35.
    cases.push_back({"disc as a settings value",
                     ArchiveBytes().U16(1).NewClass("CQVDisc").EmptyDiscBody("1").U16(0).U16(1).Str("X").KnownClass(1),
                     "class CQVDisc where CStringList or CMapStringToString was expected", 35});
    cases.push_back({"wide text marker", ArchiveBytes().U16(0).U16(1).U8(0xFF).U16(0xFFFE), "wide-character text", 4});
    cases.push_back({"huge disc count", ArchiveBytes().U16(0xFFFF).U32(0xFFFFFFFFu), "ends inside", 6});
    // The offset is 11, just after the length prefix: two counts of 2 bytes, the markers of 1 and
    // 2 bytes, and 4 bytes of length. A length near 4 GB has to end as a format error, since a
    // failed allocation would not be caught here.
    cases.push_back({"huge string", ArchiveBytes().U16(0).U16(1).U8(0xFF).U16(0xFFFF).U32(0xFFFFFFF0u), "ends inside", 11});
    for (const auto& c : cases) {
        try {
            ParseCatalogue(c.bytes);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const CatalogueFormatError& e) {
            EXPECT_NE(e.Reason().find(c.reason), std::string::npos) << c.name << ": " << e.what();
            EXPECT_EQ(e.Offset(), c.offset) << c.name << ": " << e.what();
            EXPECT_NE(std::string(e.what()).find("at byte"), std::string::npos);
        }
    }
}

TEST(CatalogueFile, EveryTruncationFailsCleanly) {
    CDiscList list = EmptyCatalogue();
    auto disc = Disc("1", {File("a.mp3", "e:\\music\\", "5"), File("b", "e:\\", "6")});
    disc->m_categories = {"Music"};
    list.Append(disc);
    list.Append(Disc("2", {File("c", "e:\\", "7")}));
    list.m_pCategories = {"Music"};
    list.m_pSettings.SetList("SearchCombo", {std::string(300, 's')});
    const std::string bytes = SerializeCatalogue(list);
    // The loop starts at 1 because zero bytes are a valid catalogue. Every shorter length has to
    // fail, so each byte of the file is needed, down to the last one of the settings.
    for (std::size_t n = 1; n < bytes.size(); ++n) {
        EXPECT_THROW(ParseCatalogue(std::string_view(bytes).substr(0, n)), CatalogueFormatError) << n;
    }
    ExpectSameCatalogue(*ParseCatalogue(bytes), list);
}

// Bytes handed out a few at a time, as a slow file or pipe would.
class TrickleSource final : public qv2::ICatalogueSource {
public:
    // The source holds a view and no copy, so the bytes must outlive it.
    TrickleSource(std::string_view bytes, std::size_t piece) : m_bytes(bytes), m_piece(piece) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    std::size_t Read(char* buffer, std::size_t size) override {
        // A read gives the least of what the caller has room for, what one piece allows and what
        // is left. At the end that is zero bytes.
        const std::size_t n = std::min({size, m_piece, m_bytes.size() - m_at});
        m_bytes.copy(buffer, n, m_at);
        m_at += n;
        return n;
    }

private:
    std::string_view m_bytes;
    std::size_t m_piece;
    std::size_t m_at = 0;
};

// Through a small window strings cross its end and some are longer than it: reading
// must give what reading from memory gives, and fail at the same byte when cut.
TEST(CatalogueFile, SmallWindowsReadWhatMemoryReads) {
    CDiscList list = EmptyCatalogue();
    // The name of 500 bytes is longer than the first three windows used below, so it cannot be
    // taken from the window in one go.
    auto disc = Disc("1", {File("a.mp3", "e:\\music\\", "5"), File(std::string(500, 'n').c_str(), "e:\\", "6")});
    disc->m_strTree = "1 Disc\r\n\tmusic\r\n";
    list.Append(disc);
    list.m_pSettings.SetList("SearchCombo", {std::string(300, 's'), "t"});
    const std::string bytes = SerializeCatalogue(list);
    struct Case { std::size_t window, piece; };
    // The first three windows are smaller than the catalogue and are filled in pieces of 1, 7 and
    // 13 bytes. The last one holds all of it at once.
    for (const Case c : {Case{66, 1}, Case{80, 7}, Case{256, 13}, Case{1 << 20, 1 << 20}}) {
        TrickleSource source(bytes, c.piece);
        EXPECT_EQ(SerializeCatalogue(*ReadCatalogue(source, c.window)), bytes) << c.window << "/" << c.piece;
        for (std::size_t n : {bytes.size() / 3, bytes.size() - 1}) {
            const std::string_view cut = std::string_view(bytes).substr(0, n);
            // Reading from memory sets the offset to compare with. If it did not fail, the value
            // would stay 0 and the comparison below would show it.
            std::uint64_t memoryAt = 0;
            try {
                ParseCatalogue(cut);
            } catch (const CatalogueFormatError& e) {
                memoryAt = e.Offset();
            }
            TrickleSource trickle(cut, c.piece);
            try {
                ReadCatalogue(trickle, c.window);
                ADD_FAILURE() << "a cut catalogue was read, window " << c.window;
            } catch (const CatalogueFormatError& e) {
                EXPECT_EQ(e.Offset(), memoryAt) << c.window << "/" << c.piece << " cut at " << n;
            }
        }
    }
}

// Takes bytes until it has `limit`, then fails as a full disk would.
class LimitedSink final : public qv2::ICatalogueSink {
public:
    // Without an argument the limit is the largest size_t value, so the sink takes everything.
    explicit LimitedSink(std::size_t limit = std::string::npos) : m_limit(limit) {}
    void Write(const char* data, std::size_t size) override {
        // The check comes before the append, so a write that does not fit leaves nothing behind
        // and the collected bytes stay within the limit.
        if (bytes.size() + size > m_limit) throw qv2::CatalogueIoError("disk full");
        bytes.append(data, size);
    }
    std::string bytes;

private:
    std::size_t m_limit;
};

CDiscList ManyDiscs(std::size_t discs, std::size_t files) {
    CDiscList list = EmptyCatalogue();
    for (std::size_t d = 0; d < discs; ++d) {
        auto disc = Disc(std::to_string(d + 1).c_str());
        for (std::size_t f = 0; f < files; ++f) {
            const std::string name = "file " + std::to_string(f) + ".mp3";
            // Every seventh file, starting with the first, lies in the root, so the folder changes
            // along the disc. The temporary texts live to the end of the statement, and File has
            // copied them by then.
            disc->m_files.push_back(File(name.c_str(), f % 7 ? "e:\\music\\" : "e:\\", std::to_string(f * 1000).c_str()));
        }
        list.Append(disc);
    }
    list.m_pCategories = {"Music"};
    return list;
}

// A copy hands each disc from the reading thread to the writing one: it must write
// exactly what reading everything and writing it again writes, for every shape.
TEST(CatalogueCopy, WritesWhatReadingAndWritingAgainWrites) {
    CDiscList rich = EmptyCatalogue();
    auto disc = Disc("12", {File("Caf\xe9.mp3", "e:\\music\\", "4194304"), File(std::string(500, 'n').c_str(), "e:\\", "3")});
    disc->m_categories = {"Music"};
    disc->m_files[0].m_categories = {"Music", "Best"};
    rich.Append(disc);
    rich.Append(Disc("13"));
    rich.m_pCategories = {"Music", "Best"};
    rich.m_pSettings.SetList("SearchCombo", {"x", std::string(300, 'y')});
    struct Case { const char* name; std::string bytes; std::uint32_t discs; };
    const Case cases[] = {
        {"no bytes at all", "", 0},
        {"empty catalogue", SerializeCatalogue(EmptyCatalogue()), 0},
        {"rich catalogue", SerializeCatalogue(rich), 2},
        {"trailing junk", SerializeCatalogue(rich) + "junk", 2},
        {"many discs", SerializeCatalogue(ManyDiscs(400, 300)), 400},  // several hand-offs, the reader held back
        {"one disc larger than a hand-off", SerializeCatalogue(ManyDiscs(2, 100000)), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::size_t window : {std::size_t{66}, std::size_t{1} << 20}) {
            // A piece of 4096 bytes is larger than the small window, so there the window sets the
            // size of each read, and with the large one the piece does.
            TrickleSource source(c.bytes, 4096);
            LimitedSink sink;
            // The copy returns the number of discs it has written, which is also how an empty
            // result is told from a full one.
            EXPECT_EQ(qv2::CopyCatalogue(source, sink, window), c.discs);
            EXPECT_EQ(sink.bytes, SerializeCatalogue(*ParseCatalogue(c.bytes))) << "window " << window;
        }
    }
}

// A damaged catalogue fails the copy as it fails a reading, at the same byte, however
// far the writing has gone; a failing sink ends the copy with its own error.
TEST(CatalogueCopy, FailuresOfEitherSideEndTheCopy) {
    const std::string bytes = SerializeCatalogue(ManyDiscs(300, 300));
    // A cut after one byte falls inside the disc count, before there is any disc to hand over. The
    // later cuts come when discs may already have been written.
    for (const std::size_t cut : {std::size_t{1}, bytes.size() / 10, bytes.size() / 2, bytes.size() - 1}) {
        std::uint64_t readAt = 0;
        try {
            ParseCatalogue(std::string_view(bytes).substr(0, cut));
        } catch (const CatalogueFormatError& e) {
            readAt = e.Offset();
        }
        TrickleSource source(std::string_view(bytes).substr(0, cut), 1 << 16);
        LimitedSink sink;
        // The sink has no limit here, so the only error that can end the copy is that of the
        // reading side, and it has to arrive in the calling thread with its offset.
        try {
            qv2::CopyCatalogue(source, sink);
            ADD_FAILURE() << "a cut catalogue was copied, cut at " << cut;
        } catch (const CatalogueFormatError& e) {
            EXPECT_EQ(e.Offset(), readAt) << "cut at " << cut;
        }
    }
    // The limits make the sink fail at its first bytes, in the middle of about 3 MB, and at the
    // very end, where a single byte does not fit. In the last case the reader may already be done,
    // and the error still has to come out.
    for (const std::size_t limit : {std::size_t{0}, std::size_t{1} << 20, bytes.size() - 1}) {
        TrickleSource source(bytes, 1 << 16);
        LimitedSink sink(limit);
        EXPECT_THROW(qv2::CopyCatalogue(source, sink), qv2::CatalogueIoError) << "limit " << limit;
        EXPECT_LE(sink.bytes.size(), limit);
    }
}

}  // namespace
