// The commands panel in the started main window, through its real widgets.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>

#include <fstream>
#include <functional>

#include "collection/CommandsView.h"
#include "collection/CompletionComboBox.h"
#include "scan/DialogScan.h"
#include "scan/ScanThread.h"
#include "shell/CommandIds.h"
#include "tests/support/TempTree.h"
#include "tests/ui/UiFixture.h"
#include "widgets/IconButton.h"

namespace qv2::test {
namespace {

// Works the panel through simulated clicks and keys, addressing its widgets by number. Each test
// calls Start before it touches the panel. Tests that scan first build a directory in m_tree and
// name it as a drive through Drives, so that no real disc is needed.
class CommandsPanel : public UiTest {
protected:
    CCommandsView* Panel() const { return Frame()->CommandsPane(); }
    template <class T = QWidget>
    T* Control(int id) const {
        // The cast gives null for a widget of another class as well as for a missing one, so the
        // check below also catches an id that has changed its kind of widget.
        auto* widget = qobject_cast<T*>(Panel()->Control(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    QLineEdit* Edit(int id) const { return Control<QLineEdit>(id); }
    QString Static(int id) const { return Control<QLabel>(id)->text(); }
    void Click(int id) { QTest::mouseClick(Control(id), Qt::LeftButton); }
    void Type(int id, const QString& text) {
        Edit(id)->setFocus();
        // Moves the cursor to the end without selecting, so the keys are added to the text: typing
        // "3" into "2" gives "23". Retype replaces the text instead.
        Edit(id)->end(false);
        QTest::keyClicks(Edit(id), text);
    }
    void Retype(int id, const QString& text) {
        // With everything selected, the first key replaces the old text. An empty text has no key
        // to send, so Backspace deletes the selection instead.
        Edit(id)->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(Edit(id), Qt::Key_Backspace);
        } else {
            QTest::keyClicks(Edit(id), text);
        }
    }
    // Hands the command straight to the document instead of pressing the keys. What it does
    // depends on m_nEnterTarget, which the last edited field has set, so a test must edit the
    // field it means first.
    void CtrlEnter() {
        Doc()->OnCommand(qv2::cmd::kEnterKey);
        QApplication::processEvents();
    }
    // Objects released with deleteLater go away when their DeferredDelete event is delivered, and
    // processEvents alone does not deliver it outside a running event loop. Several rounds are
    // made because the end of one object may post the deletion of another. Checks for a vanished
    // window or scan thread must come after this call.
    void FlushDeletes() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
    // Null while no scan is running, which lets tests tell an ended scan from an open one.
    CDialogScan* ScanWindow() const {
        return Panel()->ScanThread() ? Panel()->ScanThread()->ScanDialog() : nullptr;
    }
    // The spec has the form "E=<directory>". The last argument of setenv replaces a value left by
    // an earlier test.
    void Drives(const std::string& spec) { ::setenv("QV2_DRIVES", spec.c_str(), 1); }

    TempTree m_tree;
};

TEST_F(CommandsPanel, ButtonsCarryTheirTooltips) {
    Start();
    const std::pair<int, const char*> tips[] = {
        {1002, "Scan a CD     Ctrl + Y"},
        {1003, "Search for Gaps ind the CD Index     Ctrl + G"},
        {1004, "CD Delete     Del"},
        {1005, "CDDB Query     Ctrl + D"},
        {1008, "Change Number     Ctrl + Enter"},
        {1010, "Show CD     Ctrl + Enter"},
        {1014, "Search for Discs     Ctr + Q"},
        {1015, "Search for Files     Ctrl + Enter"},
        {1018, "Lend Discs To Other Persons     Ctrl + Enter"},
        {1019, "Get CD Back     Ctrl + B"},
        {1020, "Show Available Discs     Ctrl + H"},
        {1021, "Show Non-Available Discs     Ctrl + X"},
        {1024, "Save Artist Info     Ctrl + Enter"},
    };
    for (const auto& [id, tip] : tips) EXPECT_EQ(Control(id)->toolTip().toStdString(), tip) << id;
    EXPECT_TRUE(Control(1024)->isHidden());
    // 1012 searches all discs and 1013 the selected categories, so a search covers everything
    // until the user switches.
    EXPECT_TRUE(Control<QRadioButton>(1012)->isChecked());
    EXPECT_EQ(Edit(1009)->text(), "1");
}

TEST_F(CommandsPanel, EmptyCatalogueIgnoresButtonsAndRefusesNumbers) {
    Start();
    // 1002 is left out on purpose: scanning works on an empty catalogue too and would open its
    // window.
    for (int id : {1003, 1004, 1008, 1010, 1014, 1015, 1018, 1019, 1020, 1021}) Click(id);
    CtrlEnter();
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(Static(1026), "0");
    Type(1006, "5");
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Load a Database first"}));
    EXPECT_EQ(Edit(1006)->text(), "");
}

TEST_F(CommandsPanel, ShowsTheCurrentDiscAndTheStatistics) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"2 Backup"}));
    EXPECT_EQ(Edit(1006)->text(), "2");
    EXPECT_EQ(Edit(1007)->text(), "Backup");
    EXPECT_EQ(Static(1028), "home");
    // 1026 shows how many discs there are, 1027 the number of the last one. With discs 1, 2 and 7
    // these are 3 and 7.
    EXPECT_EQ(Static(1026), "3");
    EXPECT_EQ(Static(1027), "7");
}

