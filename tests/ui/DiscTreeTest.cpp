// The disc tree: items from tree texts, selection, label editing, renumbering, deleting,
// and the routing of Delete and Ctrl+Enter.
#include <QGuiApplication>
#include <QMenu>
#include <QStyleHints>

#include "collection/CommandsView.h"
#include "shell/CommandIds.h"
#include "tests/ui/UiFixture.h"

namespace qv2::test {
namespace {

using DiscTree = UiTest;

// Keeps the list's order, so a comparison checks both which discs are left and how they are
// sorted.
std::vector<std::string> Numbers(const CDiscList& discs) {
    std::vector<std::string> numbers;
    for (const auto& d : discs) numbers.push_back(d->m_strNumber);
    return numbers;
}


TEST_F(DiscTree, TreeTextLinesBecomeItems) {
    Start();
    // Second line two levels deeper still hangs under the root; text after the last
    // line end is no line; empty lines are skipped.
    QTreeWidgetItem* root = Tree()->InsertDiscTree("9 Odd\r\n\t\tdeep\r\n\r\n\tnext\r\n\t\tinner\r\n\tlast\r\ntrailing");
    ASSERT_NE(root, nullptr);
    // "deep" has two tabs but stands one level below the root, and "next" with one tab becomes its
    // sibling, not its parent.
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"9 Odd", "\tdeep", "\tnext", "\t\tinner", "\tlast"}));
    // A tree text that starts indented counts depths from its first line.
    Tree()->InsertDiscTree("\t8 Shifted\r\n\t\tsub\r\n");
    // The first line has one tab, which counts as depth 0, so the two tabs of "sub" give 2 - 1 = 1
    // level.
    EXPECT_EQ(TreeLines().back(), "\tsub");
    EXPECT_EQ(CLeftView::ItemPath(TreeItem({"9 Odd", "next", "inner"})), "9 Odd\\next\\inner");
}

// A disc's folder items are built when it is opened, and then stand as they would
// have stood if built at once, whatever the shape of the tree text.
TEST_F(DiscTree, FolderItemsAreBuiltWhenADiscIsOpened) {
    struct Case {
        const char* tree;
        bool waits;  // built when opened, not at the start
    };
    const Case cases[] = {
        {"2 Music\r\n\trock\r\n\t\tlive\r\n\tjazz\r\n", true},
        {"2 Odd\r\n\t\tdeep\r\n\r\n\tnext\r\n\t\tinner\r\n\tlast\r\ntrailing", true},
        {"\t2 Shifted\r\n\t\tsub\r\n", true},
        {"2 Beside\r\n\ta\r\nb\r\n\tc\r\n", false},  // "b" stands beside the disc
        {"2 Bare\r\n", false},
    };
    // Each tree text is loaded twice: given straight to the tree widget, which yields the expected
    // lines, then from a catalogue file. Disc 1 comes first in both runs, so the disc under test
    // is top-level item 1 and the two results can be compared line by line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tree);
        Start();
        Tree()->InsertDiscTree("1 First\r\n");
        Tree()->InsertDiscTree(c.tree);
        const std::vector<std::string> built = TreeLines();
        m_app.reset();

        // MakeDisc writes a regular tree text of its own, so the text is replaced to get the odd
        // shape into the file.
        auto disc = MakeDisc("2", "Any", {}, {{"e:\\", "a.txt", "1"}});
        disc->m_strTree = c.tree;
        Start({WriteCatalogue("lazy.qvd", {MakeDisc("1", "First", {}, {{"e:\\", "b.txt", "1"}}), disc})});
        QTreeWidgetItem* root = Tree()->topLevelItem(1);
        ASSERT_NE(root, nullptr);
        // An item without children normally shows no expand arrow. ShowIndicator forces one, so
        // the user can open a disc whose folders are not built yet; a disc that does not wait must
        // not have it.
        EXPECT_EQ(root->childIndicatorPolicy() == QTreeWidgetItem::ShowIndicator, c.waits);
        if (c.waits) {
            EXPECT_EQ(root->childCount(), 0);
            // The user opens it with the arrow key, before selecting it: its folders are there.
            Tree()->setCurrentItem(root, 0, QItemSelectionModel::NoUpdate);
            // NoUpdate makes the item current without selecting it, and being current alone must
            // not build the folders.
            EXPECT_EQ(root->childCount(), 0);
            PressKey(Tree(), Qt::Key_Right);
            EXPECT_TRUE(root->isExpanded());
            EXPECT_GT(root->childCount(), 0);
        }
        // For the waiting discs this compares what opening built, for the others what stood there
        // from the start.
        EXPECT_EQ(TreeLines(), built);
        m_app.reset();
    }
}

