// The scan window through its real widgets, over fixture folders mapped as drives.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <functional>

#include "scan/DialogScan.h"
#include "scan/ScanCommand.h"
#include "scan/ScanIds.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/LockedFolders.h"
#include "tests/support/TempTree.h"
#include "widgets/IconButton.h"

namespace {

using qv2::test::MessageRecorder;
using qv2::test::LockedFolders;
using qv2::test::TempTree;

// Stands in for the commands panel: records the commands and takes the saved disc.
class Owner : public QWidget {
public:
    // In order of arrival, so tests can check the sequence as well as the set.
    std::vector<int> commands;
    std::shared_ptr<CQVDisc> saved;
    bool savedAudio = false;
    std::string savedDrive;

protected:
    // The cast is valid only because the event type is compared first. Returning true marks the
    // command as handled; other events go on to QWidget.
    bool event(QEvent* e) override {
        if (e->type() == qv2::CCommandEvent::EventType()) {
            auto* command = static_cast<qv2::CCommandEvent*>(e);
            commands.push_back(command->Command());
            if (command->Command() == qv2::scan::ids::kScanSaved) {
                // Everything wanted from the window is fetched inside the handler, because the
                // window closes and frees itself after a save. The shared pointer keeps the disc
                // alive beyond that.
                auto* dialog = static_cast<CDialogScan*>(command->Sender());
                saved = dialog->GetDisc();
                savedAudio = dialog->HasAudio();
                savedDrive = dialog->GetDrive();
            }
            return true;
        }
        return QWidget::event(e);
    }
};

void FlushDeletes() {
    // Qt's processEvents() leaves DeferredDelete events alone, so objects waiting in deleteLater()
    // are freed only when that event type is asked for by name. The null receiver means all
    // objects.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

std::vector<std::string> DriveTexts(QListWidget* list) {
    std::vector<std::string> out;
    for (int i = 0; i < list->count(); ++i) out.push_back(list->item(i)->text().toStdString());
    return out;
}

// Edits the label of a tree item through its editor and ends with the key.
void EditLabel(QTreeWidget* tree, QTreeWidgetItem* item, const QString& text, Qt::Key key = Qt::Key_Return) {
    // The item must be current and in editing before its line edit exists; the editor is then
    // found as a child of the tree. Return commits the text, Escape drops it.
    tree->setCurrentItem(item);
    tree->editItem(item, 0);
    auto* editor = tree->findChild<QLineEdit*>();
    // This leaves only the helper, so the calling test goes on and fails at its own label checks.
    ASSERT_NE(editor, nullptr);
    editor->setText(text);
    QTest::keyClick(editor, key);
    // The closed editor is removed before returning; otherwise the next call's findChild could
    // pick up the old one instead of the new.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the closed editor goes
}

// Looks through direct children only and gives nullptr when none matches. Folders are found by
// label because their position depends on the file system.
QTreeWidgetItem* ChildNamed(QTreeWidgetItem* parent, const QString& label) {
    for (int i = 0; i < parent->childCount(); ++i) {
        if (parent->child(i)->text(0) == label) return parent->child(i);
    }
    return nullptr;
}

// The drives come from QV2_DRIVES, so a test that needs others calls Drives() before Open(). The
// walk runs inside the click on Start Scan and pumps events, which means the click returns only
// when the walk is over. Anything to be done during it is queued beforehand with DuringWalk().
class DialogScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        tree.File("d/x.txt", 1);
        tree.File("e/A/a1.txt", 1048576);
        tree.File("e/A/B/b1.txt", 2);
        tree.File("e/D/d1.txt", 3);
        tree.File("e/r1.txt", 4);
        // Thirty files give enough event passes for the tests that watch or interrupt a walk.
        for (int i = 0; i < 30; ++i) tree.File("many/f" + std::to_string(i), 1);
        std::ofstream(tree.Path("cd.cue")) << "FILE \"cd.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n";
        // One minute of CD audio: 60 seconds of 75 sectors with 2352 bytes each, 10584000 bytes.
        // ull makes the product 64 bits wide.
        tree.File("cd.bin", 60ull * 75 * 2352);
        Drives("D=" + tree.Path("d") + ",E=" + tree.Path("e"));
    }
    void TearDown() override {
        // The pointer is null if the window has already freed itself, and deleting null does
        // nothing. The environment belongs to the whole process, so the mapping is taken out again
        // for later tests.
        delete dialog.data();
        FlushDeletes();
        ::unsetenv("QV2_DRIVES");
    }
    // The last argument overwrites the earlier mapping, which lets a test replace the one from
    // SetUp. An empty spec means no drives.
    void Drives(const std::string& spec) { ::setenv("QV2_DRIVES", spec.c_str(), 1); }
    // The owner is the parent and receives the window's commands. The number becomes the start of
    // the root label, as in "7 Untitled".
    void Open(const std::string& number = "7") {
        dialog = new CDialogScan(&owner, number);
        dialog->show();
    }
    void Click(QWidget* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Runs the action from the first event that the walk pumps.
    void DuringWalk(std::function<void()> action) { QTimer::singleShot(0, dialog, std::move(action)); }

    TempTree tree;
    MessageRecorder messages;
    Owner owner;
    // A QPointer turns null when the window is destroyed, which is how the tests see that it freed
    // itself.
    QPointer<CDialogScan> dialog;
};

TEST_F(DialogScanTest, ListsCdRomDrivesHighestFirstAndChoosesIt) {
    Open();
    EXPECT_EQ(dialog->windowTitle(), "Scan New Discs");
    // The mapping names D first, but the list runs from the highest letter down, so E is row 0 and
    // the default.
    EXPECT_EQ(DriveTexts(dialog->DriveList()), (std::vector<std::string>{"E:\\", "D:\\"}));
    EXPECT_EQ(dialog->GetDrive(), "E:\\");
    EXPECT_EQ(dialog->DriveList()->currentRow(), 0);
    EXPECT_EQ(dialog->SaveButton()->text(), "Save Disc");
    EXPECT_TRUE(dialog->SaveButton()->isDefault());
    EXPECT_EQ(dialog->StartButton()->text(), "Start Scan");
    EXPECT_EQ(dialog->AbortButton()->text(), "Abort Scan");
    EXPECT_EQ(dialog->Progress()->maximum(), 100);

    // A click on D chooses D; the walk then records D's file.
    dialog->DriveList()->setCurrentRow(1);
    // Setting the row in code is not a click, so the click handler is called by hand here and in
    // the other tests that choose a drive.
    dialog->OnClickDriveList();
    EXPECT_EQ(dialog->GetDrive(), "D:\\");

    // A click beside the items leaves no drive chosen: Start Scan then only complains.
    QWidget* viewport = dialog->DriveList()->viewport();
    // Two short rows leave the bottom right corner of the list empty, so a click two pixels inside
    // it hits no item and takes the choice away.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, QPoint(viewport->width() - 2, viewport->height() - 2));
    EXPECT_EQ(dialog->GetDrive(), "");
    Click(dialog->StartButton());
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    "Please select first one of your CDRom Drives and then push the Scan Button!"}));
    EXPECT_FALSE(dialog->IsScanned());
}