TEST_F(CommandsPanel, NumberFieldTakesDigitsOnly) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"2 Backup"}));
    // The field now holds "23", which is accepted and makes Ctrl+Enter change the label. The "x"
    // typed next gives "23x", and the refusal puts back the current disc's number "2", not the
    // "23" typed before.
    Type(1006, "3");
    EXPECT_EQ(Doc()->m_nEnterTarget, 1);
    EXPECT_EQ(Doc()->m_nDeleteTarget, 0);
    EXPECT_TRUE(m_messages.Texts().empty());
    Type(1006, "x");
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"The typed was not a Number"}));
    EXPECT_EQ(Edit(1006)->text(), "2");
    m_messages.Clear();

    Retype(1006, "");
    EXPECT_TRUE(m_messages.Texts().empty());  // empty counts as a number
    // The check while typing lets the empty field through, so the button has to refuse it before a
    // disc loses its number.
    Click(1008);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please, type a valid number."}));
}

TEST_F(CommandsPanel, ChangeNumberRenamesAndRenumbersTheSelectedDisc) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"2 Backup"}));
    // Typing changes the two fields alone; a single Ctrl+Enter then applies both number and name.
    // The disc is no longer found under "2" afterwards.
    Retype(1006, "5");
    Retype(1007, "Stuff");
    CtrlEnter();
    EXPECT_FALSE(Doc()->Discs().HasDisc("2"));
    ASSERT_TRUE(Doc()->Discs().HasDisc("5"));
    EXPECT_EQ(Doc()->Discs().FindDisc("5")->m_strName, "Stuff");
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(CommandsPanel, ATakenNumberRefusesTheWholeLabel) {
    // The name "Taken" would be acceptable by itself, but the number 5 belongs to another disc.
    // Nothing may be applied by halves: the fields, both discs, the tree and the modified flag
    // must all be as before.
    Start({WriteCatalogue("c.qvd", {MakeDisc("2", "Two", {}), MakeDisc("4", "Four", {}), MakeDisc("5", "Five", {})})});
    ClickItem(TreeItem({"4 Four"}));
    Retype(1006, "5");
    Retype(1007, "Taken");
    CtrlEnter();
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"A CD with this number exists already.Please, enter another number."}));
    EXPECT_EQ(Edit(1006)->text(), "4");
    EXPECT_EQ(Edit(1007)->text(), "Four");
    EXPECT_EQ(Doc()->Discs().FindDisc("4")->m_strName, "Four");
    EXPECT_EQ(Doc()->Discs().FindDisc("5")->m_strName, "Five");
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"2 Two", "4 Four", "5 Five"}));
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(CommandsPanel, LastEntryFollowsARenumber) {
    struct Case {
        std::vector<std::string> numbers;
        const char* selected;
        const char* renumbered;
        const char* lastEntry;
    } cases[] = {
        {{"3"}, "3 D3", "8", "8"},             // the only disc
        {{"1", "2"}, "2 D2", "9", "9"},        // the last disc
        {{"1", "2"}, "1 D1", "6", "6"},        // moves behind the last
    };
    // In the third case disc 1 is not the last one when selected, but as number 6 it moves behind
    // disc 2, so the last entry must be worked out after the move and not kept at 2.
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<CQVDisc>> discs;
        for (const auto& n : c.numbers) discs.push_back(MakeDisc(n, "D" + n, {}));
        Start({WriteCatalogue("last.qvd", discs)});
        ClickItem(TreeItem({c.selected}));
        Retype(1006, c.renumbered);
        CtrlEnter();
        EXPECT_EQ(Static(1027).toStdString(), c.lastEntry) << c.selected;
        EXPECT_EQ(Edit(1006)->text().toStdString(), c.renumbered) << c.selected;
        // Ends the running application before the next round starts one with its own catalogue.
        m_app.reset();
    }
}