// Hand-made and foreign files may hold a tree text without any line end.
TEST_F(DiscTree, TreeTextWithoutLineEndIsTheDiscsLabel) {
    // Unlike "trailing" in the first test, text without a line end is kept here, because it is the
    // whole tree text and not a rest after the last line.
    auto flat = MakeDisc("3", "Flat", {}, {{"e:\\", "flat.txt", "1"}});
    flat->m_strTree = "3 Flat";
    Start({WriteCatalogue("flat.qvd", {MakeDisc("1", "A", {}, {{"e:\\", "a.txt", "1"}}), flat})});
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"1 A", "3 Flat"}));
    ClickItem(TreeItem({"3 Flat"}));
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "3");
    // Rows read name, size in MB and extension: 1 byte / 1048576 rounds to 0.000.
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"flat|0.000 MB|TXT"}));

    // Deleting must also find the disc from a label that had no line end.
    m_messages.Answer({MsgAnswer::Yes});
    Tree()->DeleteSelectedDisc();
    EXPECT_EQ(Numbers(Doc()->Discs()), (std::vector<std::string>{"1"}));
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"1 A"}));
}

// An unknown number gives the first disc and not null, so a non-null result does not prove that
// the number exists. Null comes back here only once New has emptied the tree.
TEST_F(DiscTree, FindDiscItemFallsBackToTheFirst) {
    Start({StandardCatalogue()});
    EXPECT_EQ(Tree()->FindDiscItem("7"), TreeItem({"7 Photos"}));
    EXPECT_EQ(Tree()->FindDiscItem("12"), TreeItem({"1 Music"}));
    Frame()->MenuAction(cmd::kFileNew)->trigger();
    EXPECT_EQ(Tree()->FindDiscItem("1"), nullptr);
}

// A folder lists only the files directly in it: Concert belongs to "live" and is missing from the
// rows of its parent "rock". Selecting a folder of another disc also makes that disc current.
TEST_F(DiscTree, SelectingItemsShowsTheirFolders) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"1 Music", "rock"}));
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"Song|1.000 MB|MP3", "Other|0.500 MB|OGG"}));
    ClickItem(TreeItem({"1 Music", "rock", "live"}));
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"Concert|2.000 MB|MP3"}));
    ClickItem(TreeItem({"2 Backup", "docs"}));
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "2");
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"letter|0.002 MB|DOC"}));
    // A selected folder arms Delete for the disc as well; DeleteSelectedDisc itself then turns
    // folders away.
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kDisc);
    ClickItem(TreeItem({"7 Photos"}));
    EXPECT_TRUE(FileRows().empty());
}

TEST_F(DiscTree, SameFileNameInTwoFoldersShowsOnlyTheSelectedFolder) {
    Start({WriteCatalogue("two.qvd", {MakeDisc("3", "Two", {"\ta", "\tb"},
                                               {{"e:\\a\\", "x.txt", "1"}, {"e:\\b\\", "x.txt", "2097152"}})})});
    ClickItem(TreeItem({"3 Two", "a"}));
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"x|0.000 MB|TXT"}));
    ClickItem(TreeItem({"3 Two", "b"}));
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"x|2.000 MB|TXT"}));
}

// The label "2 extra" begins with the number of another disc, and that disc becomes current
// although the item hangs under disc 1.
TEST_F(DiscTree, FolderNamedLikeADiscNumberSelectsThatDisc) {
    Start({WriteCatalogue("clash.qvd", {MakeDisc("1", "One", {"\t2 extra"}, {{"e:\\2 extra\\", "f.txt", "1"}}),
                                        MakeDisc("2", "Two", {}, {{"e:\\", "root.txt", "1"}})})});
    ClickItem(TreeItem({"1 One", "2 extra"}));
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "2");
}

