// The walk over real folders, image files and a mounted ISO image, through the drive
// table as the scan window and qv2-cli use it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>
#include <fstream>

#include "platform/sys/Drives.h"
#include "scan/DiscWalk.h"
#include "tests/support/LockedFolders.h"
#include "tests/support/TempTree.h"

namespace qv2::scan {
namespace {

using drives::CDriveTable;
using test::LockedFolders;
using test::TempTree;

std::vector<std::string> Paths(const std::vector<CQVFileData>& files) {
    std::vector<std::string> out;
    for (const auto& f : files) out.push_back(f.m_strFolder.str() + f.m_strFileName.str() + " " + f.m_strSize.str());
    return out;
}

std::string AsciiLowerRoot(const std::string& root) {
    std::string out = root;
    out[0] = static_cast<char>(out[0] - 'A' + 'a');
    return out;
}

class ScopedDrives {
public:
    explicit ScopedDrives(const std::string& spec) { ::setenv("QV2_DRIVES", spec.c_str(), 1); }
    ~ScopedDrives() { ::unsetenv("QV2_DRIVES"); }
};

TEST(DriveWalk, WalksAFolderMappedAsADrive) {
    TempTree tree;
    tree.File("disc/Root.TXT", 10);
    tree.File("disc/Music/Music/Song.MP3", 1048576);
    tree.File("disc/Music/Cover.JPG", 20);
    tree.File("disc/Huge.iso", 5ull << 30);
    tree.File("disc/odd\\name\nhere.txt", 1);
    tree.Link("..", "disc/Music/loop");
    tree.Link("/etc", "disc/host");
    ScopedDrives env("E=" + tree.Path("disc"));

    const CDriveTable table = CDriveTable::Current();
    ASSERT_EQ(table.GetDriveType("E:\\"), drives::DriveType::CdRom);
    CDiscWalk walk;
    auto source = table.OpenFolderSource("E:\\");
    ASSERT_TRUE(walk.Run(*source, "E:\\", "4 Untitled"));

    auto paths = Paths(walk.Files());
    // Files of subfolders come first; within a folder the order is the file system's.
    ASSERT_EQ(paths.size(), 5u);
    EXPECT_EQ(paths[0], "e:\\music\\Cover.JPG 20");
    EXPECT_EQ(paths[1], "e:\\music\\music\\Song.MP3 1048576");
    std::sort(paths.begin() + 2, paths.end());
    EXPECT_EQ(paths[2], "e:\\Huge.iso 5368709120");
    EXPECT_EQ(paths[3], "e:\\Root.TXT 10");
    EXPECT_EQ(paths[4], "e:\\odd_name_here.txt 1");
    EXPECT_EQ(BuildTreeText(walk.Tree()), "4 Untitled\r\n\tMusic\r\n\t\tMusic\r\n");

    // What the walk stored is found again on the drive.
    for (const auto& f : walk.Files()) {
        EXPECT_TRUE(table.LocateOnCdDrive(f.m_strFolder.str() + f.m_strFileName.str())) << f.m_strFileName.str();
    }
}

// Sixteen levels of folders, each level reached through two links from the one above
// and once as a real folder of the root, one file at the bottom: every real folder
// is walked once, so the file is recorded once and every other way in is an item.
TEST(DriveWalk, FoldersSharedByLinksAreWalkedOnce) {
    constexpr int kLevels = 16;
    TempTree tree;
    tree.Folder("disc");
    for (int level = 1; level <= kLevels; ++level) tree.Folder("disc/L" + std::to_string(level));
    tree.File("disc/L16/bottom.txt", 7);
    for (int level = 0; level < kLevels; ++level) {
        const std::string from = level == 0 ? "disc" : "disc/L" + std::to_string(level);
        const std::string to = (level == 0 ? "L" : "../L") + std::to_string(level + 1);
        tree.Link(to, from + "/a");
        tree.Link(to, from + "/b");
    }
    ScopedDrives env("E=" + tree.Path("disc"));
    const CDriveTable table = CDriveTable::Current();
    CDiscWalk walk;
    ASSERT_TRUE(walk.Run(*table.OpenFolderSource("E:\\"), "E:\\", "1 Untitled"));

    ASSERT_EQ(walk.Files().size(), 1u);
    EXPECT_EQ(walk.Files()[0].m_strFileName, "bottom.txt");
    const std::string text = BuildTreeText(walk.Tree());
    // The root, the 16 real folders and one item per link.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + kLevels + 2 * kLevels);
}

// Makes LEVELS nested folders of the given name below an existing folder, each
// relative to the one above, so the chain may be longer than any path the system takes.
void MakeDeepChain(const std::string& top, const std::string& name, int levels, const std::string& fileName) {
    int fd = ::open(top.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(fd, 0);
    for (int i = 0; i < levels; ++i) {
        ASSERT_EQ(::mkdirat(fd, name.c_str(), 0755), 0);
        const int next = ::openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ASSERT_GE(next, 0);
        fd = next;
    }
    const int file = ::openat(fd, fileName.c_str(), O_WRONLY | O_CREAT, 0644);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::write(file, "12345", 5), 5);
    ::close(file);
    ::close(fd);
}

TEST(DriveWalk, FoldersBeyondThePathLimitAreWalked) {
    constexpr int kLevels = 40;
    const std::string name(200, 'n');  // 40 levels: over 8,000 bytes of path
    TempTree tree;
    tree.File("disc/top.txt", 1);
    MakeDeepChain(tree.Path("disc"), name, kLevels, "deep.txt");
    ScopedDrives env("E=" + tree.Path("disc"));
    const CDriveTable table = CDriveTable::Current();
    CDiscWalk walk;
    ASSERT_TRUE(walk.Run(*table.OpenFolderSource("E:\\"), "E:\\", "1 Untitled"));

    std::string folder = "e:\\";
    for (int i = 0; i < kLevels; ++i) folder += name + "\\";
    EXPECT_EQ(Paths(walk.Files()), (std::vector<std::string>{folder + "deep.txt 5", "e:\\top.txt 1"}));
    EXPECT_TRUE(walk.UnreadableFolders().empty());
    const std::string text = BuildTreeText(walk.Tree());
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + kLevels);
    // GNU rm removes a tree of any depth, which the fixture's own clean-up cannot.
    EXPECT_EQ(std::system(("rm -rf '" + tree.Path("disc") + "'").c_str()), 0);
}

TEST(DriveWalk, UnreadableFoldersAreReported) {
    TempTree tree;
    tree.File("disc/Open/a.txt", 1);
    tree.File("disc/Locked/b.txt", 1);
    tree.File("disc/Open/Shut/c.txt", 1);
    const LockedFolders locked({tree.Path("disc/Locked"), tree.Path("disc/Open/Shut")});
    if (!locked.Locked()) GTEST_SKIP() << "folders cannot be made unreadable here";
    ScopedDrives env("E=" + tree.Path("disc"));
    const CDriveTable table = CDriveTable::Current();
    CDiscWalk walk;
    ASSERT_TRUE(walk.Run(*table.OpenFolderSource("E:\\"), "E:\\", "1 Untitled"));
    EXPECT_EQ(Paths(walk.Files()), (std::vector<std::string>{"e:\\open\\a.txt 1"}));
    auto unreadable = walk.UnreadableFolders();
    std::sort(unreadable.begin(), unreadable.end());
    EXPECT_EQ(unreadable, (std::vector<std::string>{"E:\\Locked", "E:\\Open\\Shut"}));
}

TEST(DriveWalk, AudioCdImageShowsItsTracks) {
    TempTree tree;
    std::ofstream(tree.Path("cd.cue")) << "FILE \"cd.bin\" BINARY\n"
                                          "  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n"
                                          "  TRACK 02 AUDIO\n    INDEX 01 01:00:00\n";
    tree.File("cd.bin", 3ull * 60 * 75 * 2352);
    ScopedDrives env("G=" + tree.Path("cd.cue"));
    const CDriveTable table = CDriveTable::Current();
    CDiscWalk walk;
    walk.Run(*table.OpenFolderSource("G:\\"), "G:\\", "9 Untitled");
    EXPECT_EQ(Paths(walk.Files()), (std::vector<std::string>{"g:\\Track01.cda 44", "g:\\Track02.cda 44"}));
    EXPECT_TRUE(walk.HasAudio());
    EXPECT_EQ(walk.Files()[0].m_strDrive, "g:");
}

bool HaveTool(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

TEST(DriveWalk, MountedIsoImageIsDetectedAsACdRomDrive) {
    if (!HaveTool("genisoimage") || !HaveTool("fuseiso") || !HaveTool("fusermount")) {
        GTEST_SKIP() << "genisoimage, fuseiso or fusermount missing";
    }
    if (::access("/dev/fuse", R_OK | W_OK) != 0) GTEST_SKIP() << "/dev/fuse cannot be used";
    TempTree tree;
    tree.File("src/Docs/Old/notes.txt", 3);
    tree.File("src/Docs/a.txt", 2);
    tree.File("src/README", 1);
    // A blank in the mount point: the mount table writes it as \040.
    tree.Folder("mount point");
    const std::string mountPoint = tree.Path("mount point");
    ASSERT_EQ(std::system(("genisoimage -quiet -J -R -o '" + tree.Path("disc.iso") + "' '" + tree.Path("src") + "'").c_str()), 0);
    if (std::system(("fuseiso '" + tree.Path("disc.iso") + "' '" + mountPoint + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "fuseiso could not mount the image";
    }
    struct Unmount {
        std::string dir;
        ~Unmount() { (void)std::system(("fusermount -u '" + dir + "'").c_str()); }
    } unmount{mountPoint};

    ::unsetenv("QV2_DRIVES");
    const CDriveTable table = CDriveTable::Current();
    const drives::CDrive* drive = nullptr;
    for (const auto& d : table.Drives()) {
        if (d.mountPoint == mountPoint) drive = &d;
    }
    ASSERT_NE(drive, nullptr) << "the fuseiso mount is no drive of the table";
    EXPECT_GE(drive->letter, 'D');
    EXPECT_EQ(table.GetDriveType(drive->Root()), drives::DriveType::CdRom);

    CDiscWalk walk;
    walk.Run(*table.OpenFolderSource(drive->Root()), drive->Root(), "1 Untitled");
    const std::string r = AsciiLowerRoot(drive->Root());
    EXPECT_EQ(Paths(walk.Files()),
              (std::vector<std::string>{r + "docs\\a.txt 2", r + "docs\\old\\notes.txt 3", r + "README 1"}));
    EXPECT_EQ(BuildTreeText(walk.Tree()), "1 Untitled\r\n\tDocs\r\n\t\tOld\r\n");
}

}  // namespace
}  // namespace qv2::scan