TEST_F(CommandsPanel, AnEmptiedFindFieldIsCheckedWhenUsed) {
    Start({StandardCatalogue()});
    // Gives the field an accepted value first. After the empty field is refused on use, this "2"
    // is what comes back.
    Retype(1009, "2");
    Retype(1009, "");  // Backspace on the whole number, to type another
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(Edit(1009)->text(), "");
    Click(1010);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please enter a whole number from 1 to 2147483647."}));
    EXPECT_EQ(Edit(1009)->text(), "2");
    m_messages.Clear();
    // The refusal has just restored "2", so the field is emptied again to send Ctrl+Enter through
    // the same check as the button.
    Retype(1009, "");
    CtrlEnter();
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please enter a whole number from 1 to 2147483647."}));
    Retype(1009, "7");
    CtrlEnter();
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "7");
}

TEST_F(CommandsPanel, FindNumberShowsTheDiscOrComplains) {
    Start({WriteCatalogue("c.qvd", {MakeDisc("1", "One", {}), MakeDisc("07", "Leading", {}), MakeDisc("9", "Nine", {})})});
    Retype(1009, "9");
    EXPECT_EQ(Doc()->m_nEnterTarget, 3);
    CtrlEnter();
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "9");
    EXPECT_EQ(Tree()->SelectedItem()->text(0), "9 Nine");

    // Disc "07" is not found by 7: the typed number must equal the stored text, leading zero
    // included.
    Retype(1009, "7");
    Click(1010);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"There is no disc with this number, please enter a valid number."}));
    m_messages.Clear();

    // Typed key by key: the field goes back to the last accepted text.
    const std::pair<const char*, const char*> refused[] = {{"x", "7"}, {"0", "7"}, {"2147483648", "214748364"}};
    // The field holds "7" at first, so "x" and "0" fall back to it. With "2147483648" each of the
    // first nine digits is accepted, and the tenth passes the limit by one, which leaves
    // "214748364". Each case brings one message, three in all.
    for (const auto& [typed, kept] : refused) {
        // Cleared in each round so that the value 3 below has to come from the refused edit itself
        // and not from an earlier one.
        Doc()->m_nEnterTarget = 0;
        Retype(1009, typed);
        EXPECT_EQ(Edit(1009)->text(), kept) << typed;
        EXPECT_EQ(Doc()->m_nEnterTarget, 3) << typed;  // a refused edit routes Ctrl+Enter too
    }
    EXPECT_EQ(m_messages.Texts().size(), 3u);
    EXPECT_EQ(m_messages.Texts()[0], "Please enter a whole number from 1 to 2147483647.");
    Retype(1009, "2147483647");
    EXPECT_EQ(Panel()->m_nFindNumber, 2147483647);
}