// ItemPath puts a backslash between labels but adds none after a label that ends in one: "5 Data\"
// and "sub" give "5 Data\sub". The click then shows that the folder's file is still found.
TEST_F(DiscTree, DiscNameWithTrailingBackslashGivesSingleBackslashes) {
    Start({WriteCatalogue("slash.qvd", {MakeDisc("5", "Data\\", {"\tsub"}, {{"e:\\sub\\", "in.txt", "1"}})})});
    QTreeWidgetItem* sub = TreeItem({"5 Data\\", "sub"});
    EXPECT_EQ(CLeftView::ItemPath(sub), "5 Data\\sub");
    ClickItem(sub);
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"in|0.000 MB|TXT"}));
}

// The catalogue holds é as the single Windows-1252 byte E9. TreeLines returns screen text in
// UTF-8, where it is C3 A9, while ItemPath goes back to the catalogue's byte, so the two checks
// expect different strings for the same item.
TEST_F(DiscTree, LabelsShowCatalogueBytesThroughTheCodec) {
    Start({WriteCatalogue("latin.qvd", {MakeDisc("1", "Caf\xe9", {"\tM\xfcsik"})})});
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"1 Caf\xc3\xa9", "\tM\xc3\xbcsik"}));
    EXPECT_EQ(CLeftView::ItemPath(TreeItem({"1 Caf\xc3\xa9", "M\xc3\xbcsik"})), "1 Caf\xe9\\M\xfcsik");
}

using LabelEdit = UiTest;

// The folder is named "Old" like the disc, so a rename that replaced the name throughout the tree
// text would be caught. The cases cover a label typed with and without its number, an empty one, a
// cancelled edit and an unchanged name; the last three must leave the document unmodified.
TEST_F(LabelEdit, RenamesTheDiscInPlace) {
    const QString path = WriteCatalogue("old.qvd", {MakeDisc("5", "Old", {"\tOld"})});
    struct Case {
        const char* typed;
        bool cancel;
        const char* name;
        bool modified;
    };
    for (const Case& c : {Case{"5 New", false, "New", true}, Case{"New", false, "New", true},
                          Case{"", false, "Old", false}, Case{"Other", true, "Old", false},
                          Case{"Old", false, "Old", false}}) {
        SCOPED_TRACE(c.typed);
        Start({path});
        EditLabel(TreeItem({"5 Old"}), c.typed, c.cancel);
        const CQVDisc& disc = Doc()->Discs()[0];
        EXPECT_EQ(disc.m_strName, c.name);
        // Only the first line of the tree text follows the name; the number and the folder lines
        // stay.
        EXPECT_EQ(disc.m_strTree, "5 " + std::string(c.name) + "\r\n\tOld\r\n");
        // The current disc is checked apart from the list, since a rename has to reach both.
        EXPECT_EQ(Doc()->m_pCurrentDisc.m_strName, c.name);
        EXPECT_EQ(TreeLines(), (std::vector<std::string>{"5 " + std::string(c.name), "\tOld"}));
        EXPECT_EQ(Doc()->IsModified(), c.modified);
        Doc()->SetModifiedFlag(false);
    }
}

