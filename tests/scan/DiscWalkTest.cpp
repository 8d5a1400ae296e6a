/*
 * Checks the disc walk against folders held in memory, so the order, sizes and read failures of a
 * disc are set by each test. A test describes folders in a MemoryFolderSource, passes it to
 * CDiscWalk::Run with a drive root and a label, then reads the files, the tree and the totals back
 * from the walk. Listeners set before Run are called during it, which lets tests watch progress or
 * stop and reset the walk from inside. The remaining tests cover the functions around the walk:
 * the report on unreadable folders, the building of a disc record and the reading of an edited
 * label.
 */
#include <gtest/gtest.h>

#include <functional>

#include "MemoryFolderSource.h"
#include "scan/DiscWalk.h"

namespace qv2::scan {
namespace {

using test::FileEntry;
using test::FolderEntry;
using test::MemoryFolderSource;

struct Row {
    std::string folder, name, size, drive;
    bool operator==(const Row&) const = default;
};
// GoogleTest finds this through the namespace of Row and uses it to print rows when a comparison
// fails, so it has to stay in the same namespace as the struct.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.folder << '|' << r.name << '|' << r.size << '|' << r.drive;
}

// Keeps the order of the walk, because the tests compare whole vectors and so check the sequence
// as well as the contents.
std::vector<Row> Rows(const std::vector<CQVFileData>& files) {
    std::vector<Row> rows;
    for (const auto& f : files) rows.push_back({f.m_strFolder.str(), f.m_strFileName.str(), f.m_strSize.str(), f.m_strDrive.str()});
    return rows;
}

// Calls a function from the pumped event before the n-th file.
class PumpAction : public IWalkListener {
public:
    // atFile counts from 1, since the counter goes up before it is compared: 2 runs the action
    // ahead of the second file. The counter is not set back between walks, so one object fires at
    // most once.
    PumpAction(int atFile, std::function<void()> action) : m_atFile(atFile), m_action(std::move(action)) {}
    void PumpEvents() override {
        if (++m_pumps == m_atFile) m_action();
    }
    void OnFolderAdded(CFolderTree::ItemId, CFolderTree::ItemId) override { ++folders; }
    int folders = 0;

private:
    int m_atFile;
    int m_pumps = 0;
    std::function<void()> m_action;
};

// GoogleTest builds a new fixture for each test, so source and walk start empty and no state
// passes from one test to the next.
class DiscWalkTest : public ::testing::Test {
protected:
    // The example disc: root files r1 r2, folders A (a1, subfolder B with b1) and D (d1).
    void ExampleDisc() {
        // Files and folders alternate here, and A lists B ahead of a1, so the expected order must
        // come from the walk and not from the listing.
        source.Folder("", {FileEntry("r1", 1), FolderEntry("A"), FileEntry("r2", 2), FolderEntry("D")});
        source.Folder("A", {FolderEntry("B"), FileEntry("a1", 3)});
        source.Folder("A/B", {FileEntry("b1", 4)});
        source.Folder("D", {FileEntry("d1", 5)});
    }
    MemoryFolderSource source;
    CDiscWalk walk;
};

TEST_F(DiscWalkTest, RecordsDepthFirstWithTheRootFilesLast) {
    ExampleDisc();
    EXPECT_TRUE(walk.Run(source, "E:\\", "12 Untitled"));
    // Within A, the file a1 comes before b1 although B was listed first: a folder's own files
    // precede those of its subfolders. The root is the exception, with r1 and r2 after everything
    // else.
    EXPECT_EQ(Rows(walk.Files()), (std::vector<Row>{{"e:\\a\\", "a1", "3", "e:"},
                                                    {"e:\\a\\b\\", "b1", "4", "e:"},
                                                    {"e:\\d\\", "d1", "5", "e:"},
                                                    {"e:\\", "r1", "1", "e:"},
                                                    {"e:\\", "r2", "2", "e:"}}));
    EXPECT_EQ(BuildTreeText(walk.Tree()), "12 Untitled\r\n\tA\r\n\t\tB\r\n\tD\r\n");
    EXPECT_EQ(walk.FileCount(), 5);
    EXPECT_EQ(walk.FilesText(), "5");
    EXPECT_EQ(walk.TotalBytes(), 15);
    // The folder text stays at the last folder entered. Going back to the root's files does not
    // change it, so it reads D while the file text reads r2.
    EXPECT_EQ(walk.FolderText(), "D");
    EXPECT_EQ(walk.FileText(), "r2");
    EXPECT_FALSE(walk.HasAudio());
    EXPECT_EQ(source.ListCalls(), 4);  // every folder is listed once
}

TEST_F(DiscWalkTest, KeepsTheCaseOfNamesAndLowersFolderPaths) {
    source.Folder("", {FolderEntry("Music"), FileEntry("ReadMe.TXT")});
    source.Folder("Music", {FolderEntry("Music")});  // a folder holding one of the same name
    source.Folder("Music/Music", {FileEntry("Song.MP3", 1048576)});
    walk.Run(source, "F:\\", "3 Untitled");
    EXPECT_EQ(Rows(walk.Files()), (std::vector<Row>{{"f:\\music\\music\\", "Song.MP3", "1048576", "f:"},
                                                    {"f:\\", "ReadMe.TXT", "0", "f:"}}));
    EXPECT_EQ(BuildTreeText(walk.Tree()), "3 Untitled\r\n\tMusic\r\n\t\tMusic\r\n");
}

TEST_F(DiscWalkTest, EmptyOrUnreadableDiscKeepsTheRootItemAlone) {
    for (bool readable : {true, false}) {
        MemoryFolderSource disc;
        // In the second round no root folder is registered at all, and the results must be the
        // same as for a root that is there but empty.
        if (readable) disc.Folder("", {});
        CDiscWalk w;
        w.Run(disc, "E:\\", "1 Untitled");
        EXPECT_TRUE(w.Files().empty());
        EXPECT_EQ(w.Tree().size(), 1u);
        EXPECT_EQ(w.FilesText(), "");
        EXPECT_EQ(w.SizeText(), "");
        EXPECT_EQ(BuildTreeText(w.Tree()), "1 Untitled\r\n");
    }
}

TEST_F(DiscWalkTest, UnreadableFolderKeepsItsItemAndContributesNothing) {
    ExampleDisc();
    source.Unreadable("A");
    walk.Run(source, "E:\\", "1 Untitled");
    EXPECT_EQ(BuildTreeText(walk.Tree()), "1 Untitled\r\n\tA\r\n\tD\r\n");
    // Losing A also loses B below it, so a1 and b1 are both missing from the five files, and B has
    // no item in the tree.
    EXPECT_EQ(walk.FileCount(), 3);
    EXPECT_EQ(walk.Files().front().m_strFileName, "d1");
}

TEST_F(DiscWalkTest, UnreadableFoldersAreReportedWithTheirPathsAsShown) {
    ExampleDisc();
    source.Unreadable("A/B");
    source.Unreadable("D");
    walk.Run(source, "E:\\", "1 Untitled");
    // These paths keep the case of the names, unlike the lowered folder paths stored with the
    // files.
    EXPECT_EQ(walk.UnreadableFolders(), (std::vector<std::string>{"E:\\A\\B", "E:\\D"}));
    EXPECT_EQ(BuildTreeText(walk.Tree()), "1 Untitled\r\n\tA\r\n\t\tB\r\n\tD\r\n");
    // A new walk starts with none.
    source.Folder("A/B", {});
    source.Folder("D", {});
    walk.Run(source, "E:\\", "1 Untitled");
    EXPECT_TRUE(walk.UnreadableFolders().empty());
}

TEST_F(DiscWalkTest, FoldersBelowTheDepthLimitAreReportedNotRead) {
    constexpr std::size_t kLimit = CDiscWalk::kMaxFolderDepth;
    std::string path;
    source.Folder("", {FolderEntry("d")});
    // The chain goes one level past the limit, and that last folder is readable and holds a file.
    // Its being reported can therefore only come from the limit.
    for (std::size_t depth = 1; depth <= kLimit + 1; ++depth) {
        path += depth == 1 ? "d" : "/d";
        source.Folder(path, {FolderEntry("d"), FileEntry("f" + std::to_string(depth))});
    }
    walk.Run(source, "E:\\", "1 Untitled");
    // The root holds no file and depths 1 to kLimit hold one each, so the count equals the limit
    // and the last name carries its number.
    ASSERT_EQ(walk.Files().size(), kLimit);
    EXPECT_EQ(walk.Files().back().m_strFileName.str(), "f" + std::to_string(kLimit));
    ASSERT_EQ(walk.UnreadableFolders().size(), 1u);
    // The drive root takes 3 characters, and each of the kLimit + 1 levels adds a name and a
    // separator, less the separator after the last. With a limit of 2 that would be 3 + 6 - 1 = 8,
    // as in E:\d\d\d.
    EXPECT_EQ(walk.UnreadableFolders()[0].size(), 3 + 2 * (kLimit + 1) - 1);  // E:\d\...\d
    EXPECT_EQ(walk.Tree().size(), kLimit + 2);  // the root, and the unread folder's item
    // The report shows such a path by its start and its end.
    const auto report = UnreadableFoldersReport(walk.UnreadableFolders());
    ASSERT_EQ(report.size(), 2u);
    EXPECT_LT(report[1].size(), 210u);
    EXPECT_EQ(report[1].substr(0, 6), "E:\\d\\d");
    EXPECT_NE(report[1].find("..."), std::string::npos);
}

TEST(UnreadableReport, CountThenTheFirstPaths) {
    EXPECT_TRUE(UnreadableFoldersReport({}).empty());
    EXPECT_EQ(UnreadableFoldersReport({"E:\\A"}),
              (std::vector<std::string>{"1 folder could not be read and is listed empty:", "E:\\A"}));
    // The second argument caps the paths listed, not the count in the first line: four folders
    // with a cap of 2 give two paths and a closing line for the other 2.
    EXPECT_EQ(UnreadableFoldersReport({"E:\\A", "E:\\B", "E:\\C", "E:\\D"}, 2),
              (std::vector<std::string>{"4 folders could not be read and are listed empty:", "E:\\A", "E:\\B",
                                        "and 2 more"}));
}

// Folder S is reached as S and through two links to it; folder L links back to the
// root. Each real folder is listed once; every other way in is an empty item.
TEST_F(DiscWalkTest, EachRealFolderIsWalkedOnce) {
    const FolderId root{1, 1}, shared{1, 2}, inner{1, 3};
    // The root needs an identity too, or the link L could not be recognised as leading back to it.
    source.SetRootId(root);
    source.Folder("", {FolderEntry("A"), FolderEntry("S", shared), FolderEntry("L", root), FileEntry("r")});
    // A is walked before S, so toS is the first way into the shared folder and gets its contents.
    // The real S, met later, becomes the empty item.
    source.Folder("A", {FolderEntry("toS", shared), FolderEntry("again", shared)});
    source.Folder("A/toS", {FolderEntry("In", inner), FileEntry("s1"), FileEntry("s2")});
    source.Folder("A/toS/In", {FileEntry("i1")});
    // S has the same contents registered under its own path, so its files would appear twice if
    // the walk listed it again.
    source.Folder("S", {FolderEntry("In", inner), FileEntry("s1"), FileEntry("s2")});
    walk.Run(source, "E:\\", "1 Untitled");
    EXPECT_EQ(Rows(walk.Files()), (std::vector<Row>{{"e:\\a\\tos\\", "s1", "0", "e:"},
                                                    {"e:\\a\\tos\\", "s2", "0", "e:"},
                                                    {"e:\\a\\tos\\in\\", "i1", "0", "e:"},
                                                    {"e:\\", "r", "0", "e:"}}));
    EXPECT_EQ(BuildTreeText(walk.Tree()),
              "1 Untitled\r\n\tA\r\n\t\ttoS\r\n\t\t\tIn\r\n\t\tagain\r\n\tS\r\n\tL\r\n");
    EXPECT_EQ(source.ListCalls(), 4);  // root, A, A/toS, A/toS/In
    EXPECT_TRUE(walk.UnreadableFolders().empty());

    // The next walk knows none of them yet.
    walk.Run(source, "E:\\", "1 Untitled");
    EXPECT_EQ(walk.Files().size(), 4u);
}

TEST_F(DiscWalkTest, SizesCountInFullAndShowInSizeUnits) {
    source.Folder("", {FileEntry("one", 1048576)});
    walk.Run(source, "E:\\", "1 Untitled");
    EXPECT_EQ(walk.SizeText(), "1.000 MB");
    EXPECT_EQ(walk.FilesText(), "1");

    // 2 GiB and more: the full size, not its low 32 bits.
    MemoryFolderSource big;
    // 2 GiB no longer fits a signed 32-bit number, 4 GiB has low 32 bits of zero, and 5 GiB would
    // be cut to 1 GiB. Together they make 11 GiB, which is 11 * 1024 = 11264 MB.
    big.Folder("", {FileEntry("2g", 1ull << 31), FileEntry("5g", 5ull << 30), FileEntry("4g", 1ull << 32)});
    walk.Run(big, "E:\\", "1 Untitled");
    EXPECT_EQ(Rows(walk.Files())[0].size, "2147483648");
    EXPECT_EQ(Rows(walk.Files())[1].size, "5368709120");
    EXPECT_EQ(Rows(walk.Files())[2].size, "4294967296");
    EXPECT_EQ(walk.SizeText(), "11264.000 MB");
}

TEST_F(DiscWalkTest, AudioFlagOnlyForLowerCaseCda) {
    // The match is on ".cda" with its dot, in lower case, and not just at the end of the name:
    // x.cdax counts, while a bare cda does not.
    for (const auto& [name, audio] : std::vector<std::pair<std::string, bool>>{
             {"Track01.cda", true}, {"Track01.CDA", false}, {"x.cdax", true}, {"cda", false}}) {
        MemoryFolderSource disc;
        disc.Folder("", {FileEntry(name, 44)});
        CDiscWalk w;
        w.Run(disc, "E:\\", "1 Untitled");
        EXPECT_EQ(w.HasAudio(), audio) << name;
    }
}

TEST_F(DiscWalkTest, ProgressStartsAgainAfterEachHundredFiles) {
    // The qualified name is needed because FolderEntry alone means the test helper brought in by
    // the using declaration above.
    std::vector<scan::FolderEntry> files;
    for (int i = 0; i < 250; ++i) files.push_back(FileEntry("f" + std::to_string(i)));
    source.Folder("", files);
    std::vector<int> positions;
    struct Recorder : IWalkListener {
        CDiscWalk* w;
        std::vector<int>* out;
        // The position already includes the file just recorded, so it runs from 1 to 100 and then
        // restarts at 1. File 250 is the 50th of the third hundred.
        void OnFileRecorded() override { out->push_back(w->ProgressPosition()); }
    } recorder;
    recorder.w = &walk;
    recorder.out = &positions;
    walk.SetListener(&recorder);
    walk.Run(source, "E:\\", "1 Untitled");
    ASSERT_EQ(positions.size(), 250u);
    EXPECT_EQ(positions[0], 1);
    EXPECT_EQ(positions[99], 100);
    EXPECT_EQ(positions[100], 1);
    EXPECT_EQ(positions[249], 50);
}

TEST_F(DiscWalkTest, NamesThatWouldBreakPathsOrTreeLinesAreStoredSafely) {
    source.Folder("", {FolderEntry("a\\b"), FolderEntry("tab\there"), FileEntry("line\r\nbreak.txt")});
    // The contents are registered under the unchanged name and are still found, so the walk reads
    // folders by their real names and replaces characters just in what it stores. A backslash
    // would split a path, and a tab or line break would alter the tree text; each such character
    // becomes one underscore.
    source.Folder("a\\b", {FileEntry("x\\y.txt")});
    source.Folder("tab\there", {FileEntry("ok.txt")});
    walk.Run(source, "E:\\", "1 Untitled");
    EXPECT_EQ(Rows(walk.Files()), (std::vector<Row>{{"e:\\a_b\\", "x_y.txt", "0", "e:"},
                                                    {"e:\\tab_here\\", "ok.txt", "0", "e:"},
                                                    {"e:\\", "line__break.txt", "0", "e:"}}));
    EXPECT_EQ(BuildTreeText(walk.Tree()), "1 Untitled\r\n\ta_b\r\n\ttab_here\r\n");
}

TEST_F(DiscWalkTest, StopFromAPumpedEventDropsThatFileAndAllLater) {
    ExampleDisc();
    // The first pump comes before a1, which is kept. B already has its item by the second pump, so
    // it stays in the tree without its file.
    PumpAction stop(2, [&] { walk.Stop(); });  // while b1 is being recorded
    walk.SetListener(&stop);
    EXPECT_FALSE(walk.Run(source, "E:\\", "1 Untitled"));
    ASSERT_EQ(walk.Files().size(), 1u);
    EXPECT_EQ(walk.Files()[0].m_strFileName, "a1");
    EXPECT_EQ(walk.FileCount(), 1);
    EXPECT_EQ(BuildTreeText(walk.Tree()), "1 Untitled\r\n\tA\r\n\t\tB\r\n");  // D is never reached
}

TEST_F(DiscWalkTest, DiscardingFromAPumpedEventLeavesNothing) {
    ExampleDisc();
    // By the third pump a1 and b1 are recorded. Reset runs while Run is still active, so the walk
    // must neither keep those two nor add anything as it unwinds.
    PumpAction abort(3, [&] {
        walk.Stop();
        walk.Reset();
    });
    walk.SetListener(&abort);
    walk.Run(source, "E:\\", "1 Untitled");
    EXPECT_TRUE(walk.Files().empty());
    EXPECT_TRUE(walk.Tree().empty());
    EXPECT_EQ(walk.FileCount(), 0);
    EXPECT_EQ(walk.FilesText(), "");
    // A new walk afterwards starts afresh.
    walk.SetListener(nullptr);
    // A true result shows that the earlier Stop does not carry over into the next Run.
    EXPECT_TRUE(walk.Run(source, "E:\\", "1 Untitled"));
    EXPECT_EQ(walk.FileCount(), 5);
}

TEST(DiscAssembly, FillsTheNewDiscRecord) {
    CFolderTree tree;
    const auto root = tree.AddRoot("7 Holiday Pictures");
    // The inner call returns the item of docs, which makes old its child, while music goes
    // directly under the root.
    tree.AddChild(tree.AddChild(root, "docs"), "old");
    tree.AddChild(root, "music");
    CQVFileData file;
    file.m_strFileName = "a.txt";
    const auto disc = AssembleDisc({file, file}, "7", "Holiday Pictures", "March 05 2003", tree);
    EXPECT_EQ(disc->FileCount(), 2u);
    EXPECT_EQ(disc->m_strNumber, "7");
    EXPECT_EQ(disc->m_strName, "Holiday Pictures");
    EXPECT_EQ(disc->m_strSavedAt, "March 05 2003");
    // No location is passed in, so this value is the one a new record starts with.
    EXPECT_EQ(disc->m_strLocation, "home");
    EXPECT_EQ(disc->m_strTree, "7 Holiday Pictures\r\n\tdocs\r\n\t\told\r\n\tmusic\r\n");
    EXPECT_TRUE(disc->m_strArtist.empty());
    EXPECT_TRUE(disc->m_strLendDate.empty());
    EXPECT_TRUE(AssembleDisc({}, "1", "x", "d", CFolderTree())->m_strTree.empty());
}

// The first word is dropped when it starts with a number other than zero and a blank follows:
// "12abc Mixed" gives Mixed, but "12" has no blank and stays whole. "0 Holiday" is kept because 0
// cannot be told from a word with no number. When nothing is left, as with "12 " or an empty text,
// the old name is used.
TEST(DiscLabelEdit, LeadingNumberIsDroppedUnlessItReadsAsZero) {
    const struct {
        const char* typed;
        const char* result;
    } cases[] = {
        {"12 Holiday", "Holiday"},
        {"0 Holiday", "0 Holiday"},
        {"Holiday Pictures", "Holiday Pictures"},
        {"7 Holiday Pictures", "Holiday Pictures"},
        {"-3 Minus", "Minus"},
        {"12abc Mixed", "Mixed"},
        {"12", "12"},
        {"12 ", "Old"},
        {"", "Old"},
        {" Lead", " Lead"},
        {"Two\r\nLines", "Two__Lines"},
        {"3 A\\B", "A_B"},
    };
    for (const auto& c : cases) EXPECT_EQ(DiscNameFromLabelEdit(c.typed, "Old"), c.result) << c.typed;
}

}  // namespace
}  // namespace qv2::scan