TEST_F(CommandsPanel, ArtistAndQualityAreStoredWithEveryKeystroke) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"1 Music"}));
    // The notes are set to show that storing the artist leaves the disc's other fields alone. The
    // flag is cleared next, so that IsModified below answers for the typing.
    Doc()->Discs().FindDisc("1")->m_strNotes = "notes";
    Doc()->SetModifiedFlag(false);
    Type(1022, "Mi");
    // Points at the disc in the catalogue and is read again after further typing, so the edits
    // must change that disc in place.
    const CQVDisc* stored = Doc()->Discs().FindDisc("1");
    EXPECT_EQ(stored->m_strArtist, "Mi");
    EXPECT_EQ(stored->m_strNotes, "notes");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strArtist, "");  // until Save Artist Info
    Type(1023, "A");
    EXPECT_EQ(stored->m_strQuality, "A");
    EXPECT_EQ(Doc()->m_nEnterTarget, 6);
    // m_pCurrentDisc is a separate copy that falls behind the catalogue while typing. Ctrl+Enter
    // with target 6 brings artist and quality over to it.
    CtrlEnter();
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strArtist, "Mi");
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strQuality, "A");
}

TEST_F(CommandsPanel, SearchesCheckTheirInputAndRememberTheText) {
    Start({StandardCatalogue()});
    auto* box = Panel()->SearchBox();
    // The box is still empty. The two buttons complain in different words, and neither leaves a
    // request behind: the count further down starts with "Song".
    Click(1014);
    Click(1015);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please, enter a name to search for.",
                                                            "Please, enter a file name to search for."}));
    m_messages.Clear();

    box->setEditText("Song");
    Click(1015);
    EXPECT_EQ(Panel()->SearchRequest(), (std::vector<std::string>{"Song", "files", "all"}));
    box->setEditText("Music");
    Click(1014);
    EXPECT_EQ(Panel()->SearchRequest(), (std::vector<std::string>{"Music", "names", "all"}));
    ASSERT_EQ(Panel()->RequestCount(), 2u);
    EXPECT_EQ(Panel()->LoadRequest(0)[0], "Song");  // each window keeps its own request
    EXPECT_EQ(Panel()->LoadRequest(1)[0], "Music");

    box->setEditText("*");
    Click(1014);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"Please, use this search pattern only with categories.\nWildcarts are not "
                                        "implemented in this freeware version."}));
    m_messages.Clear();
    // Switches to the category search, where "*" is allowed but a category has to be selected.
    QTest::mouseClick(Control(1013), Qt::LeftButton);
    Click(1014);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please, select categories."}));
    m_messages.Clear();
    Doc()->m_selectedCategories = {"Rock"};
    Click(1014);
    EXPECT_EQ(Panel()->SearchRequest(), (std::vector<std::string>{"*", "names", "byCat"}));
    // The two refused searches for "*" added nothing. The accepted one added two entries to Song
    // and Music: the request at index 2 and its category list at index 3.
    ASSERT_EQ(Panel()->RequestCount(), 4u);
    // Emptying the selection before reading shows that the stored request has its own copy of the
    // category names.
    Doc()->m_selectedCategories.clear();
    EXPECT_EQ(Panel()->LoadRequest(3), (std::vector<std::string>{"Rock"}));
    // Refused searches remember their text too, once.
    EXPECT_EQ(Doc()->Discs().m_pSettings.SearchTexts(), (std::vector<std::string>{"Song", "Music", "*"}));

    // Without the settings there is no list to remember the text in. That is reported, but the
    // search still goes ahead.
    Doc()->Discs().m_pSettings.clear();
    QTest::mouseClick(Control(1012), Qt::LeftButton);
    box->setEditText("Again");
    Click(1015);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"OnButtonNameSearch() #Map Lookup"}));
    EXPECT_EQ(Panel()->SearchRequest(), (std::vector<std::string>{"Again", "files", "all"}));
}