TEST_F(LabelEdit, UnchangedTextKeepsItsBytes) {
    // A UTF-8 name would become Windows-1252 if the screen text went back through the codec.
    Start({WriteCatalogue("utf8.qvd", {MakeDisc("6", "Caf\xc3\xa9", {})})});
    // The label counts as unchanged whether its number is typed or left out. On screen é looks the
    // same for the bytes C3 A9 and E9, so the text alone does not tell which of them the catalogue
    // holds.
    for (const char* typed : {"6 Caf\xc3\xa9", "Caf\xc3\xa9"}) {
        EditLabel(TreeItem({"6 Caf\xc3\xa9"}), QString::fromUtf8(typed));
        EXPECT_EQ(Doc()->Discs()[0].m_strName, "Caf\xc3\xa9");
        EXPECT_FALSE(Doc()->IsModified());
    }
    EditLabel(TreeItem({"6 Caf\xc3\xa9"}), QString::fromUtf8("Th\xc3\xa9"));
    EXPECT_EQ(Doc()->Discs()[0].m_strName, "Th\xe9");  // new text: Windows-1252 where it fits
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(LabelEdit, FolderLabelsAreNotEditable) {
    Start({StandardCatalogue()});
    QTreeWidgetItem* folder = TreeItem({"1 Music", "rock"});
    ClickItem(folder);
    // Calling editItem directly passes by the click and key handling, so this shows that the
    // folder item itself refuses an editor.
    Tree()->editItem(folder);
    EXPECT_EQ(OpenEditor(Tree()), nullptr);
}

TEST_F(LabelEdit, OnlyASecondClickOfTheUsersOwnStartsTheEditor) {
    Start({StandardCatalogue()});
    QGuiApplication::styleHints()->setMouseDoubleClickInterval(50);
    // Qt delays the editor of a clicked, already selected item by the double-click interval, as a
    // second click might still follow. A check made too early would pass even if an editor were on
    // its way. With the interval cut to 50 ms each wait takes 50 + 150 = 200 ms.
    const auto waitPastDoubleClick = [] { QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 150); };
    QTreeWidgetItem* disc = TreeItem({"1 Music"});
    ASSERT_TRUE(disc->isSelected());  // selected by the program on opening
    // The disc is selected already, but not by the user, so this click counts as the first one and
    // must not open the editor.
    ClickItem(disc);
    waitPastDoubleClick();
    EXPECT_EQ(OpenEditor(Tree()), nullptr);
    // Comes after the wait, so it is a second single click and no double click.
    ClickItem(disc);
    waitPastDoubleClick();
    QLineEdit* editor = OpenEditor(Tree());
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->hasFrame());
    // The whole label is selected with its number, so typing replaces all of it.
    EXPECT_EQ(editor->selectedText(), "1 Music");
    // A framed editor lower than its size hint would cut off the text.
    EXPECT_GE(editor->height(), editor->sizeHint().height());
    QTest::keyClick(editor, Qt::Key_Escape);
    // Moving away and back with the keyboard does not make the next click an edit.
    Tree()->setFocus();
    PressKey(Tree(), Qt::Key_Down);
    PressKey(Tree(), Qt::Key_Up);
    ASSERT_TRUE(disc->isSelected());
    ClickItem(disc);
    waitPastDoubleClick();
    EXPECT_EQ(OpenEditor(Tree()), nullptr);
    EXPECT_FALSE(Doc()->IsModified());
}

// Sends real keys from F2 to Return, so the key's routing, the editor and the applying of the
// label are tested together, which calling ApplyDiscLabel would not do.
TEST_F(LabelEdit, F2RenamesTheSelectedDiscFromTheTree) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"2 Backup"}));
    Tree()->setFocus();
    PressKey(Tree(), Qt::Key_F2);
    QLineEdit* editor = OpenEditor(Tree());
    ASSERT_NE(editor, nullptr);
    QTest::keyClicks(editor, "2 Archive");  // replaces the selected label
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Doc()->Discs().FindDisc("2")->m_strName, "Archive");
    EXPECT_NE(TreeItem({"2 Archive"}), nullptr);
    // On a folder F2 opens no tree editor: it stays the file list's rename.
    ClickItem(TreeItem({"1 Music", "rock"}));
    Tree()->setFocus();
    PressKey(Tree(), Qt::Key_F2);
    EXPECT_EQ(OpenEditor(Tree()), nullptr);
}

// The first argument is the number, the second the name. The box has only an Ok button, so no
// answer is scripted: any question here would fail the test.
TEST_F(LabelEdit, ApplyOnAFolderAsksForTheDiscIcon) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"1 Music", "jazz"}));
    Tree()->ApplyDiscLabel("", "New");
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please, click on the CD icon."}));
    EXPECT_EQ(Doc()->Discs()[0].m_strName, "Music");
}

