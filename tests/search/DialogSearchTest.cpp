// The search result windows in the started main window, through their real widgets:
// opening from the commands panel, searching again, categories, cancel, Open, Go to.
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>

#include <chrono>
#include <functional>

#include "collection/CategoryList.h"
#include "collection/CommandsView.h"
#include "collection/CompletionComboBox.h"
#include "search/DialogSearch.h"
#include "search/DialogSearchProgress.h"
#include "search/SearchResultsList.h"
#include "tests/ui/UiFixture.h"

namespace qv2::test {
namespace {

using Rows = std::vector<std::string>;

// Drives the result windows by clicks, keys and direct slot calls, and reads back their rows, the
// panel's kept requests, the tree and the recorded messages. A test starts the application on a
// catalogue, calls Search to press the panel's button, and gets the new window once its search has
// ended. Whatever has to happen inside a search is queued with DuringSearch before that call.
// Tests that open files call MapDrives first, which stands folders of the temporary directory in
// for the CD drives.
class SearchWindow : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Every cancel point lets the events run, so a test can act inside a search.
        CDialogSearch::SetEventInterval(std::chrono::milliseconds(0));
    }
    void TearDown() override {
        // The interval is set through a static function and outlives the fixture, so without this
        // line later tests in the same process would run with 0.
        CDialogSearch::SetEventInterval(std::chrono::milliseconds(15));
        UiTest::TearDown();
    }

    // Discs 1 to 3 with categories on discs and files.
    QString CategoryCatalogue() {
        auto live = MakeDisc("1", "Live at Home", {"\tmusic"},
                             {{"e:\\music\\", "song.mp3", "3145728"},
                              {"e:\\music\\", "song.mp3.bak", "10"},
                              {"e:\\", "README", "5"}});
        live->m_categories = {"Music", "Live"};
        live->m_files[0].m_categories = {"Music", "Live"};
        live->m_files[1].m_categories = {"Music"};
        auto lower = MakeDisc("2", "My CD", {}, {{"e:\\", "other.mp3", "1048576"}});
        // The disc has music while its file has Music, so a search for Music and Live must pass
        // over the disc but still find the file.
        lower->m_categories = {"music", "Live"};
        // Listed the other way round than on disc 1, to show that the order of categories does not
        // matter.
        lower->m_files[0].m_categories = {"Live", "Music"};
        auto abc = MakeDisc("3", "Abcde", {"\tdocs"}, {{"e:\\docs\\", "song.txt", "2048"}});
        abc->m_categories = {"Music"};
        return WriteCatalogue("categories.qvd", {live, lower, abc}, {"Live", "Music", "music"});
    }