TEST_F(CommandsPanel, CompletionOffersRememberedTextsAndStopsAfterBackspace) {
    Start({StandardCatalogue()});
    Doc()->Discs().m_pSettings.SetList("SearchCombo", {"abc", "ab", "xab", "Ab"});
    auto* box = Panel()->SearchBox();
    box->lineEdit()->setFocus();
    QTest::keyClicks(box->lineEdit(), "ab");
    // The typed text comes first, followed by the matches in sorted order. "ab" is a remembered
    // text as well and so appears twice; "xab" and "Ab" do not begin with "ab".
    EXPECT_EQ(box->Entries(), (QStringList{"ab", "ab", "abc"}));
    EXPECT_EQ(box->currentText(), "ab");
    EXPECT_EQ(box->lineEdit()->cursorPosition(), 2);
    EXPECT_TRUE(box->IsDropDownOpen());
    EXPECT_EQ(Doc()->m_nEnterTarget, 4);
    // Deleting must not bring a completion back. The flag goes off, the text stays "a", and the
    // list keeps the entries of the previous key.
    QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
    EXPECT_FALSE(box->CompletionFlag());
    EXPECT_EQ(box->currentText(), "a");
    EXPECT_EQ(box->Entries(), (QStringList{"ab", "ab", "abc"}));
    box->CloseDropDown();

    // Ctrl+Enter after typing in the box is a file search.
    CtrlEnter();
    EXPECT_EQ(Panel()->SearchRequest(), (std::vector<std::string>{"a", "files", "all"}));

    // With the remembered names gone, the lending box reports the failed lookup and offers nothing
    // but the typed text.
    Doc()->Discs().m_pSettings.clear();
    Panel()->LendBox()->lineEdit()->setFocus();
    QTest::keyClicks(Panel()->LendBox()->lineEdit(), "J");
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"An Error Occured, contact Vaultaro Full-Bugged Programmers."}));
    EXPECT_EQ(Panel()->LendBox()->Entries(), (QStringList{"J"}));
    EXPECT_EQ(Doc()->m_nEnterTarget, 5);
    Panel()->LendBox()->CloseDropDown();
}

TEST_F(CommandsPanel, ScanSavesTheNewDiscIntoTheCatalogueAndThePanes) {
    m_tree.File("cd/Pictures/p.jpg", 1048576);
    m_tree.File("cd/readme.txt", 5);
    Drives("E=" + m_tree.Path("cd"));
    Start({StandardCatalogue()});
    Click(1002);
    CDialogScan* window = ScanWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    Click(1002);  // a second scan shows the same window
    EXPECT_EQ(ScanWindow(), window);

    QTest::mouseClick(window->StartButton(), Qt::LeftButton);
    // The new number follows the last disc: after 1, 2 and 7 it is 8, although 3 to 6 are free.
    EXPECT_EQ(window->Tree()->topLevelItem(0)->text(0), "8 Untitled");
    QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
    FlushDeletes();
    EXPECT_EQ(Panel()->ScanThread(), nullptr);

    const CDiscList& discs = Doc()->Discs();
    // Must hold before discs[3] is read below.
    ASSERT_EQ(discs.size(), 4u);
    const CQVDisc& disc = discs[3];
    EXPECT_EQ(disc.m_strNumber, "8");
    EXPECT_EQ(disc.m_strName, "Untitled");
    // The tree text holds the label and the folders, each level indented by a tab. readme.txt lies
    // in the root and is counted as a file, but has no line here.
    EXPECT_EQ(disc.m_strTree, "8 Untitled\r\n\tPictures\r\n");
    EXPECT_EQ(disc.FileCount(), 2u);
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "8");
    EXPECT_TRUE(Doc()->IsModified());
    ASSERT_NE(Tree()->SelectedItem(), nullptr);
    EXPECT_EQ(Tree()->SelectedItem()->text(0), "8 Untitled");
    EXPECT_EQ(Edit(1006)->text(), "8");
    EXPECT_EQ(Static(1026), "4");
    EXPECT_EQ(Static(1027), "8");
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(CommandsPanel, ScanOfAnEmptyCatalogueIsDiscOneAndANumberTakenMeanwhileMovesOn) {
    m_tree.File("cd/a.txt", 1);
    Drives("E=" + m_tree.Path("cd"));
    Start();
    Click(1002);
    ASSERT_NE(ScanWindow(), nullptr);
    QTest::mouseClick(ScanWindow()->StartButton(), Qt::LeftButton);
    EXPECT_EQ(ScanWindow()->Tree()->topLevelItem(0)->text(0), "1 Untitled");
    // Another disc 1 arrives before the save: the new disc takes the next free number.
    Doc()->Discs().Append(MakeDisc("1", "Other", {}));
    QTest::mouseClick(ScanWindow()->SaveButton(), Qt::LeftButton);
    FlushDeletes();
    ASSERT_EQ(Doc()->Discs().size(), 2u);
    EXPECT_EQ(Doc()->Discs()[1].m_strNumber, "2");
    // The label in the tree text must follow the new number; otherwise it would still say "1
    // Untitled" while the disc is number 2.
    EXPECT_EQ(Doc()->Discs()[1].m_strTree, "2 Untitled\r\n");
}