// The new number moves the disc to its sorted place: 1, 2, 7 becomes 2, 5, 7. List and tree must
// change in the same order, and each disc must keep its own folder items, so "a1" moves along
// while "b1" and "b2" stay under 2.
TEST_F(LabelEdit, RenumberMovesTheDiscAndItsItems) {
    Start({WriteCatalogue("127.qvd", {MakeDisc("1", "A", {"\ta1"}), MakeDisc("2", "B", {"\tb1", "\t\tb2"}),
                                      MakeDisc("7", "C", {"\tc1"})})});
    ClickItem(TreeItem({"1 A"}));
    Tree()->ApplyDiscLabel("5", "");
    EXPECT_EQ(Numbers(Doc()->Discs()), (std::vector<std::string>{"2", "5", "7"}));
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"2 B", "\tb1", "\t\tb2", "5 A", "\ta1", "7 C", "\tc1"}));
    // The selection follows the moved disc instead of staying at its old place.
    EXPECT_EQ(Tree()->SelectedItem(), TreeItem({"5 A"}));
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "5");
    EXPECT_EQ(Doc()->Discs()[1].m_strTree, "5 A\r\n\ta1\r\n");
    // A number change alone still has to reach the file.
    EXPECT_TRUE(Doc()->IsModified());

    // 2 is taken: the user hears so, and no part of the label is applied.
    ClickItem(TreeItem({"7 C"}));
    Doc()->SetModifiedFlag(false);
    Tree()->ApplyDiscLabel("2", "Renamed");
    EXPECT_EQ(Numbers(Doc()->Discs()), (std::vector<std::string>{"2", "5", "7"}));
    // The number is checked before anything is changed; otherwise "Renamed" would be applied here
    // although the number was refused.
    EXPECT_EQ(Doc()->Discs()[2].m_strName, "C");
    // Index 5, since "2 B" with two folders and "5 A" with one take up indexes 0 to 4.
    EXPECT_EQ(TreeLines().at(5), "7 C");
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"A CD with this number exists already.Please, enter another number."}));
    EXPECT_FALSE(Doc()->IsModified());
}

// The disc is first both before and after the change, so its place in the list stays the same
// while its label changes. The folders "f" and "g" must stay under disc 5 and not end up under the
// renumbered one.
TEST_F(LabelEdit, RenumberToTheFrontKeepsTheOthersFolders) {
    Start({WriteCatalogue("25.qvd", {MakeDisc("2", "Two", {}), MakeDisc("5", "Five", {"\tf", "\t\tg"})})});
    ClickItem(TreeItem({"2 Two"}));
    Tree()->ApplyDiscLabel("1", "");
    EXPECT_EQ(Numbers(Doc()->Discs()), (std::vector<std::string>{"1", "5"}));
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"1 Two", "5 Five", "\tf", "\t\tg"}));
    EXPECT_EQ(Tree()->SelectedItem(), TreeItem({"1 Two"}));
}

// No other disc is there to place this one beside, and number and name change in one call. Label,
// tree text and current disc must all show the longer number 10.
TEST_F(LabelEdit, RenumberTheOnlyDisc) {
    Start({WriteCatalogue("one.qvd", {MakeDisc("3", "Solo", {"\tx"})})});
    ClickItem(TreeItem({"3 Solo"}));
    Tree()->ApplyDiscLabel("10", "Duo");
    EXPECT_EQ(Doc()->Discs()[0].m_strNumber, "10");
    EXPECT_EQ(Doc()->Discs()[0].m_strTree, "10 Duo\r\n\tx\r\n");
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"10 Duo", "\tx"}));
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "10");
    EXPECT_TRUE(Doc()->IsModified());
}

class DeleteDisc : public UiTest {};

TEST_F(DeleteDisc, AsksAndDeletesOnYesOnly) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"2 Backup"}));
    // The box is answered while DeleteSelectedDisc runs, so the answer has to be queued before the
    // call.
    m_messages.Answer({MsgAnswer::No});
    Tree()->DeleteSelectedDisc();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0], "Do you really want to delete CD 2 ?");
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Question);
    EXPECT_EQ(m_messages.Messages()[0].buttons, MsgButtons::YesNo);
    // After No the disc is still there and the document unmodified, so the same selection can be
    // deleted below without another click.
    EXPECT_EQ(Doc()->Discs().size(), 3u);
    EXPECT_FALSE(Doc()->IsModified());

    m_messages.Answer({MsgAnswer::Yes});
    Tree()->DeleteSelectedDisc();
    EXPECT_EQ(Numbers(Doc()->Discs()), (std::vector<std::string>{"1", "7"}));
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"1 Music", "\trock", "\t\tlive", "\tjazz", "7 Photos"}));
    EXPECT_TRUE(Doc()->IsModified());
    // Another disc is selected and current.
    ASSERT_NE(Tree()->SelectedItem(), nullptr);
    // Takes the first character of the label as the number, which works because the discs left, 1
    // and 7, have one digit.
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, CLeftView::LabelOf(Tree()->SelectedRoot()).substr(0, 1));
}