TEST_F(DialogScanTest, WithoutDrivesStartScanOnlyComplains) {
    // With nothing listed there is nothing to choose by default, so Start Scan ends in the same
    // message as a click beside the items.
    Drives("");
    Open();
    EXPECT_EQ(dialog->DriveList()->count(), 0);
    Click(dialog->StartButton());
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{
                                    "Please select first one of your CDRom Drives and then push the Scan Button!"}));
    EXPECT_FALSE(dialog->IsScanned());
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 0);
}

TEST_F(DialogScanTest, WalkRenameAndSaveHandOverTheDisc) {
    Open("7");
    Click(dialog->SaveButton());
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please, scan the CD first."}));
    // Cleared so that the empty check near the end covers everything after this first complaint.
    messages.Clear();

    Click(dialog->StartButton());
    // An ASSERT, because topLevelItem(0) gives null for an empty tree and is used right after.
    ASSERT_EQ(dialog->Tree()->topLevelItemCount(), 1);
    QTreeWidgetItem* root = dialog->Tree()->topLevelItem(0);
    EXPECT_EQ(root->text(0), "7 Untitled");
    EXPECT_TRUE(root->isExpanded());
    EXPECT_EQ(dialog->FilesLabel()->text(), "4");
    // 1048576 + 2 + 3 + 4 = 1048585 bytes, shown as 1.000 MB.
    EXPECT_EQ(dialog->SizeLabel()->text(), "1.000 MB");
    // The files in the drive's root are recorded after those in its folders, so r1.txt is the last
    // one shown.
    EXPECT_EQ(dialog->FileLabel()->text(), "r1.txt");
    EXPECT_FALSE(dialog->FolderLabel()->text().isEmpty());  // the last folder in file-system order
    EXPECT_EQ(dialog->Progress()->value(), 100);
    EXPECT_TRUE(dialog->SaveButton()->isEnabled());

    // Only the name is typed; the window puts the disc number back in front.
    EditLabel(dialog->Tree(), root, "Holiday Pictures");
    EXPECT_EQ(root->text(0), "7 Holiday Pictures");
    // Editing a folder renames the disc too; the folder keeps its label.
    QTreeWidgetItem* folderA = ChildNamed(root, "A");
    ASSERT_NE(folderA, nullptr);
    // The typed text goes to the disc, not the folder. The leading 12 is taken off, leaving
    // "Holiday"; in the next edit the leading 0 stays and gives "7 0 Holiday".
    EditLabel(dialog->Tree(), folderA, "12 Holiday");
    EXPECT_EQ(folderA->text(0), "A");
    EXPECT_EQ(root->text(0), "7 Holiday");
    EditLabel(dialog->Tree(), root, "0 Holiday");
    EXPECT_EQ(root->text(0), "7 0 Holiday");
    EditLabel(dialog->Tree(), root, "Ignored", Qt::Key_Escape);
    EXPECT_EQ(root->text(0), "7 0 Holiday");
    // Sets the name that the saved disc must carry, since the edits above left "0 Holiday".
    EditLabel(dialog->Tree(), root, "Holiday Pictures");

    QTest::keyClick(dialog, Qt::Key_Return);  // Enter is Save Disc
    ASSERT_TRUE(owner.saved);
    EXPECT_EQ(owner.saved->m_strNumber, "7");
    EXPECT_EQ(owner.saved->m_strName, "Holiday Pictures");
    EXPECT_EQ(owner.saved->m_strLocation, "home");
    const std::string treeText = owner.saved->m_strTree;
    // A and D may come in either order, as the file system lists them, but B always follows its
    // parent A.
    EXPECT_TRUE(treeText == "7 Holiday Pictures\r\n\tA\r\n\t\tB\r\n\tD\r\n" ||
                treeText == "7 Holiday Pictures\r\n\tD\r\n\tA\r\n\t\tB\r\n")
        << treeText;
    ASSERT_EQ(owner.saved->FileCount(), 4u);
    // Index 3 is r1.txt whichever way the folders were ordered, because the root's files come
    // last.
    EXPECT_EQ(owner.saved->m_files[3].m_strFolder, "e:\\");
    EXPECT_FALSE(owner.savedAudio);
    EXPECT_EQ(owner.savedDrive, "E:\\");
    EXPECT_TRUE(messages.Texts().empty());

    // The window closes and frees itself afterwards, and says so.
    EXPECT_FALSE(dialog->isVisible());
    // Closing only hides the window; it is gone once its pending delete has run.
    FlushDeletes();
    EXPECT_TRUE(dialog.isNull());
    // The save is announced before the close. The tests that close without saving expect 32827
    // alone.
    EXPECT_EQ(owner.commands, (std::vector<int>{32829, 32827}));
}