TEST_F(CommandsPanel, NewCatalogueDuringAWalkKeepsTheScanForTheNewCatalogue) {
    for (int i = 0; i < 50; ++i) m_tree.File("cd/f" + std::to_string(i), 1);
    Drives("E=" + m_tree.Path("cd"));
    Start({StandardCatalogue()});
    Click(1002);
    // A QPointer turns null when the window is deleted, so the test can ask later whether it still
    // exists. A plain pointer would be left dangling.
    QPointer<CDialogScan> window = ScanWindow();
    ASSERT_NE(window, nullptr);
    // The zero timer waits until events are next processed, so the catalogue is replaced after the
    // click has begun, not before it.
    QTimer::singleShot(0, window, [this] { Doc()->OnNewDocument(); });
    QTest::mouseClick(window->StartButton(), Qt::LeftButton);
    FlushDeletes();
    // The walk went on to its end and nothing reached the new catalogue by itself.
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Walk().FileCount(), 50);
    EXPECT_TRUE(Doc()->Discs().empty());
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);

    // Save puts the disc, numbered when the scan started, into the new catalogue.
    QTest::mouseClick(window->SaveButton(), Qt::LeftButton);
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Panel()->ScanThread(), nullptr);
    ASSERT_EQ(Doc()->Discs().size(), 1u);
    // The number 8 was chosen from the old catalogue with last disc 7. It is free in the new one
    // and is kept, although a scan started now would get 1.
    EXPECT_EQ(Doc()->Discs()[0].m_strNumber, "8");
    EXPECT_EQ(Doc()->Discs()[0].FileCount(), 50u);
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "8");
    ASSERT_NE(Tree()->SelectedItem(), nullptr);
    EXPECT_EQ(Tree()->SelectedItem()->text(0), "8 Untitled");
    EXPECT_EQ(Static(1026), "1");
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(CommandsPanel, ClosingTheScanWindowAddsNothingAndEndsTheScan) {
    m_tree.File("cd/a.txt", 1);
    Drives("E=" + m_tree.Path("cd"));
    Start({StandardCatalogue()});
    Click(1002);
    QPointer<CDialogScan> window = ScanWindow();
    QTest::mouseClick(window->StartButton(), Qt::LeftButton);
    // The scan has its result by now, but closing without Save throws it away, so the catalogue
    // keeps its three discs.
    window->close();
    FlushDeletes();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Panel()->ScanThread(), nullptr);
    EXPECT_EQ(Doc()->Discs().size(), 3u);
    // A new scan can start afterwards.
    Click(1002);
    EXPECT_NE(ScanWindow(), nullptr);
}

TEST_F(CommandsPanel, DeleteAsksAndRemovesTheSelectedDisc) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"7 Photos"}));
    // The answer is set before the click, because the question comes up while the click is being
    // handled.
    m_messages.Answer({MsgAnswer::Yes});
    Click(1004);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Do you really want to delete CD 7 ?"}));
    EXPECT_FALSE(Doc()->Discs().HasDisc("7"));
}

}  // namespace
}  // namespace qv2::test