// The disc after the deleted one is selected, or the one before it when the last disc goes:
// deleting 1 shows 2, deleting 2 shows 3, deleting 3 shows 2. Each disc has one file with a name
// of its own, so the row tells whose files are on screen.
TEST_F(DeleteDisc, TheNextSelectedDiscIsShownWithItsFiles) {
    const QString path = WriteCatalogue("three.qvd", {MakeDisc("1", "A", {"\ta"}, {{"e:\\", "one.txt", "1"}}),
                                                      MakeDisc("2", "B", {}, {{"e:\\", "two.txt", "1"}}),
                                                      MakeDisc("3", "C", {}, {{"e:\\", "three.txt", "1"}})});
    struct Case {
        const char* deleted;
        const char* shown;
        const char* row;
    };
    for (const Case& c : {Case{"1 A", "2 B", "two|0.000 MB|TXT"}, Case{"2 B", "3 C", "three|0.000 MB|TXT"},
                          Case{"3 C", "2 B", "two|0.000 MB|TXT"}}) {
        SCOPED_TRACE(c.deleted);
        Start({path});
        // Folders of an expanded disc stand between the discs, so the next disc is not simply the
        // row below.
        Tree()->expandAll();
        ClickItem(TreeItem({c.deleted}));
        m_messages.Answer({MsgAnswer::Yes});
        Tree()->DeleteSelectedDisc();
        EXPECT_EQ(Tree()->SelectedItem(), TreeItem({c.shown}));
        // Copies one character of the label, the disc's number: "2 B" gives "2".
        EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, std::string(c.shown, 1));
        // No row of the deleted disc stays on screen.
        EXPECT_EQ(FileRows(), (std::vector<std::string>{c.row}));
        m_app.reset();
    }
}

TEST_F(DeleteDisc, DeletingTheOnlyDiscEmptiesEverything) {
    Start({WriteCatalogue("one.qvd", {MakeDisc("4", "Only", {}, {{"e:\\", "a.txt", "1"}})})});
    // Makes sure a row was there, or the empty list checked below would prove nothing.
    ASSERT_EQ(FileRows().size(), 1u);
    m_messages.Answer({MsgAnswer::Yes});
    Tree()->DeleteSelectedDisc();
    EXPECT_TRUE(Doc()->Discs().empty());
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    EXPECT_TRUE(FileRows().empty());
    EXPECT_TRUE(Doc()->IsModified());
    // No pane keeps the deleted disc's records.
    EXPECT_EQ(Doc()->m_pCurrentDisc.FileCount(), 0u);
    EXPECT_TRUE(Doc()->m_pCurrentDisc.m_strNumber.empty());
    EXPECT_TRUE(Frame()->CommandsPane()->m_strNumber.empty());
    // The pane holds its disc count as text, hence the string.
    EXPECT_EQ(Frame()->CommandsPane()->m_strDiscCount, "0");
}

// The message differs from the one of ApplyDiscLabel in a capital letter, "Icon" against "icon",
// and texts are compared exactly.
TEST_F(DeleteDisc, OnAFolderAsksForTheDiscIcon) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"1 Music", "rock"}));
    Tree()->DeleteSelectedDisc();
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please, click on the CD Icon."}));
    EXPECT_EQ(Doc()->Discs().size(), 3u);
}

TEST_F(DeleteDisc, ContextMenuOffersDeleteRenameInfo) {
    Start({StandardCatalogue()});
    QStringList texts;
    // Queued before the press, because the menu has to be read and closed while mousePress is
    // still running; the texts are checked as soon as that call returns. If no menu is open, the
    // list stays empty and the comparison fails.
    QTimer::singleShot(0, [&texts] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions()) texts.append(a->text());
            menu->close();
        }
    });
    const QRect rect = Tree()->visualItemRect(TreeItem({"2 Backup"}));
    // visualItemRect gives viewport coordinates, so the press goes to the viewport and not to the
    // tree. It also has to select the disc, as the menu's commands work on the selection.
    QTest::mousePress(Tree()->viewport(), Qt::RightButton, {}, rect.center());
    EXPECT_EQ(texts, (QStringList{"Delete", "Rename", "CD Info"}));
    EXPECT_EQ(Tree()->SelectedItem(), TreeItem({"2 Backup"}));
}

class KeyRouting : public UiTest {};