TEST_F(DialogScanTest, ShownValuesAndProgressFollowEveryFile) {
    Drives("E=" + tree.Path("many"));
    Open();
    // Seen from the events that the walk pumps, one pass per file: the window shows
    // the values of the file recorded just before.
    struct Seen {
        QString files, file, size;
        int progress;
        std::string walkFiles, walkFile, walkSize;
        int walkProgress;
    };
    std::vector<Seen> seen;
    QTimer probe;
    // An interval of 0 lets the timer fire on each pass of the event loop, and so between the
    // files of the walk.
    probe.setInterval(0);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        const auto& walk = dialog->Walk();
        // Labels and walk values are copied at the same moment, since both have moved on by the
        // next pass. They are compared after the walk.
        seen.push_back({dialog->FilesLabel()->text(), dialog->FileLabel()->text(), dialog->SizeLabel()->text(),
                        dialog->Progress()->value(), walk.FilesText(), walk.FileText(), walk.SizeText(),
                        walk.ProgressPosition()});
    });
    probe.start();
    Click(dialog->StartButton());
    probe.stop();
    ASSERT_GE(seen.size(), 10u);
    int shownFiles = 0;
    for (const Seen& s : seen) {
        // Samples taken before the first file have no walk values to compare with.
        if (s.walkFiles.empty()) continue;
        ++shownFiles;
        EXPECT_EQ(s.files.toStdString(), s.walkFiles);
        EXPECT_EQ(s.file.toStdString(), s.walkFile);
        EXPECT_EQ(s.size.toStdString(), s.walkSize);
        EXPECT_EQ(s.progress, s.walkProgress);
    }
    // At least ten of the thirty files must have been seen. Without a lower bound the loop above
    // could pass with nothing compared.
    EXPECT_GE(shownFiles, 10);
    EXPECT_EQ(dialog->Progress()->value(), 100);
}