    CCommandsView* Panel() const { return Frame()->CommandsPane(); }
    // Types the pattern into the panel's search box and presses a search button.
    CDialogSearch* Search(const QString& pattern, bool files, bool byCategory = false) {
        // The count taken before the click tells a new window from those already open. When the
        // click adds no window the result is nullptr, which is why callers assert on it before
        // going on.
        const std::size_t before = Panel()->SearchWindows().size();
        Panel()->SearchBox()->setEditText(pattern);
        // Set on each call, because the panel keeps the choice of the search before.
        qobject_cast<QRadioButton*>(Panel()->Control(byCategory ? 1013 : 1012))->setChecked(true);
        QTest::mouseClick(Panel()->Control(files ? 1015 : 1014), Qt::LeftButton);
        QApplication::processEvents();
        if (Panel()->SearchWindows().size() != before + 1) return nullptr;
        return Panel()->SearchWindows().back();
    }
    // Joins the cells of a row with a bar, as in "song|1|3.000 MB|MP3": name, disc number, size,
    // extension. It reads the model and not the painted list, so hidden and minimised windows can
    // be checked as well.
    static Rows ResultRows(const CDialogSearch* window) {
        Rows rows;
        const CSearchResultsModel& model = *window->ResultList()->Rows();
        for (int r = 0; r < model.rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < model.columnCount(); ++c) {
                if (c) row += "|";
                row += model.index(r, c).data().toString().toStdString();
            }
            rows.push_back(row);
        }
        return rows;
    }
    static Rows CategoryRows(const CDialogSearch* window) { return window->CategoryList()->Names(); }
    // Makes the row current and the only one selected without a mouse event, so that nothing is
    // opened or revealed until the test calls the slot itself.
    static void Mark(CDialogSearch* window, int row) {
        CSearchResultsList* list = window->ResultList();
        list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    static void DoubleClick(CDialogSearch* window, int row) {
        CSearchResultsList* list = window->ResultList();
        // visualRect gives viewport coordinates, so the clicks go to the viewport and not to the
        // list widget.
        const QPoint point = list->visualRect(list->model()->index(row, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, point);
        QApplication::processEvents();
    }
    // Runs the action at the first turn of the events inside the next search.
    static void DuringSearch(std::function<void()> action) { QTimer::singleShot(0, std::move(action)); }

    void MapDrives() {
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("driveE"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("driveF"));
        // Gives "E=<folder>,F=<folder>". The tests set it before Start, so the mapping is in place
        // when the application comes up.
        const std::string spec =
            "E=" + m_dir.filePath("driveE").toStdString() + ",F=" + m_dir.filePath("driveF").toStdString();
        ::setenv("QV2_DRIVES", spec.c_str(), 1);
    }
    QString PutFile(const QString& relative) {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // canonicalFilePath is empty for a file that does not exist, so it is taken after open has
        // created it. It also resolves symbolic links in the temporary path; Opened does the same,
        // and the two can be compared as text.
        return QFileInfo(path).canonicalFilePath();
    }
    QString Opened(std::size_t i = 0) const {
        // An empty string stands for "nothing was opened", so a missing call fails the comparison
        // instead of reading past the end of the list.
        return i < m_desktop.Opened().size() ? QFileInfo(m_desktop.Opened()[i].toLocalFile()).canonicalFilePath()
                                             : QString();
    }
};

TEST_F(SearchWindow, OpensAtOnceWithItsPatternAsCaptionAndTheHits) {
    Start({CategoryCatalogue()});
    CDialogSearch* window = Search("cd", false);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "cd");
    EXPECT_EQ(window->PatternEdit()->text(), "cd");
    // Case-insensitive substring, last disc first.
    EXPECT_EQ(ResultRows(window), (Rows{"Abcde|3|home", "My CD|2|home"}));
    EXPECT_EQ(window->FoundLabel()->text(), "2");
    // 2 marks a window of discs, 1 a window of files.
    EXPECT_EQ(window->m_nResultKind, 2);
    EXPECT_FALSE(window->KindIcon()->pixmap().isNull());
    EXPECT_EQ(window->ProgressWindow(), nullptr);  // gone once the search has ended

    // A second window keeps its own request; OK only hides the first.
    CDialogSearch* files = Search(".mp3", true);
    ASSERT_NE(files, nullptr);
    // Discs run from last to first, but the files within a disc keep their own order: song.mp3
    // comes before song.mp3.bak. 1048576 bytes make 1.000 MB, and the 10 bytes of the backup round
    // to 0.000.
    EXPECT_EQ(ResultRows(files),
              (Rows{"other|2|1.000 MB|MP3", "song|1|3.000 MB|MP3", "song.mp3|1|0.000 MB|BAK"}));
    EXPECT_EQ(files->m_nResultKind, 1);
    // The button is found by its object name, "1".
    QTest::mouseClick(window->findChild<QPushButton*>("1"), Qt::LeftButton);
    EXPECT_TRUE(window->isHidden());
    // Hidden windows stay in the panel's list and keep their rows, so pointers from Search remain
    // usable after OK or Escape.
    EXPECT_EQ(Panel()->SearchWindows().size(), 2u);
    EXPECT_EQ(ResultRows(window).size(), 2u);
    QTest::keyClick(files, Qt::Key_Escape);
    EXPECT_TRUE(files->isHidden());
    EXPECT_EQ(m_messages.Texts(), Rows{});
}

