// Search, Find Duplicates in the main window: the groups, the single copies of the
// current disc, Open and Go to as in the file search window.
#include <QLabel>
#include <QRadioButton>
#include <QWindow>

#include "search/DialogDuplicates.h"
#include "search/SearchResultsList.h"
#include "shell/CommandIds.h"
#include "tests/ui/UiFixture.h"

namespace {

using qv2::test::MakeDisc;
using qv2::test::UiTest;
using Rows = std::vector<std::string>;

// Drives the Find Duplicates command through the main window over one fixed catalogue of three
// discs, checking the texts of the result rows and what opening or locating a row does. The tests
// start the window with Catalogue(), fire the menu action through Run(), then read the list with
// Shown() or pick a row with Mark(). The row numbers given to Mark() rest on the order the first
// test asserts, so a change to the sorting or the sample discs moves them too.
class DuplicatesWindow : public UiTest {
protected:
    QString Catalogue() {
        // Copies need the same size and the same name apart from letter case: the three songs all
        // have 3145728 bytes, while live.ogg has 100 on discs 1 and 3 but 101 on disc 2. That
        // leaves disc 2's live.ogg and disc 1's mine.txt as the files without a second copy.
        return WriteCatalogue("dups.qvd",
                              {MakeDisc("1", "Music", {"\trock"},
                                        {{"e:\\rock\\", "Song.mp3", "3145728"},
                                         {"e:\\rock\\", "live.ogg", "100"},
                                         {"e:\\", "mine.txt", "5"}}),
                               MakeDisc("2", "Backup", {"\told"},
                                        {{"e:\\old\\", "SONG.MP3", "3145728"}, {"e:\\", "live.ogg", "101"}}),
                               MakeDisc("3", "More", {}, {{"e:\\", "song.mp3", "3145728"}, {"e:\\", "live.ogg", "100"}})});
    }
    CDialogDuplicates* Run() {
        Frame()->MenuAction(qv2::cmd::kFindDuplicates)->trigger();
        // Work the command has queued must be done before the window is looked up.
        QApplication::processEvents();
        return Frame()->findChild<CDialogDuplicates*>();
    }
    static Rows Shown(CDialogDuplicates* window) {
        Rows rows;
        const auto* model = window->ResultList()->Rows();
        for (int r = 0; r < model->rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < model->columnCount(); ++c) row += (c ? "|" : "") + model->CellText(r, c);
            rows.push_back(row);
        }
        return rows;
    }
    static void Mark(CDialogDuplicates* window, int row) {
        CSearchResultsList* list = window->ResultList();
        // OnSearchOpen() and OnSearchGoto() take no row, so the selection has to carry it; the
        // flags drop the earlier row and select the new one across all columns.
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
};

TEST_F(DuplicatesWindow, GroupsMostWastedFirstWithDiscsAndFolders) {
    Start({Catalogue()});
    CDialogDuplicates* window = Run();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Find Duplicates");
    EXPECT_EQ(Shown(window), (Rows{"1|Song.mp3|3.000 MB|1|e:\\rock\\", "1|SONG.MP3|3.000 MB|2|e:\\old\\",
                                   "1|song.mp3|3.000 MB|3|e:\\", "2|live.ogg|0.000 MB|1|e:\\rock\\",
                                   "2|live.ogg|0.000 MB|3|e:\\"}));
    // Two spare songs make 2 x 3.000 = 6.000 MB; the spare live.ogg adds 100 bytes, too few to
    // show in three decimals.
    EXPECT_EQ(window->FoundLabel()->text(), "5 copies in 2 groups, 6.000 MB beyond the first copies");

    // The command again shows the same window, filled anew from the catalogue.
    EXPECT_EQ(Run(), window);
    EXPECT_EQ(Frame()->findChildren<CDialogDuplicates*>().size(), 1);
}

TEST_F(DuplicatesWindow, SingleCopiesOfTheCurrentDisc) {
    Start({Catalogue()});
    ClickItem(TreeItem({"2 Backup"}));
    CDialogDuplicates* window = Run();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->SingleCopiesMode(), Qt::LeftButton);
    EXPECT_EQ(Shown(window), (Rows{"1|live.ogg|0.000 MB|2|e:\\"}));
    EXPECT_EQ(window->FoundLabel()->text(), "1 file of CD 2 Backup on no other disc");

    ClickItem(TreeItem({"1 Music"}));
    // The song and live.ogg of disc 1 both recur elsewhere, so after the switch only mine.txt may
    // be left.
    window->Refresh();
    EXPECT_EQ(Shown(window), (Rows{"1|mine.txt|0.000 MB|1|e:\\"}));
    QTest::mouseClick(window->DuplicatesMode(), Qt::LeftButton);
    EXPECT_EQ(Shown(window).size(), 5u);
}

TEST_F(DuplicatesWindow, OpenAndGoToActOnTheRowsCopy) {
    // The catalogue stores this file as old\SONG.MP3, but the folder and file are made as OLD and
    // Song.MP3. Opening it therefore needs a path lookup that ignores case even where the file
    // system does not.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("driveE/OLD"));
    ::setenv("QV2_DRIVES", ("E=" + m_dir.filePath("driveE").toStdString()).c_str(), 1);
    QFile onDisc(m_dir.filePath("driveE/OLD/Song.MP3"));
    ASSERT_TRUE(onDisc.open(QIODevice::WriteOnly));
    onDisc.close();
    Start({Catalogue()});
    CDialogDuplicates* window = Run();
    ASSERT_NE(window, nullptr);

    // The copy of disc 2 is in the drive; the one of disc 1 is not, so its CD is asked for.
    Mark(window, 1);
    window->OnSearchOpen();
    ASSERT_EQ(m_desktop.Opened().size(), 1u);
    EXPECT_EQ(QFileInfo(m_desktop.Opened()[0].toLocalFile()).canonicalFilePath(),
              QFileInfo(onDisc).canonicalFilePath());
    Mark(window, 0);
    // The answer is queued first because the question is asked inside OnSearchOpen(); after Cancel
    // the count of opened files stays at one.
    m_messages.Answer({qv2::MsgAnswer::Cancel});
    window->OnSearchOpen();
    EXPECT_EQ(m_messages.Texts(), Rows{"Please, insert CD 1 and then press OK."});
    EXPECT_EQ(m_desktop.Opened().size(), 1u);

    // Row 2 is disc 3's song.mp3. It lies in the root beside live.ogg, hence two file rows below,
    // the current one shown without its type.
    Mark(window, 2);
    window->OnSearchGoto();
    EXPECT_TRUE(window->isMinimized());
    // Not transient for the main window, which desktops would minimise with it.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
    EXPECT_FALSE(Frame()->isMinimized());
    ASSERT_NE(Tree()->currentItem(), nullptr);
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "3");
    EXPECT_EQ(FileRows().size(), 2u);
    EXPECT_EQ(Files()->currentIndex().data().toString().toStdString(), "song");
}

}  // namespace