TEST_F(KeyRouting, DeleteAfterATreeClickDeletesTheDisc) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"7 Photos"}));
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kDisc);
    m_messages.Answer({MsgAnswer::Yes});
    PressKey(Tree(), Qt::Key_Delete);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Do you really want to delete CD 7 ?"}));
    EXPECT_EQ(Doc()->Discs().size(), 2u);
    // The target is used up although another disc is selected afterwards, so pressing Delete again
    // deletes nothing until the user picks a target.
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kNone);
}

// A click on a file row takes Delete away from the disc selected before and sets Ctrl+Enter to
// open the file. Without the first part, Delete in the file list would ask to delete the whole
// disc.
TEST_F(KeyRouting, DeleteAfterAFileListClickDoesNothing) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"1 Music", "rock"}));
    ClickRow(0);
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kNone);
    EXPECT_EQ(Doc()->m_nEnterTarget, cmd::enter::kOpenFile);
    PressKey(Files(), Qt::Key_Delete);
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_EQ(Doc()->Discs().size(), 3u);
}

// A target that the Delete command has no action for, here 8, is left as it is. One that it
// handles is reset even when the user answers No.
TEST_F(KeyRouting, OtherDeleteTargetsAreKept) {
    Start({StandardCatalogue()});
    Doc()->m_nDeleteTarget = 8;
    Doc()->OnCommand(cmd::kDeleteKey);
    EXPECT_EQ(Doc()->m_nDeleteTarget, 8);
    Doc()->m_nDeleteTarget = cmd::del::kCategory;
    m_messages.Answer({MsgAnswer::No});
    Doc()->OnCommand(cmd::kDeleteKey);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Do you really want to delete this Categoriy ?"}));
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kNone);
}

TEST_F(KeyRouting, DeleteWithAnEmptyCatalogueDoesNothing) {
    Start();
    // Set by hand, since an empty tree has no item to click. The key must ask nothing and still
    // reset the target.
    Doc()->m_nDeleteTarget = cmd::del::kDisc;
    PressKey(Tree(), Qt::Key_Delete);
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kNone);
}

TEST_F(KeyRouting, AFocusedTextFieldKeepsItsEditingKeys) {
    Start({StandardCatalogue()});
    QTreeWidgetItem* disc = TreeItem({"2 Backup"});
    ClickItem(disc);
    // Delete is armed for the disc, so a key that got past the editor would bring up the question
    // and be noticed.
    ASSERT_EQ(Doc()->m_nDeleteTarget, cmd::del::kDisc);
    Tree()->editItem(disc);
    QLineEdit* editor = OpenEditor(Tree());
    ASSERT_NE(editor, nullptr);
    editor->setFocus();
    editor->setText("2 Backupx");
    // "2 Backupx" has 9 characters, so the cursor goes to position 8, just before the "x" that
    // Delete then removes.
    editor->setCursorPosition(editor->text().size() - 1);
    PressKey(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), "2 Backup");
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_EQ(Doc()->Discs().size(), 3u);
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(KeyRouting, APanelTextFieldKeepsItsEditingKeysAndPassesCtrlEnter) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"2 Backup"}));
    ASSERT_EQ(Doc()->m_nDeleteTarget, cmd::del::kDisc);
    // Collects the command number of each accelerator that fires, so a key taken from the field is
    // noticed even if its command shows no effect.
    std::vector<int> fired;
    for (QAction* accelerator : Frame()->Accelerators())
        QObject::connect(accelerator, &QAction::triggered, [&fired, accelerator] { fired.push_back(accelerator->data().toInt()); });
    auto* name = Frame()->CommandsPane()->findChild<QLineEdit*>("1007");  // the disc name
    ASSERT_NE(name, nullptr);
    name->setFocus();
    name->selectAll();
    // Delete, select all, cut and undo stay the field's own keys: no disc is deleted,
    // no conversion starts and no lent list opens.
    for (const auto& [key, modifiers] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifier>>{
             {Qt::Key_Delete, Qt::NoModifier}, {Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_A, Qt::ControlModifier},
             {Qt::Key_X, Qt::ControlModifier}}) {
        PressKey(name, key, modifiers);
        EXPECT_TRUE(fired.empty()) << QKeySequence(key | modifiers).toString().toStdString();
    }
    EXPECT_TRUE(name->text().isEmpty());
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_EQ(Doc()->Discs().size(), 3u);
    // Ctrl+Enter is the window's: it applies the edited name.
    QTest::keyClicks(name, "Papers");
    PressKey(name, Qt::Key_Return, Qt::ControlModifier);
    // Exactly one entry: the key must reach the window once and run no other command.
    EXPECT_EQ(fired, (std::vector<int>{cmd::kEnterKey}));
    EXPECT_EQ(Doc()->Discs()[1].m_strName, "Papers");
    // Index 4, after "1 Music" and its three folder lines.
    EXPECT_EQ(TreeLines().at(4), "2 Papers");
}

