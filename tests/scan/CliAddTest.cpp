// qv2-cli add, run as a process over fixture folders.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <future>
#include <optional>
#include <set>
#include <vector>

#include "platform/sys/CatalogueFiles.h"
#include "platform/sys/CatalogueLock.h"
#include "tests/support/CliRunner.h"
#include "tests/support/LockedFolders.h"
#include "tests/support/TempTree.h"

namespace {

using qv2::test::LockedFolders;
using qv2::test::TempTree;

using qv2::test::CliRun;

// env holds what goes with the command besides its arguments: mostly a QV2_DRIVES mapping of
// letters to folders, in one test the prefix from LockedFolders.
CliRun Cli(const std::string& args, const std::string& env = "") { return qv2::test::RunCli(args, env); }

// Binary mode keeps the bytes exact for before-and-after comparisons. A file that cannot be opened
// gives "", so two reads of a missing file compare equal.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The disc folder holds 1048576 + 2 + 3 = 1048581 bytes in three files, which prints as 1.000 MB.
// The catalogue path is only a name here: the first add has to create the file.
class CliAdd : public ::testing::Test {
protected:
    void SetUp() override {
        tree.File("disc/Docs/a.txt", 1048576);
        tree.File("disc/Docs/Old/b.txt", 2);
        tree.File("disc/ReadMe", 3);
        catalogue = tree.Path("cat.qvd");
    }
    TempTree tree;
    std::string catalogue;
};

TEST_F(CliAdd, CreatesTheCatalogueAndAppendsNumberedDiscs) {
    // The two adds name their source in two ways: a folder with its letter given by --drive, then
    // a drive letter that QV2_DRIVES maps to the same folder. The second has no --name and so
    // becomes "Untitled".
    const CliRun first = Cli("add " + catalogue + " " + tree.Path("disc") + " --drive e --name Backup");
    EXPECT_EQ(first.status, 0) << first.out;
    EXPECT_EQ(first.out, "Added disc 1: 3 files, 1.000 MB\n");
    const CliRun second = Cli("add " + catalogue + " E:", "QV2_DRIVES=E=" + tree.Path("disc"));
    EXPECT_EQ(second.out, "Added disc 2: 3 files, 1.000 MB\n");

    const auto list = qv2::LoadCatalogueFile(catalogue);
    ASSERT_EQ(list->size(), 2u);
    const CQVDisc& disc = (*list)[0];
    EXPECT_EQ(disc.m_strName, "Backup");
    EXPECT_EQ(disc.m_strLocation, "home");
    EXPECT_FALSE(disc.m_strSavedAt.empty());
    // The tree text starts with number and name, then one line per folder, indented by a tab per
    // level and ended with CR LF. It keeps the case of the names, while m_strFolder below is lower
    // case and carries the drive.
    EXPECT_EQ(disc.m_strTree, "1 Backup\r\n\tDocs\r\n\t\tOld\r\n");
    ASSERT_EQ(disc.FileCount(), 3u);
    EXPECT_EQ(disc.m_files[0].m_strFolder, "e:\\docs\\");
    EXPECT_EQ(disc.m_files[1].m_strFolder, "e:\\docs\\old\\");
    EXPECT_EQ(disc.m_files[2].m_strFileName, "ReadMe");
    EXPECT_EQ(disc.m_files[2].m_strDrive, "e:");
    EXPECT_EQ((*list)[1].m_strName, "Untitled");
    EXPECT_EQ((*list)[1].m_strTree, "2 Untitled\r\n\tDocs\r\n\t\tOld\r\n");
}

// Writers take turns: ten adds at once give ten discs, numbered 1 to 10.
TEST_F(CliAdd, ParallelAddsKeepEveryDisc) {
    std::vector<std::future<CliRun>> runs;
    for (int i = 0; i < 10; ++i) {
        // launch::async makes the adds overlap; the default policy may put each off until its
        // get() and so run them one by one. i is captured by value because the loop goes on
        // changing it.
        runs.push_back(std::async(std::launch::async, [&, i] {
            return Cli("add " + catalogue + " " + tree.Path("disc") + " --drive e --name N" + std::to_string(i));
        }));
    }
    for (auto& run : runs) {
        const CliRun done = run.get();
        EXPECT_EQ(done.status, 0) << done.out;
    }
    const auto list = qv2::LoadCatalogueFile(catalogue);
    ASSERT_EQ(list->size(), 10u);
    // Sets drop duplicates, so ten numbers and ten names mean that no two writers took the same
    // number and no add overwrote the disc of another.
    std::set<std::string> numbers;
    std::set<std::string> names;
    for (const auto& disc : *list) {
        numbers.insert(disc->m_strNumber);
        names.insert(disc->m_strName);
    }
    EXPECT_EQ(numbers.size(), 10u);
    EXPECT_EQ(names.size(), 10u);
    // Only two entries may remain, so neither a lock file nor a temporary file stays beside the
    // catalogue.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tree.Path("")), {}), 2);  // disc/, cat.qvd
}

TEST_F(CliAdd, WaitsForAnotherWriterOrRefusesWithNoWait) {
    ASSERT_EQ(Cli("add " + catalogue + " " + tree.Path("disc") + " --drive e").status, 0);
    const std::string before = Bytes(catalogue);
    {
        // The optional lets the test give up the lock in the middle of the block through reset().
        std::optional<qv2::platform::CatalogueLock> held;
        held.emplace(catalogue, qv2::platform::CatalogueLock::Waiting{});
        const CliRun refused = Cli("add " + catalogue + " " + tree.Path("disc") + " --drive e --no-wait");
        EXPECT_EQ(refused.status, 1);
        EXPECT_EQ(refused.out, "qv2-cli add: \"" + catalogue + "\" is being changed by another program\n");
        EXPECT_EQ(Bytes(catalogue), before);

        // From here to the reset, use EXPECT and not ASSERT. An early return would destroy
        // `waiting` before `held`, and the destructor of an async future blocks until its add
        // ends, which cannot happen while the lock is held.
        auto waiting = std::async(std::launch::async, [&] {
            return Cli("add " + catalogue + " " + tree.Path("disc") + " --drive e");
        });
        // A timeout is the wanted result: after 3.5 seconds the add is still waiting and has
        // written nothing.
        EXPECT_EQ(waiting.wait_for(std::chrono::milliseconds(3500)), std::future_status::timeout);
        EXPECT_EQ(Bytes(catalogue), before);
        // Let go: the waiting add goes on, after saying why it waited.
        held.reset();
        // get() has to come after the release, since the add cannot finish before it. Its disc
        // gets number 2, following the one stored at the start.
        const CliRun done = waiting.get();
        EXPECT_EQ(done.status, 0);
        EXPECT_EQ(done.out, "qv2-cli add: waiting for another program to finish changing " + catalogue +
                                " ...\nAdded disc 2: 3 files, 1.000 MB\n");
    }
    EXPECT_EQ(qv2::LoadCatalogueFile(catalogue)->size(), 2u);
}

TEST_F(CliAdd, TakesTheLetterOfTheDriveWhoseMediumTheFolderIs) {
    // A backslash in the name would split the disc's tree label: stored as '_'.
    const CliRun run = Cli("add " + catalogue + " " + tree.Path("disc") + "/ --name 'Old\\Stuff'",
                           "QV2_DRIVES=G=" + tree.Path("disc"));
    // No --drive is given: the letter G is found by matching the folder with the mapped drive,
    // even though the argument ends in "/" and the mapping does not.
    EXPECT_EQ(run.status, 0) << run.out;
    const auto list = qv2::LoadCatalogueFile(catalogue);
    EXPECT_EQ(list->At(0)->m_files[0].m_strFolder, "g:\\docs\\");
    EXPECT_EQ(list->At(0)->m_strName, "Old_Stuff");
    // "1 Old_Stuff" is 11 characters and CR LF makes 13, the length compared.
    EXPECT_EQ(list->At(0)->m_strTree.substr(0, 13), "1 Old_Stuff\r\n");
}

TEST_F(CliAdd, SaysWhichFoldersCouldNotBeRead) {
    // `locked` has to live until the command has run. The test is skipped where the folder would
    // stay readable, because the add would then find all three files.
    const LockedFolders locked({tree.Path("disc/Docs/Old")});
    if (!locked.Locked() || !LockedFolders::CommandsCanBeLocked()) {
        GTEST_SKIP() << "folders cannot be made unreadable here";
    }
    const CliRun run = Cli("add " + catalogue + " " + tree.Path("disc") + " --drive e", LockedFolders::CommandPrefix());
    // An unreadable folder is a warning and not a failure: the status stays 0, b.txt is missing
    // from the count, and the folder keeps its line in the tree.
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_EQ(run.out,
              "Added disc 1: 2 files, 1.000 MB\n"
              "qv2-cli add: 1 folder could not be read and is listed empty:\n"
              "qv2-cli add: E:\\Docs\\Old\n");
    EXPECT_EQ((*qv2::LoadCatalogueFile(catalogue))[0].m_strTree, "1 Untitled\r\n\tDocs\r\n\t\tOld\r\n");
}

TEST_F(CliAdd, RefusalsLeaveTheCatalogueAsItWas) {
    ASSERT_EQ(Cli("add " + catalogue + " " + tree.Path("disc") + " --drive e").status, 0);
    const std::string before = Bytes(catalogue);
    // Status 1 stands for a well-formed command that cannot be carried out, status 2 for a wrong
    // command line: no source, a letter that is none, an option without its value, an unknown
    // option.
    const struct {
        std::string args;
        int status;
    } cases[] = {
        {"add " + catalogue + " " + tree.Path("disc"), 1},               // no letter for the folder
        {"add " + catalogue + " " + tree.Path("nothing") + " --drive e", 1},
        {"add " + catalogue + " Q:", 1},                                 // no such drive
        {"add " + catalogue + " E:", 1},                                 // no medium in it
        {"add " + catalogue, 2},
        {"add " + catalogue + " " + tree.Path("disc") + " --drive 5", 2},
        {"add " + catalogue + " " + tree.Path("disc") + " --drive", 2},
        {"add " + catalogue + " " + tree.Path("disc") + " --bogus", 2},
    };
    for (const auto& c : cases) {
        // E is mapped to a folder that does not exist, which makes it a drive without a medium,
        // while Q is not mapped at all. Neither matches the disc folder, so the first case finds
        // no letter for it.
        const CliRun run = Cli(c.args, "QV2_DRIVES=E=" + tree.Path("nothing"));
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out;
        EXPECT_FALSE(run.out.empty());
    }
    EXPECT_EQ(Bytes(catalogue), before);

    // A damaged catalogue is reported and not overwritten.
    std::ofstream(tree.Path("bad.qvd"), std::ios::binary) << "not a catalogue";
    // The temporary stream above closes at the end of its statement, so the text is in the file
    // before the command reads it.
    EXPECT_EQ(Cli("add " + tree.Path("bad.qvd") + " " + tree.Path("disc") + " --drive e").status, 1);
    EXPECT_EQ(Bytes(tree.Path("bad.qvd")), "not a catalogue");
}

}  // namespace