TEST_F(SearchWindow, AnEditedPatternIsSearchedAndKept) {
    Start({CategoryCatalogue()});
    CDialogSearch* window = Search("o", true);
    ASSERT_NE(window, nullptr);
    // song.mp3, song.mp3.bak, other.mp3 and song.txt contain an o; README does not.
    ASSERT_EQ(ResultRows(window).size(), 4u);
    window->PatternEdit()->selectAll();
    QTest::keyClicks(window->PatternEdit(), "song.");
    // Checked before the click: typing alone already puts the new pattern into the request that
    // the panel keeps for this window.
    EXPECT_EQ(Panel()->LoadRequest(0), (Rows{"song.", "files", "all"}));
    QTest::mouseClick(window->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(window->windowTitle(), "song.");
    // 2048 / 1048576 is 0.00195, shown as 0.002.
    EXPECT_EQ(ResultRows(window), (Rows{"song|3|0.002 MB|TXT", "song|1|3.000 MB|MP3", "song.mp3|1|0.000 MB|BAK"}));
    EXPECT_EQ(window->FoundLabel()->text(), "3");

    // An empty pattern is refused and the rows stay.
    window->PatternEdit()->selectAll();
    QTest::keyClick(window->PatternEdit(), Qt::Key_Backspace);
    QTest::mouseClick(window->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(m_messages.Texts(), (Rows{"Please, enter the name to search for."}));
    EXPECT_EQ(ResultRows(window).size(), 3u);
    EXPECT_EQ(window->FoundLabel()->text(), "3");
}

TEST_F(SearchWindow, ByCategoryListsOnlyWhatCarriesEveryCategory) {
    Start({CategoryCatalogue()});
    // Has to be set before Search, since a new window takes over the document's selection as it
    // stands then.
    Doc()->m_selectedCategories = {"Music", "Live"};
    CDialogSearch* discs = Search("*", false, true);
    ASSERT_NE(discs, nullptr);
    // music+Live is not Music+Live.
    EXPECT_EQ(ResultRows(discs), (Rows{"Live at Home|1|home"}));
    // Shown in sorted order, not in the order of the selection, so row 0 is Live further down.
    EXPECT_EQ(CategoryRows(discs), (Rows{"Live", "Music"}));
    CDialogSearch* files = Search("*", true, true);
    ASSERT_NE(files, nullptr);
    // Only the file's own categories count: other.mp3 is found although its disc has music.
    // song.mp3.bak lacks Live.
    EXPECT_EQ(ResultRows(files), (Rows{"other|2|1.000 MB|MP3", "song|1|3.000 MB|MP3"}));

    // Without Live the next search needs only Music.
    files->CategoryList()->setCurrentItem(files->CategoryList()->topLevelItem(0));
    ASSERT_EQ(files->CategoryList()->SelectedNames(), Rows{"Live"});
    // The window must be active and the list focused, or the key would not reach the list's own
    // Delete.
    files->activateWindow();
    QApplication::setActiveWindow(files);
    files->CategoryList()->setFocus();
    QTest::keyClick(files->CategoryList(), Qt::Key_Delete);  // the menu's Delete, not the main window's
    EXPECT_EQ(Doc()->Discs().size(), 3u);
    EXPECT_EQ(CategoryRows(files), Rows{"Music"});
    // Two requests are kept per window, the pattern and then the categories: 0 and 1 belong to the
    // first window, 2 and 3 to this one.
    EXPECT_EQ(Panel()->LoadRequest(3), Rows{"Music"});
    EXPECT_EQ(Doc()->m_selectedCategories, (Rows{"Music", "Live"}));  // the panel's own choice stays
    QTest::mouseClick(files->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(ResultRows(files), (Rows{"other|2|1.000 MB|MP3", "song|1|3.000 MB|MP3", "song.mp3|1|0.000 MB|BAK"}));
    // The first window's list is its own.
    EXPECT_EQ(Panel()->LoadRequest(1), (Rows{"Music", "Live"}));
}

TEST_F(SearchWindow, DeletingACategoryThatIsNoLongerInTheRequestIsReported) {
    Start({CategoryCatalogue()});
    Doc()->m_selectedCategories = {"Music", "Live"};
    CDialogSearch* window = Search("*", false, true);
    ASSERT_NE(window, nullptr);
    // KeptRequest hands out a reference, so this changes the stored list while the window still
    // shows both rows.
    Panel()->KeptRequest(1) = {"Music"};  // the list changed behind the window's rows
    window->CategoryList()->selectAll();
    window->OnSearchDelete();
    // Music is found and removed; Live is missing from the request and causes the one message.
    // Both rows go all the same.
    EXPECT_EQ(m_messages.Texts(), (Rows{"CDialogSearch::OnSearchDelete() #Undefined Error"}));
    EXPECT_EQ(Panel()->LoadRequest(1), Rows{});
    EXPECT_EQ(CategoryRows(window), Rows{});
}

TEST_F(SearchWindow, CancelStopsAByCategoryFileSearchAtOnce) {
    Start({CategoryCatalogue()});
    Doc()->m_selectedCategories = {"Music"};
    bool progressShown = false;
    // Queued before Search, because Search returns only when the search is over. The window is
    // already in the panel's list when the action runs.
    DuringSearch([&] {
        const auto windows = Panel()->SearchWindows();
        CDialogSearchProgress* progress = windows.empty() ? nullptr : windows.back()->ProgressWindow();
        ASSERT_NE(progress, nullptr);
        progressShown = progress->isVisible();
        EXPECT_EQ(progress->windowTitle(), "Search Deamon");
        EXPECT_EQ(progress->DiscName()->text(), "Live at Home");
        QTest::mouseClick(progress->CancelButton(), Qt::LeftButton);
    });
    CDialogSearch* window = Search("*", true, true);
    ASSERT_NE(window, nullptr);
    // Also shows that the action ran: an assertion failing inside the lambda leaves only the
    // lambda, and the flag would still be false.
    EXPECT_TRUE(progressShown);
    // The lookup that was running when the user cancelled fails: nothing is listed.
    EXPECT_EQ(ResultRows(window), Rows{});
    EXPECT_EQ(window->FoundLabel()->text(), "0");
    EXPECT_EQ(window->ProgressWindow(), nullptr);

    // The next search runs in full again.
    QTest::mouseClick(window->SearchButton(), Qt::LeftButton);
    EXPECT_EQ(ResultRows(window), (Rows{"other|2|1.000 MB|MP3", "song|1|3.000 MB|MP3", "song.mp3|1|0.000 MB|BAK"}));
}

TEST_F(SearchWindow, ANewCatalogueDuringTheSearchEndsIt) {
    Start({CategoryCatalogue()});
    // Empties the document while the search is walking through its discs.
    DuringSearch([&] { Doc()->OnNewDocument(); });
    CDialogSearch* window = Search("o", true);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->Searching());
    // At most the hits found before the catalogue went; they still show their texts.
    EXPECT_LE(ResultRows(window).size(), 1u);
    EXPECT_TRUE(Doc()->Discs().empty());
}

TEST_F(SearchWindow, ADiscDeletedDuringTheSearchIsNotListed) {
    Start({CategoryCatalogue()});
    // DeleteSelectedDisc works on the tree's selection, so the disc is selected before the search
    // starts.
    ClickItem(TreeItem({"1 Live at Home"}));
    // The answer to the confirmation is queued up front; nobody could click it inside the search.
    m_messages.Answer({MsgAnswer::Yes});
    // The search visits disc 1 first; the user deletes it from the main window meanwhile.
    DuringSearch([&] { Tree()->DeleteSelectedDisc(); });
    CDialogSearch* window = Search("o", true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Doc()->Discs().size(), 2u);
    // A hit already taken from disc 1 must not remain, and the search has to go on with the discs
    // that are left.
    EXPECT_EQ(ResultRows(window), (Rows{"song|3|0.002 MB|TXT", "other|2|1.000 MB|MP3"}));
}

TEST_F(SearchWindow, ClosingTheWindowStopsItsSearch) {
    Start({CategoryCatalogue()});
    // Escape hides the window and ends the search, but does not destroy the window, so the pointer
    // checked below is still valid.
    DuringSearch([&] { QTest::keyClick(Panel()->SearchWindows().back(), Qt::Key_Escape); });
    CDialogSearch* window = Search("o", true);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isHidden());
    EXPECT_LE(ResultRows(window).size(), 1u);
    EXPECT_EQ(window->ProgressWindow(), nullptr);
}

TEST_F(SearchWindow, ASecondSearchClickDuringTheSearchChangesNothing) {
    Start({CategoryCatalogue()});
    CDialogSearch* inner = nullptr;
    DuringSearch([&] {
        inner = Panel()->SearchWindows().back();
        QTest::mouseClick(inner->SearchButton(), Qt::LeftButton);
        // The first search is still under way after the second click, which neither ended it nor
        // began another.
        EXPECT_TRUE(inner->Searching());
    });
    CDialogSearch* window = Search("o", true);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(inner, window);
    // A nested search that added its hits would have left more than 4 rows.
    EXPECT_EQ(ResultRows(window).size(), 4u);
    EXPECT_EQ(window->FoundLabel()->text(), "4");
}

TEST_F(SearchWindow, GoToADiscSelectsItAndMinimises) {
    Start({CategoryCatalogue()});
    CDialogSearch* window = Search("cd", false);
    ASSERT_NE(window, nullptr);
    // Row 0 is Abcde, since the last disc comes first.
    DoubleClick(window, 1);  // My CD
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "2");
    EXPECT_EQ(Tree()->currentItem(), TreeItem({"2 My CD"}));
    EXPECT_TRUE(window->isMinimized());
    // Desktops minimise a window together with the one it is transient for, which
    // would take the main window away with the result window.
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->transientParent(), nullptr);
    EXPECT_FALSE(Frame()->isMinimized());
}