TEST_F(KeyRouting, CtrlEnterRunsTheTargetThenResets) {
    ::setenv("QV2_DRIVES", ("E=" + m_dir.path().toStdString()).c_str(), 1);
    // Drive E stands for the test folder, so the catalogue's Song.MP3 is looked for in "rock"
    // below it. An empty file is enough, because m_desktop records the request and opens nothing.
    QDir(m_dir.path()).mkpath("rock");
    QFile song(m_dir.filePath("rock/Song.MP3"));
    ASSERT_TRUE(song.open(QIODevice::WriteOnly));
    song.close();
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"1 Music", "rock"}));
    ClickRow(0);
    PressKey(Files(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(m_desktop.Opened().size(), 1u);
    EXPECT_EQ(Doc()->m_nEnterTarget, cmd::enter::kNone);
    // Nothing targeted: nothing opens.
    PressKey(Files(), Qt::Key_Enter, Qt::ControlModifier);
    // The count stays at 1 because the first Ctrl+Enter has reset the target; the row is still
    // selected, but that alone opens nothing.
    EXPECT_EQ(m_desktop.Opened().size(), 1u);
}

// One Ctrl+Enter uses up each target of the first loop. The file search is the exception, so the
// user can press the keys again and again to repeat it; three presses show that it does not run
// out.
TEST_F(KeyRouting, FileSearchStaysArmed) {
    Start({StandardCatalogue()});
    for (int target : {1, 3, 5, 6, 7, 9, 8, 42}) {
        Doc()->m_nEnterTarget = target;
        PressKey(Tree(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(Doc()->m_nEnterTarget, cmd::enter::kNone) << target;
    }
    Doc()->m_nEnterTarget = cmd::enter::kFileSearch;
    for (int i = 0; i < 3; ++i) {
        PressKey(Tree(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(Doc()->m_nEnterTarget, cmd::enter::kFileSearch);
    }
}

// Disc 1 is never edited and must come back byte for byte, while disc 2 gets a new name and
// number. The typed é arrives as C3 A9 and is stored as E9, both in the name and in the first line
// of the tree text.
TEST_F(KeyRouting, SaveAndReopenKeepsTheChangesAndTheOtherBytes) {
    const QString path = WriteCatalogue("keep.qvd", {MakeDisc("1", "Caf\xe9", {"\tM\xfcsik"}, {{"e:\\m\xfcsik\\", "a.mp3", "9"}}),
                                                     MakeDisc("2", "Two", {"\tx"})},
                                        {"Jazz"});
    Start({path});
    EditLabel(TreeItem({"2 Two"}), "Three \xc3\xa9t\xc3\xa9");
    Tree()->ApplyDiscLabel("3", "");
    PressKey(Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Doc()->IsModified());

    // Ends the program, so that what follows is read from the saved file and not from memory.
    m_app.reset();
    Start({path});
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"1 Caf\xc3\xa9", "\tM\xc3\xbcsik", "3 Three \xc3\xa9t\xc3\xa9", "\tx"}));
    const CDiscList& discs = Doc()->Discs();
    EXPECT_EQ(discs[0].m_strName, "Caf\xe9");  // untouched bytes stay Windows-1252
    EXPECT_EQ(discs[1].m_strName, "Three \xe9t\xe9");
    EXPECT_EQ(discs[1].m_strTree, "3 Three \xe9t\xe9\r\n\tx\r\n");
    // The categories were not touched either, but saving writes the whole catalogue, so they could
    // be lost there.
    EXPECT_EQ(discs.m_pCategories, (std::vector<std::string>{"Jazz"}));
}

}  // namespace
}  // namespace qv2::test
