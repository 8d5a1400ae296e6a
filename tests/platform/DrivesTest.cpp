/*
 * Checks how drive letters map to host folders and audio CD images, and how catalogue paths lead
 * to host files. A table is built from a text such as "E=/a,F=/b"; it then answers questions about
 * its drives, opens sources that list folders, and resolves paths. The trees hold links, a pipe
 * and odd names, because a drive must show only what belongs to its disc and a listing must
 * neither loop nor block.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <map>

#include "platform/sys/Drives.h"
#include "platform/sys/HostFolderSource.h"
#include "tests/support/TempTree.h"

namespace qv2::drives {
namespace {

using test::TempTree;

// An image of an audio CD: two audio tracks, then a data track.
std::string WriteAudioImage(const TempTree& tree) {
    const std::string cue = tree.Path("disc.cue");
    std::ofstream(cue) << "FILE \"disc.bin\" BINARY\n"
                          "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                          "  TRACK 02 AUDIO\n    INDEX 01 02:00:00\n"
                          "  TRACK 03 MODE1/2352\n    INDEX 01 04:00:00\n";
    // Six minutes at 75 sectors a second and 2352 bytes a sector make 63504000 bytes, two minutes
    // for each track. The cue sheet names disc.bin without a folder, so both files lie side by
    // side.
    tree.File("disc.bin", 6ull * 60 * 75 * 2352);
    return cue;
}

TEST(DriveTableSpec, MapsLettersToFoldersAsCdRomDrives) {
    TempTree tree;
    tree.Folder("e");
    tree.Folder("f");
    // F stands first and e is lower case, yet the drives must come out in letter order and in
    // upper case.
    const auto table = CDriveTable::FromSpec("F=" + tree.Path("f") + ",e=" + tree.Path("e"));
    ASSERT_EQ(table.Drives().size(), 2u);
    EXPECT_EQ(table.Drives()[0].Root(), "E:\\");
    EXPECT_EQ(table.Drives()[1].mountPoint, tree.Path("f"));
    // Bit 0 is A, so E is bit 4 and F bit 5: 16 + 32 = 48.
    EXPECT_EQ(table.LogicalDrives(), (1u << 4) | (1u << 5));
    for (const char* root : {"E:\\", "e:\\", "e:", "F"}) EXPECT_EQ(table.GetDriveType(root), DriveType::CdRom) << root;
    for (const char* root : {"D:\\", "", "1:\\", "ee"}) EXPECT_EQ(table.GetDriveType(root), DriveType::NoRootDir) << root;
}

TEST(DriveTableSpec, SkipsMalformedEntriesAndAllowsNoDrives) {
    EXPECT_TRUE(CDriveTable::FromSpec("").Drives().empty());
    // EE has two letters, =/y has none, 3 is a digit, G lacks the equals sign and the last two
    // entries are empty, so H alone remains.
    const auto table = CDriveTable::FromSpec("EE=/x,=/y,3=/z,G,H=/tmp,,");
    ASSERT_EQ(table.Drives().size(), 1u);
    EXPECT_EQ(table.Drives()[0].letter, 'H');
}

TEST(DriveTableSpec, AnImageFileIsAnAudioCdWithTrackFiles) {
    TempTree tree;
    const auto table = CDriveTable::FromSpec("G=" + WriteAudioImage(tree));
    const CDrive* drive = table.Find('g');
    ASSERT_NE(drive, nullptr);
    EXPECT_TRUE(drive->IsAudio());
    EXPECT_EQ(drive->audioTracks, (std::vector<int>{1, 2}));

    auto source = table.OpenFolderSource("G:\\");
    std::vector<scan::FolderEntry> entries;
    ASSERT_TRUE(source->List({}, entries));
    // Track 3 holds data and gets no .cda entry.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].name, "Track01.cda");
    EXPECT_EQ(entries[1].name, "Track02.cda");
    // Windows shows a .cda file as 44 bytes, however long the track plays.
    EXPECT_EQ(entries[1].size, 44u);
    EXPECT_FALSE(entries[1].isFolder);
    EXPECT_FALSE(source->List({"x"}, entries));

    // A track has no host file of its own, so the answer is the cue sheet together with a track
    // number.
    const auto track = table.ResolveFile("g:\\track02.CDA");
    ASSERT_TRUE(track);
    EXPECT_EQ(track->audioTrack, 2);
    EXPECT_EQ(track->hostPath, tree.Path("disc.cue"));
    EXPECT_FALSE(table.ResolveFile("g:\\Track03.cda"));
}

TEST(DriveTableSpec, DriveWithoutMediumListsNothing) {
    const auto table = CDriveTable::FromSpec("E=/nonexistent/qv2/medium");
    std::vector<scan::FolderEntry> entries;
    EXPECT_FALSE(table.OpenFolderSource("E:\\")->List({}, entries));
    // Q is not in the table, yet a source must come back that can be asked and says no; a null
    // pointer would crash here.
    EXPECT_FALSE(table.OpenFolderSource("Q:\\")->List({}, entries));
}

// Drive E is the folder disc and F the folder other. Both hold Music/Rock/Song.MP3, so a search
// that fails on E can succeed on F.
class DriveResolution : public ::testing::Test {
protected:
    void SetUp() override {
        tree.File("disc/Music/Rock/Song.MP3", 5);
        tree.File("disc/Music/rock2/a.txt");
        tree.File("disc/Caf\xc3\xa9/x.txt");
        tree.File("outside/secret.txt", 3);
        tree.File("other/Music/Rock/Song.MP3", 7);
        // On the host a backslash is an ordinary character, but in a catalogue path it separates
        // folders, so this file is stored as odd_name.txt.
        tree.File("disc/odd\\name.txt");
        tree.Link("../outside", "disc/escape");
        tree.Link("Music", "disc/alias");
        table = CDriveTable::FromSpec("E=" + tree.Path("disc") + ",F=" + tree.Path("other"));
    }
    TempTree tree;
    CDriveTable table;
};

TEST_F(DriveResolution, FindsCataloguePathsIgnoringAsciiCaseOnly) {
    struct Case {
        const char* path;
        bool found;
    } cases[] = {
        {"e:\\music\\rock\\Song.MP3", true},
        {"E:\\MUSIC\\ROCK\\song.mp3", true},
        {"e:\\music\\\\rock\\Song.MP3", true},
        {"e:\\alias\\rock\\Song.MP3", true},         // link inside the disc
        {"e:\\caf\xc3\xa9\\x.txt", true},
        {"e:\\CAF\xc3\x89\\x.txt", false},           // only A-Z fold
        {"e:\\odd_name.txt", true},                  // the stored form of a backslash
        {"e:\\music\\rock", false},                  // a folder is no file
        {"e:\\music\\rock\\..\\rock\\Song.MP3", false},
        {"e:\\escape\\secret.txt", false},           // link out of the disc
        {"e:\\..\\outside\\secret.txt", false},
        {"e:\\music/rock\\Song.MP3", false},
        {"d:\\music\\rock\\Song.MP3", false},        // no such drive
        {"e:music\\rock\\Song.MP3", false},
    };
    // A doubled backslash is tolerated, but ".." is refused even where it leads back to the same
    // folder, and a forward slash does not separate folders.
    for (const auto& c : cases) {
        const auto found = table.ResolveFile(c.path);
        EXPECT_EQ(found.has_value(), c.found) << c.path;
    }
    const auto song = table.ResolveFile("e:\\music\\rock\\song.mp3");
    ASSERT_TRUE(song);
    // The root keeps the spelling of the request, while hostPath has the true case from the disk.
    EXPECT_EQ(song->root, "e:\\");
    EXPECT_EQ(song->hostPath, std::filesystem::canonical(tree.Path("disc/Music/Rock/Song.MP3")).string());
}

TEST_F(DriveResolution, LocateTriesTheStoredDriveThenEveryCdRomDrive) {
    const auto own = table.LocateOnCdDrive("e:\\music\\rock\\Song.MP3");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->root, "e:\\");

    // With the song gone from E the search moves on to F, and the root is then spelled as the
    // table has it.
    std::filesystem::remove(tree.Path("disc/Music/Rock/Song.MP3"));
    const auto other = table.LocateOnCdDrive("e:\\music\\rock\\Song.MP3");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->root, "F:\\");
    EXPECT_EQ(other->hostPath, std::filesystem::canonical(tree.Path("other/Music/Rock/Song.MP3")).string());

    // A stored letter the machine lacks is no obstacle either.
    EXPECT_TRUE(table.LocateOnCdDrive("k:\\music\\rock\\song.mp3"));
    EXPECT_FALSE(table.LocateOnCdDrive("e:\\music\\rock\\none.mp3"));
}

TEST(HostFolderSource, ListsFilesWithSizesAndFollowsOnlySafeLinks) {
    TempTree tree;
    // 5 GiB does not fit in 32 bits; a size cut down to them would show as 1 GiB.
    tree.File("disc/big.bin", 5ull << 30);
    tree.File("disc/A/a1", 1);
    tree.File("disc/B/b1", 2);
    tree.File("outside/o", 1);
    tree.Link("..", "disc/A/up");            // would loop
    tree.Link("../B", "disc/A/toB");         // a sibling: fine
    tree.Link("../A", "disc/B/toA");         // and back: loops through toB
    tree.Link("../outside", "disc/out");     // leaves the disc
    tree.Link("../outside/o", "disc/o");
    tree.Link("big.bin", "disc/same");
    tree.Link("missing", "disc/dangling");
    // Opening a pipe for reading blocks until a writer comes, so a listing that opened its entries
    // would hang here.
    ASSERT_EQ(::mkfifo(tree.Path("disc/B/pipe").c_str(), 0644), 0);  // listed, never opened
    tree.Link("pipe", "disc/B/toPipe");
    CHostFolderSource source(tree.Path("disc"));

    // The map sorts by name, so the order in which the host lists a folder does not matter.
    auto names = [&](const std::vector<std::string>& path) {
        std::vector<scan::FolderEntry> entries;
        EXPECT_TRUE(source.List(path, entries));
        std::map<std::string, std::pair<bool, std::uint64_t>> out;
        for (const auto& e : entries) out[e.name] = {e.isFolder, e.size};
        return out;
    };
    using Map = std::map<std::string, std::pair<bool, std::uint64_t>>;
    // The links out and o lead outside and dangling leads nowhere, so all three are absent. A link
    // to a file shows the size of its target.
    EXPECT_EQ(names({}), (Map{{"A", {true, 0}}, {"B", {true, 0}}, {"big.bin", {false, 5ull << 30}},
                              {"same", {false, 5ull << 30}}}));
    EXPECT_EQ(names({"A"}), (Map{{"a1", {false, 1}}, {"toB", {true, 0}}}));
    // B is reached through A here, so its link toA is left out: A is already on the path and
    // following it would never end.
    EXPECT_EQ(names({"A", "toB"}), (Map{{"b1", {false, 2}}, {"pipe", {false, 0}}, {"toPipe", {false, 0}}}));
    std::vector<scan::FolderEntry> entries;
    EXPECT_FALSE(source.List({"nothing"}, entries));
}

}  // namespace
}  // namespace qv2::drives