TEST_F(SearchWindow, GoToAFileRevealsItAndCollapsesTheLastDisc) {
    Start({CategoryCatalogue()});
    CDialogSearch* window = Search("song", true);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(ResultRows(window), (Rows{"song|3|0.002 MB|TXT", "song|1|3.000 MB|MP3", "song.mp3|1|0.000 MB|BAK"}));
    Mark(window, 1);
    window->OnSearchGoto();
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "1");
    // The hit lies in e:\music\, so the folder below the disc becomes current, and the file list
    // shows that folder without README from the root.
    EXPECT_EQ(Tree()->currentItem(), TreeItem({"1 Live at Home", "music"}));
    EXPECT_EQ(FileRows(), (Rows{"song|3.000 MB|MP3", "song.mp3|0.000 MB|BAK"}));
    ASSERT_EQ(Files()->SelectedRows(), std::vector<int>{0});
    EXPECT_TRUE(window->isMinimized());
    EXPECT_TRUE(TreeItem({"1 Live at Home"})->isExpanded());

    // The first Go to minimised the window; it is shown again before the second one.
    window->showNormal();
    Mark(window, 0);
    window->OnSearchGoto();
    EXPECT_EQ(Tree()->currentItem(), TreeItem({"3 Abcde", "docs"}));
    EXPECT_EQ(window->m_strLastGotoNumber, "3");
    // Going to disc 3 folds up disc 1, the disc revealed before it, and leaves its number for the
    // next Go to.
    EXPECT_FALSE(TreeItem({"1 Live at Home"})->isExpanded());
}