TEST_F(DialogScanTest, SecondWalkReplacesTheResultsAndKeepsTheName) {
    Open("3");
    Click(dialog->StartButton());
    EditLabel(dialog->Tree(), dialog->Tree()->topLevelItem(0), "Backup");
    Click(dialog->StartButton());
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 1);
    // The new walk builds its tree with the default label, while the name typed earlier lives on
    // in DiscName(). The saved disc shows both: m_strName is "Backup" and its tree starts with "3
    // Untitled", 10 characters plus CR LF, so one cannot be derived from the other.
    EXPECT_EQ(dialog->Tree()->topLevelItem(0)->text(0), "3 Untitled");
    // Four and not eight: the files of the first walk are dropped before the second one counts.
    EXPECT_EQ(dialog->Walk().FileCount(), 4);
    EXPECT_EQ(dialog->DiscName(), "Backup");
    Click(dialog->SaveButton());
    ASSERT_TRUE(owner.saved);
    EXPECT_EQ(owner.saved->m_strName, "Backup");
    EXPECT_EQ(owner.saved->FileCount(), 4u);
    EXPECT_EQ(owner.saved->m_strTree.substr(0, 12), "3 Untitled\r\n");
}

TEST_F(DialogScanTest, UnreadableFoldersAreShownAfterTheWalkUntilTheNext) {
    Open();
    // A walk with all folders readable comes first, to show that the label starts out hidden.
    Click(dialog->StartButton());
    EXPECT_TRUE(dialog->UnreadableLabel()->isHidden());
    {
        // The inner block limits how long the folder stays locked, so the last walk can read it
        // again and must hide the label.
        const LockedFolders locked({tree.Path("e/A/B")});
        if (!locked.Locked()) GTEST_SKIP() << "folders cannot be made unreadable here";
        Click(dialog->StartButton());
        EXPECT_FALSE(dialog->UnreadableLabel()->isHidden());
        EXPECT_EQ(dialog->UnreadableLabel()->text(), "1 folder could not be read and is listed empty:\nE:\\A\\B");
        // b1.txt lies in the locked folder, which leaves three of the four files.
        EXPECT_EQ(dialog->Walk().FileCount(), 3);
    }
    Click(dialog->StartButton());
    EXPECT_TRUE(dialog->UnreadableLabel()->isHidden());
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(DialogScanTest, AbortDuringTheWalkLeavesNothing) {
    Drives("D=" + tree.Path("d") + ",E=" + tree.Path("many"));
    Open();
    dialog->DriveList()->setCurrentRow(1);
    dialog->OnClickDriveList();  // D chosen; Abort returns to the default E
    // Queued before the click on Start Scan, because that call does not return until the walk has
    // ended. The timer fires from inside it.
    DuringWalk([this] { Click(dialog->AbortButton()); });
    Click(dialog->StartButton());
    EXPECT_FALSE(dialog->IsScanned());
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(dialog->Walk().Files().empty());
    EXPECT_EQ(dialog->FilesLabel()->text(), "");
    EXPECT_EQ(dialog->SizeLabel()->text(), "");
    // D was chosen before the walk, so E here shows that an abort also resets the choice.
    EXPECT_EQ(dialog->GetDrive(), "E:\\");
    EXPECT_TRUE(dialog->SaveButton()->isEnabled());
    // Save Disc can be pressed again, but with no results it only complains and the owner receives
    // no disc.
    Click(dialog->SaveButton());
    EXPECT_EQ(messages.Texts(), (std::vector<std::string>{"Please, scan the CD first."}));
    EXPECT_FALSE(owner.saved);
}

TEST_F(DialogScanTest, AbortShowsWhereTheWalkStoppedAndSaysSo) {
    Drives("E=" + tree.Path("many"));
    Open();
    int stoppedAt = -1;
    // The function queues itself again until ten files are recorded, one try per event pass. It
    // captures itself by reference and therefore has to stay in scope until the walk is over.
    std::function<void()> abortAfterSomeFiles = [&] {
        if (dialog->Walk().FileCount() < 10) {
            DuringWalk(abortAfterSomeFiles);
            return;
        }
        // Read just before the abort, so the comparison after the walk shows that the bar was left
        // alone. Ten files of thirty keep it clear of the end.
        stoppedAt = dialog->Progress()->value();
        Click(dialog->AbortButton());
    };
    DuringWalk(abortAfterSomeFiles);
    Click(dialog->StartButton());
    // -1 would mean that the abort never ran and the checks below prove nothing.
    ASSERT_GE(stoppedAt, 0);
    EXPECT_EQ(dialog->Progress()->value(), stoppedAt);
    EXPECT_LT(dialog->Progress()->value(), dialog->Progress()->maximum());
    EXPECT_EQ(dialog->StateLabel()->text(), "Scan aborted.");
    // A new walk clears the word and fills the bar; aborting its results empties it.
    Click(dialog->StartButton());
    EXPECT_EQ(dialog->StateLabel()->text(), "");
    EXPECT_EQ(dialog->Progress()->value(), dialog->Progress()->maximum());
    // An abort after a finished walk differs from one during it: here the bar drops to 0, above it
    // stayed where the walk had stopped.
    Click(dialog->AbortButton());
    EXPECT_EQ(dialog->Progress()->value(), 0);
    EXPECT_EQ(dialog->StateLabel()->text(), "Scan aborted.");
}

TEST_F(DialogScanTest, SecondStartDuringTheWalkStartsNoWalkInside) {
    Drives("E=" + tree.Path("many"));
    Open();
    int clicks = 0;
    // The inner click comes while the outer Start Scan is still running. A nested walk would show
    // up as a second root or a file count other than 30.
    DuringWalk([&] {
        ++clicks;
        Click(dialog->StartButton());
        EXPECT_FALSE(dialog->SaveButton()->isEnabled());
    });
    Click(dialog->StartButton());
    // Makes sure the inner click really happened; without it the test would pass on an ordinary
    // walk.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(dialog->Walk().FileCount(), 30);
    EXPECT_EQ(dialog->Tree()->topLevelItemCount(), 1);
}

TEST_F(DialogScanTest, ClosingDuringTheWalkStopsItAndFreesTheWindowAfterwards) {
    Drives("E=" + tree.Path("many"));
    Open();
    // The window closes while its own Start Scan call is still running, so it must not be
    // destroyed at once. The deletion waits for FlushDeletes(), after that call has returned.
    DuringWalk([this] { dialog->close(); });
    Click(dialog->StartButton());
    EXPECT_FALSE(dialog.isNull());  // still on the stack until now
    FlushDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(owner.commands, (std::vector<int>{32827}));
    EXPECT_FALSE(owner.saved);
}

TEST_F(DialogScanTest, ClosingAfterAWalkAddsNothing) {
    Open();
    Click(dialog->StartButton());
    // Escape closes the window like any dialog. The finished walk is dropped without a question or
    // a save command.
    QTest::keyClick(dialog, Qt::Key_Escape);
    FlushDeletes();
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(owner.commands, (std::vector<int>{32827}));
}

TEST_F(DialogScanTest, AudioMarkComesOnlyFromTheLastWalk) {
    Drives("F=" + tree.Path("cd.cue") + ",G=" + tree.Path("d"));
    Open();
    // G is row 0 because the highest letter comes first, which puts F in row 1.
    dialog->DriveList()->setCurrentRow(1);  // F, the audio CD
    dialog->OnClickDriveList();
    Click(dialog->StartButton());
    EXPECT_TRUE(dialog->HasAudio());
    EXPECT_EQ(dialog->FileLabel()->text(), "Track01.cda");
    // The abort also brings the choice back to G, so the next Start Scan reads G without another
    // click. The audio mark of the F walk must be gone by then.
    Click(dialog->AbortButton());
    Click(dialog->StartButton());  // G, the default again
    EXPECT_FALSE(dialog->HasAudio());
    Click(dialog->SaveButton());
    ASSERT_TRUE(owner.saved);
    EXPECT_FALSE(owner.savedAudio);
    EXPECT_EQ(owner.saved->m_files[0].m_strFolder, "g:\\");
}

TEST_F(DialogScanTest, SavedDiscKeepsTheDriveItWasScannedFrom) {
    Drives("F=" + tree.Path("cd.cue") + ",G=" + tree.Path("d"));
    Open();
    dialog->DriveList()->setCurrentRow(1);  // F, the audio CD
    dialog->OnClickDriveList();
    Click(dialog->StartButton());
    // This choice comes too late to matter: the disc holds the tracks of F, and the drive handed
    // over with it has to be F as well.
    dialog->DriveList()->setCurrentRow(0);  // G chosen after the walk
    dialog->OnClickDriveList();
    Click(dialog->SaveButton());
    ASSERT_TRUE(owner.saved);
    EXPECT_TRUE(owner.savedAudio);
    EXPECT_EQ(owner.savedDrive, "F:\\");  // where the CDDB lookup must read the tracks
}

TEST(IconButtonColour, ButtonFaceLiftedBy30Saturating) {
    QPalette palette = QApplication::palette();
    // The palette belongs to the whole application, so a copy is kept and put back at the end. The
    // check in between is an EXPECT, so the restore runs even when it fails.
    const QPalette saved = palette;
    palette.setColor(QPalette::Button, QColor(240, 200, 10));
    QApplication::setPalette(palette);
    // Each channel gains 30 and stops at 255: 240 + 30 = 270 becomes 255, 200 becomes 230, 10
    // becomes 40.
    EXPECT_EQ(qv2::LightButtonFace(), QColor(255, 230, 40));
    QApplication::setPalette(saved);
}

}  // namespace