TEST_F(SearchWindow, GoToADiscThatIsGoneOnlyMinimises) {
    Start({CategoryCatalogue()});
    CDialogSearch* window = Search("cd", false);
    ASSERT_NE(window, nullptr);
    Doc()->OnNewDocument();
    EXPECT_EQ(ResultRows(window).size(), 2u);  // the rows keep their discs
    DoubleClick(window, 0);
    // The hit still has its disc, but the emptied tree has no item to select for it.
    EXPECT_EQ(Tree()->currentItem(), nullptr);
    EXPECT_TRUE(window->isMinimized());
}

TEST_F(SearchWindow, OpenFindsTheFileOnAnyCdDrive) {
    MapDrives();
    // The record says e:\music\song.mp3, so neither the drive letter nor the case may decide the
    // lookup.
    const QString onF = PutFile("driveF/MUSIC/Song.mp3");  // in another drive, other case
    Start({CategoryCatalogue()});
    CDialogSearch* window = Search("song.mp3", true);
    ASSERT_NE(window, nullptr);
    DoubleClick(window, 0);
    EXPECT_EQ(Opened(), onF);
    EXPECT_EQ(m_messages.Texts(), Rows{});

    // The file is still found; now the desktop refuses to open it, which gives an error message
    // and not the prompt for a CD.
    m_desktop.Succeed(false);
    window->OnSearchOpen();
    EXPECT_EQ(m_messages.Texts(), Rows{"File Opening Failed"});
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Error);
}

TEST_F(SearchWindow, TwinFilesOpenAndRevealTheirOwnFolder) {
    MapDrives();
    PutFile("driveE/a/same.txt");
    const QString second = PutFile("driveE/b/same.txt");
    // The two records agree in disc, name and size, and only the folder tells them apart. A lookup
    // by name alone would end at the copy in a.
    Start({WriteCatalogue("twins.qvd", {MakeDisc("5", "Twins", {"\ta", "\tb"},
                                                 {{"e:\\a\\", "same.txt", "10"}, {"e:\\b\\", "same.txt", "10"}})})});
    CDialogSearch* window = Search("same", true);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(ResultRows(window), (Rows{"same|5|0.000 MB|TXT", "same|5|0.000 MB|TXT"}));
    Mark(window, 1);  // the record in b
    window->OnSearchOpen();
    EXPECT_EQ(Opened(), second);
    window->OnSearchGoto();
    EXPECT_EQ(Tree()->currentItem(), TreeItem({"5 Twins", "b"}));
}

TEST_F(SearchWindow, OpenAsksForTheCdUntilCancelled) {
    MapDrives();
    Start({CategoryCatalogue()});
    CDialogSearch* window = Search("other", true);
    ASSERT_NE(window, nullptr);
    Mark(window, 0);
    // Neither drive holds other.mp3. Ok makes the window look again and ask a second time, and
    // Cancel ends the loop, hence two equal prompts.
    m_messages.Answer({MsgAnswer::Ok, MsgAnswer::Cancel});
    window->OnSearchOpen();
    const std::string prompt = "Please, insert CD 2 and then press OK.";
    EXPECT_EQ(m_messages.Texts(), (Rows{prompt, prompt}));
    EXPECT_EQ(m_messages.Messages()[0].buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(m_desktop.Opened().empty());
}

TEST_F(SearchWindow, OpenATitledTrackOpensItsTrackFile) {
    MapDrives();
    // No file on the drive is called "03 Song.cda". The leading 03 of the title leads to
    // Track03.cda.
    const QString track = PutFile("driveE/Track03.cda");
    Start({WriteCatalogue("audio.qvd", {MakeDisc("4", "Album", {}, {{"e:\\", "03 Song.cda", "44"}})})});
    CDialogSearch* window = Search("song", true);
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(ResultRows(window), Rows{"03 Song|4|0.000 MB|CDA"});
    DoubleClick(window, 0);
    EXPECT_EQ(Opened(), track);
}

TEST_F(SearchWindow, ContextMenusFollowTheList) {
    Start({CategoryCatalogue()});
    Doc()->m_selectedCategories = {"Music"};
    CDialogSearch* window = Search("*", false, true);
    ASSERT_NE(window, nullptr);
    std::vector<std::pair<std::string, bool>> items;
    // The open menu holds up the emit below until it closes, so a timer queued beforehand reads
    // the entries and closes it. The timer fires after readMenu has returned and may therefore use
    // only items, which lives in the test.
    auto readMenu = [&] {
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) items.push_back({action->text().toStdString(), action->isEnabled()});
            menu->close();
        });
    };
    readMenu();
    emit window->ResultList()->customContextMenuRequested(QPoint(5, 5));
    // The window lists discs, and Open is for files, so it is greyed while Go to stays enabled.
    EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{{"Open", false}, {"Go to CD/File", true}}));
    items.clear();
    readMenu();
    emit window->CategoryList()->customContextMenuRequested(QPoint(5, 5));
    EXPECT_EQ(items, (std::vector<std::pair<std::string, bool>>{{"Delete", true}}));
}

}  // namespace
}  // namespace qv2::test
