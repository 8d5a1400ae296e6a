// The categories panel in the started main window, through its real widgets.
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <functional>

#include "collection/CategoriesView.h"
#include "collection/CategoryIds.h"
#include "collection/CategoryList.h"
#include "collection/CommandsView.h"
#include "collection/DialogAttachedCategories.h"
#include "search/DialogSearch.h"
#include "search/SearchResultsList.h"
#include "shell/CommandIds.h"
#include "tests/ui/UiFixture.h"
#include "widgets/IconButton.h"

namespace qv2::test {
namespace {

using Names = std::vector<std::string>;

// Changes the given disc in place and returns the same pointer, so calls can be nested in a list
// of discs. File categories are matched by position: surplus entries are ignored, and files
// without an entry keep what they have.
std::shared_ptr<CQVDisc> WithCategories(std::shared_ptr<CQVDisc> disc, Names discCategories,
                                        std::vector<Names> fileCategories = {}) {
    disc->m_categories = std::move(discCategories);
    for (std::size_t i = 0; i < fileCategories.size() && i < disc->m_files.size(); ++i)
        disc->m_files[i].m_categories = fileCategories[i];
    return disc;
}

// The tests look at three places that have to agree: the stored disc in the document's catalogue,
// the document's separate copy m_pCurrentDisc, and what the two lists show. Most actions go
// through real clicks and keys, because the clicks also set the document's delete target and
// selected categories.
class CategoriesPanel : public UiTest {
protected:
    // Disc 1 carries Rock and Live, disc 2 Live; files of both carry some too.
    QString TaggedCatalogue() {
        // The catalogue's names are deliberately unsorted, so stored order and displayed order can
        // be told apart. Song.mp3 likewise carries its names in another order than its disc.
        return WriteCatalogue(
            "tagged.qvd",
            {WithCategories(MakeDisc("1", "Music", {"\trock"},
                                     {{"e:\\rock\\", "Song.mp3", "1048576"}, {"e:\\rock\\", "Other.ogg", "10"}}),
                            {"Rock", "Live"}, {{"Live", "Rock"}, {}}),
             WithCategories(MakeDisc("2", "Backup", {}, {{"e:\\", "letter.doc", "2048"}}), {"Live"}, {{"Live"}}),
             MakeDisc("3", "Other", {})},
            {"Rock", "Live", "Jazz"});
    }

    CCategoriesView* Panel() const { return Frame()->CategoriesPane(); }
    CCategoryList* All() const { return Panel()->AllList(); }
    CCategoryList* Attached() const { return Panel()->AttachedList(); }
    QLineEdit* NewEdit() const { return Panel()->NewCategoryEdit(); }
    QPlainTextEdit* Notes() const { return Panel()->NotesEdit(); }
    // The result of the search is dereferenced unchecked, so the number must belong to a disc in
    // the catalogue.
    const CQVDisc& Stored(const char* number) const { return *Doc()->Discs().FindDisc(number); }

    static Names Shown(const CCategoryList* list) {
        Names names;
        for (int i = 0; i < list->topLevelItemCount(); ++i) names.push_back(list->topLevelItem(i)->text(0).toStdString());
        return names;
    }
    // Compares with case, since a catalogue may hold both "Rock" and "rock". Returns null when the
    // name is not shown.
    static QTreeWidgetItem* Item(const CCategoryList* list, const char* name) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == QString::fromUtf8(name)) return list->topLevelItem(i);
        return nullptr;
    }
    void ClickName(CCategoryList* list, const char* name, Qt::KeyboardModifiers modifiers = {}) {
        QTreeWidgetItem* item = Item(list, name);
        // A failure here leaves only this helper; the calling test goes on.
        ASSERT_NE(item, nullptr) << name;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(item).center());
    }
    // Right-clicks the list and picks the context menu item with the command; returns
    // the texts the menu offered.
    QStringList ContextMenu(CCategoryList* list, int command = 0) {
        QStringList texts;
        // Queued before the events are sent, because an open menu can keep control until it
        // closes. The function runs once events are processed with the menu up. If no menu opened,
        // the texts stay empty, which is how a test recognises a missing menu.
        QTimer::singleShot(0, [&texts, command] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            QAction* chosen = nullptr;
            for (QAction* a : menu->actions()) {
                if (a->isSeparator()) continue;
                texts.append(a->text());
                if (a->data().toInt() == command) chosen = a;
            }
            // The menu is closed first and the action triggered by hand, so the command runs with
            // no popup in the way.
            menu->close();
            if (chosen) chosen->trigger();
        });
        // The click lands on the first row whatever the command is. To act on several names, a
        // test must have the first row among those selected, so that the selection survives the
        // right click.
        const QPoint point = list->topLevelItemCount() > 0 ? list->visualItemRect(list->topLevelItem(0)).center()
                                                           : QPoint(5, 5);
        QTest::mousePress(list->viewport(), Qt::RightButton, {}, point);
        QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, point);
        // The mouse events from QTest do not produce a context menu event, so it is sent
        // separately.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, list->viewport()->mapToGlobal(point));
        QApplication::sendEvent(list->viewport(), &event);
        QApplication::processEvents();
        Activate();  // the closed menu leaves the main window active again
        return texts;
    }
    // Right-clicks the list on a name (which selects it) and picks a menu command.
    void Command(CCategoryList* list, int command) { ContextMenu(list, command); }
    // Hands the command straight to the document. What it does depends on m_nEnterTarget, so the
    // edit concerned must have had the focus before.
    void CtrlEnter() {
        Doc()->OnCommand(cmd::kEnterKey);
        QApplication::processEvents();
    }
    void Rename(const char* from, const QString& to, bool cancel = false) {
        // OnRenameCategory takes no name and works on the selected row, so the row is clicked
        // first.
        ClickName(All(), from);
        Panel()->OnRenameCategory();
        QLineEdit* editor = OpenEditor(All());
        ASSERT_NE(editor, nullptr);
        // The click had made the category the delete target. While the editor is open there must
        // be none, so that the Delete key edits text and does not delete the category.
        EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kNone);
        editor->setText(to);
        QTest::keyClick(editor, cancel ? Qt::Key_Escape : Qt::Key_Return);
        QApplication::processEvents();
    }
};

TEST_F(CategoriesPanel, ListsEveryCategorySortedAndTheCurrentDiscsOnes) {
    Start({TaggedCatalogue()});
    EXPECT_EQ(Shown(All()), (Names{"Jazz", "Live", "Rock"}));
    EXPECT_EQ(All()->headerItem()->text(0), "Category Sort");
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "1");
    EXPECT_EQ(Shown(Attached()), (Names{"Live", "Rock"}));
    // Selecting another disc refills the attached list but needs no change to the list of all
    // categories.
    ClickItem(TreeItem({"2 Backup"}));
    EXPECT_EQ(Shown(Attached()), (Names{"Live"}));
    EXPECT_EQ(Panel()->Control(1030)->toolTip(), "Create New Category     Ctrl + Enter");
    EXPECT_TRUE(Panel()->Control(1033)->isHidden());
}

TEST_F(CategoriesPanel, CreationComparesExactText) {
    Start({TaggedCatalogue()});
    NewEdit()->setFocus();
    QTest::keyClicks(NewEdit(), "rock");
    EXPECT_EQ(Doc()->m_nEnterTarget, cmd::enter::kNewCategory);
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kNone);
    CtrlEnter();
    // The new name is appended to the catalogue, while the list shows it sorted, with "Rock"
    // before "rock".
    EXPECT_EQ(Doc()->Discs().m_pCategories, (Names{"Rock", "Live", "Jazz", "rock"}));
    EXPECT_EQ(Shown(All()), (Names{"Jazz", "Live", "Rock", "rock"}));
    EXPECT_EQ(NewEdit()->text(), "");
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(m_messages.Texts().empty());

    // This text equals an existing name exactly, unlike "rock" above, so it is refused with a
    // message. The count stays at four: three from the file and the one just added.
    QTest::keyClicks(NewEdit(), "Rock");
    QTest::mouseClick(Panel()->Control(1030), Qt::LeftButton);
    EXPECT_EQ(m_messages.Texts(), (Names{"Thies Category is already on your list!"}));
    EXPECT_EQ(Doc()->Discs().m_pCategories.size(), 4u);

    // An empty text adds nothing.
    m_messages.Clear();
    NewEdit()->clear();
    QTest::mouseClick(Panel()->Control(1030), Qt::LeftButton);
    EXPECT_EQ(Doc()->Discs().m_pCategories.size(), 4u);
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(CategoriesPanel, AnEmptyCatalogueTakesNoCategoryAndShowsNoMenu) {
    // Started without a catalogue file, so there is no disc at all. The typed name is then
    // ignored, and the right click opens nothing.
    Start();
    QTest::keyClicks(NewEdit(), "Rock");
    QTest::mouseClick(Panel()->Control(1030), Qt::LeftButton);
    EXPECT_TRUE(Doc()->Discs().m_pCategories.empty());
    EXPECT_TRUE(ContextMenu(All()).isEmpty());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(CategoriesPanel, RenamingIgnoresCaseAndIsRefusedSilently) {
    Start({WriteCatalogue("c.qvd", {MakeDisc("1", "One", {})}, {"Rock", "rock", "Jazz"})});
    struct Case {
        const char* from;
        QString to;
        bool cancel;
    };
    // In turn: a name that differs from another only in case, a name that exists exactly, an empty
    // name, and an edit left with Escape. Creation accepts "rock" beside "Rock", but renaming does
    // not allow such a pair to arise.
    const Case refused[] = {{"Jazz", "ROCK", false}, {"Rock", "rock", false}, {"Jazz", "", false}, {"Jazz", "Blues", true}};
    for (const Case& c : refused) {
        SCOPED_TRACE(c.to.toStdString());
        Rename(c.from, c.to, c.cancel);
        EXPECT_EQ(Doc()->Discs().m_pCategories, (Names{"Rock", "rock", "Jazz"}));
        EXPECT_EQ(Shown(All()), (Names{"Jazz", "Rock", "rock"}));
    }
    // Checked after all the cases, so none of the refused edits may have marked the document as
    // changed.
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(CategoriesPanel, RenamingReachesEveryDiscAndFile) {
    Start({TaggedCatalogue()});
    Rename("Live", "Concerts");
    // The new name takes the place of the old one in each list: "Concerts" is second in the
    // catalogue and on disc 1, but first in Song.mp3, just as "Live" was.
    EXPECT_EQ(Doc()->Discs().m_pCategories, (Names{"Rock", "Concerts", "Jazz"}));
    EXPECT_EQ(Stored("1").m_categories, (Names{"Rock", "Concerts"}));
    EXPECT_EQ(Stored("1").m_files[0].m_categories, (Names{"Concerts", "Rock"}));
    EXPECT_EQ(Stored("2").m_categories, (Names{"Concerts"}));
    EXPECT_EQ(Stored("2").m_files[0].m_categories, (Names{"Concerts"}));
    // The current disc is a copy of its own and has to be renamed along with the stored one.
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_categories, (Names{"Rock", "Concerts"}));
    EXPECT_EQ(Shown(Attached()), (Names{"Concerts", "Rock"}));
    EXPECT_TRUE(Doc()->IsModified());

    // The slow second click on a selected name starts the same edit.
    ClickName(All(), "Jazz");
    // Waiting longer than the double click interval keeps the two clicks from counting as a double
    // click. The second wait is needed because the view delays the start of the edit by that
    // interval.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    ClickName(All(), "Jazz");
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QLineEdit* editor = OpenEditor(All());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->text().toStdString(), "Jazz");
    editor->setText("Blues");
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Doc()->Discs().m_pCategories, (Names{"Rock", "Concerts", "Blues"}));
}

TEST_F(CategoriesPanel, DeleteAsksThenRemovesTheCategoryEverywhere) {
    Start({TaggedCatalogue()});
    ClickName(All(), "Live");
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kCategory);
    // The answer is queued before the key is pressed, because the question is asked and answered
    // within the key press.
    m_messages.Answer({MsgAnswer::No});
    QTest::keyClick(All(), Qt::Key_Delete);
    EXPECT_EQ(m_messages.Texts(), (Names{"Do you really want to delete this Categoriy ?"}));
    EXPECT_EQ(m_messages.Messages().back().icon, MsgIcon::Question);
    EXPECT_EQ(Doc()->Discs().m_pCategories.size(), 3u);
    EXPECT_FALSE(Doc()->IsModified());

    ClickName(All(), "Live");
    m_messages.Answer({MsgAnswer::Yes});
    QTest::keyClick(All(), Qt::Key_Delete);
    EXPECT_EQ(Doc()->Discs().m_pCategories, (Names{"Rock", "Jazz"}));
    EXPECT_EQ(Shown(All()), (Names{"Jazz", "Rock"}));
    EXPECT_EQ(Stored("1").m_categories, (Names{"Rock"}));
    EXPECT_EQ(Stored("1").m_files[0].m_categories, (Names{"Rock"}));
    // "Live" was the only category of disc 2 and of its file, so both lists end up empty.
    EXPECT_EQ(Stored("2").m_categories, Names{});
    EXPECT_EQ(Stored("2").m_files[0].m_categories, Names{});
    EXPECT_EQ(Shown(Attached()), (Names{"Rock"}));
    // With the category gone, the delete target is cleared too.
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kNone);

    // The saved catalogue holds the name nowhere.
    ChooseFile(m_dir.filePath("saved.qvd"));
    Frame()->MenuAction(cmd::kFileSaveAs)->trigger();
    const auto saved = LoadCatalogueFile(m_dir.filePath("saved.qvd").toStdString());
    EXPECT_EQ(saved->m_pCategories, (Names{"Rock", "Jazz"}));
    // The loaded discs are found by position here: index 0 is disc 1 and index 1 is disc 2.
    EXPECT_EQ((*saved)[0].m_files[0].m_categories, (Names{"Rock"}));
    EXPECT_EQ((*saved)[1].m_categories, Names{});
}

TEST_F(CategoriesPanel, AttachToTheDiscOnceAndRemoveAgain) {
    Start({TaggedCatalogue()});
    ClickItem(TreeItem({"3 Other"}));
    ClickName(All(), "Rock");
    ClickName(All(), "Jazz", Qt::ControlModifier);
    // Given twice on purpose: the second time must not attach the names again.
    Command(All(), cmd::kAttachToCd);
    Command(All(), cmd::kAttachToCd);
    // The names are attached in the order of the list, not in the order of the clicks, which began
    // with "Rock".
    EXPECT_EQ(Stored("3").m_categories, (Names{"Jazz", "Rock"}));
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_categories, (Names{"Jazz", "Rock"}));
    EXPECT_EQ(Shown(Attached()), (Names{"Jazz", "Rock"}));
    EXPECT_TRUE(Doc()->IsModified());

    // Delete after a click into the attached list removes from the disc only.
    ClickName(Attached(), "Jazz");
    EXPECT_EQ(Doc()->m_nDeleteTarget, cmd::del::kAttachedCategory);
    QTest::keyClick(Attached(), Qt::Key_Delete);
    EXPECT_EQ(Stored("3").m_categories, (Names{"Rock"}));
    EXPECT_EQ(Shown(Attached()), (Names{"Rock"}));
    // The catalogue keeps all three names, so "Jazz" was only detached from the disc.
    EXPECT_EQ(Doc()->Discs().m_pCategories.size(), 3u);

    // "Rock" is the only row left, so the right click on the first row selects it for removal.
    EXPECT_EQ(ContextMenu(Attached(), cmd::kRemoveFromCd), (QStringList{"&Delete"}));
    EXPECT_EQ(Stored("3").m_categories, Names{});
    EXPECT_TRUE(Shown(Attached()).empty());
}

TEST_F(CategoriesPanel, AttachToTheSelectedFilesOnce) {
    Start({TaggedCatalogue()});
    ClickItem(TreeItem({"1 Music", "rock"}));
    // Both files must be listed, or selecting all rows would not cover the second one checked
    // below.
    ASSERT_EQ(FileRows().size(), 2u);
    Files()->selectAll();
    ClickName(All(), "Jazz");
    Command(All(), cmd::kAttachToFile);
    Command(All(), cmd::kAttachToFile);
    // The file's own names stay in front and "Jazz" is added once, despite the repeated command.
    // The disc's own list does not change.
    EXPECT_EQ(Stored("1").m_files[0].m_categories, (Names{"Live", "Rock", "Jazz"}));
    EXPECT_EQ(Stored("1").m_files[1].m_categories, (Names{"Jazz"}));
    EXPECT_EQ(Stored("1").m_categories, (Names{"Rock", "Live"}));
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(CategoriesPanel, ContextMenusFollowTheListRightClickedLast) {
    Start({TaggedCatalogue()});
    // Both menus are opened in one session, so the offered commands must follow the list that was
    // clicked and not the one used before.
    EXPECT_EQ(ContextMenu(All()),
              (QStringList{"&Attach to CD", "Attach to a File", "&Rename", "Delete", "View CDs"}));
    EXPECT_EQ(ContextMenu(Attached()), (QStringList{"&Delete"}));
}

TEST_F(CategoriesPanel, NotesAreStoredWithEveryKeystroke) {
    Start({TaggedCatalogue()});
    ClickItem(TreeItem({"2 Backup"}));
    // The artist typed in the commands panel stays in the stored disc.
    auto* artist = qobject_cast<QLineEdit*>(Frame()->CommandsPane()->Control(1022));
    artist->setFocus();
    QTest::keyClicks(artist, "Me");
    Notes()->setFocus();
    // Without Shift the key types a small "a".
    QTest::keyClick(Notes(), Qt::Key_A);
    EXPECT_EQ(Stored("2").m_strNotes, "a");
    QTest::keyClick(Notes(), Qt::Key_Return);
    QTest::keyClick(Notes(), Qt::Key_B);
    // Notes are stored with CR LF, although the edit itself holds a plain LF.
    EXPECT_EQ(Stored("2").m_strNotes, "a\r\nb");
    EXPECT_EQ(Stored("2").m_strArtist, "Me");
    EXPECT_EQ(Doc()->m_nEnterTarget, cmd::enter::kSaveNotes);
    // Typing writes to the stored disc only. The current copy keeps its old notes until Ctrl+Enter
    // saves them, so the two differ at this point.
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNotes, "");
    CtrlEnter();
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNotes, "a\r\nb");
    EXPECT_EQ(Notes()->toPlainText(), "a\nb");

    // Another disc shows its own notes; back again, the stored ones.
    ClickItem(TreeItem({"3 Other"}));
    EXPECT_EQ(Notes()->toPlainText(), "");
    EXPECT_EQ(Stored("3").m_strNotes, "");
    ClickItem(TreeItem({"2 Backup"}));
    EXPECT_EQ(Notes()->toPlainText(), "a\nb");
}

TEST_F(CategoriesPanel, OnlyMouseClicksSetTheSelectedCategories) {
    Start({TaggedCatalogue()});
    ClickName(All(), "Jazz");
    EXPECT_EQ(Doc()->m_selectedCategories, (Names{"Jazz"}));
    // The arrow key moves the list's selection from "Jazz" to "Live", but the document still holds
    // the names from the last click.
    QTest::keyClick(All(), Qt::Key_Down);
    EXPECT_EQ(All()->SelectedNames(), (Names{"Live"}));
    EXPECT_EQ(Doc()->m_selectedCategories, (Names{"Jazz"}));
    ClickName(All(), "Rock", Qt::ControlModifier);
    // The click takes over the whole selection as it now is: "Live" from the arrow key plus
    // "Rock", and no longer "Jazz".
    EXPECT_EQ(Doc()->m_selectedCategories, (Names{"Live", "Rock"}));
}

TEST_F(CategoriesPanel, DoubleClickOpensADiscSearchOverTheSelectedCategories) {
    Start({TaggedCatalogue()});
    auto* commands = Frame()->CommandsPane();
    ClickName(All(), "Live");
    ClickName(All(), "Rock", Qt::ControlModifier);
    // Requests are counted from here, so earlier ones do not matter.
    const std::size_t before = commands->RequestCount();
    // Ctrl is held for the double click as well, because a plain click would reduce the selection
    // to "Rock".
    QTest::mouseDClick(All()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                       All()->visualItemRect(Item(All(), "Rock")).center());
    // One double click stores two requests in a row: first the kind of search, then the category
    // names.
    ASSERT_EQ(commands->RequestCount(), before + 2);
    EXPECT_EQ(commands->LoadRequest(before), (Names{"*", "names", "byCat"}));
    EXPECT_EQ(commands->LoadRequest(before + 1), (Names{"Live", "Rock"}));
    // Its window lists the discs that carry both.
    ASSERT_FALSE(commands->SearchWindows().empty());
    const CDialogSearch* window = commands->SearchWindows().back();
    EXPECT_TRUE(window->isVisible());
    const CSearchResultsModel& rows = *window->ResultList()->Rows();
    // Disc 2 carries only "Live" and is left out, which shows that a disc must have all the names
    // and not just one of them.
    ASSERT_EQ(rows.rowCount(), 1);
    EXPECT_EQ(rows.CellText(0, 0) + "|" + rows.CellText(0, 1), "Music|1");
    EXPECT_EQ(window->CategoryList()->Names(), (Names{"Rock", "Live"}));
}

// The file list's "View and Edit Attached Categories": the file's names, newest first,
// and removal from the file.
TEST_F(CategoriesPanel, AttachedCategoriesOfAFileAreShownAndRemoved) {
    Start({TaggedCatalogue()});
    ClickItem(TreeItem({"1 Music", "rock"}));
    ClickRow(0);
    // Cleared so that the final check proves the removal itself marked the document as changed.
    Doc()->SetModifiedFlag(false);
    std::string caption, fileName;
    Names shown, sorted, menu, afterDelete;
    // The dialog is modal, so the call that opens it does not return until it closes. All work
    // inside it is therefore done from this timer and the results are kept for checking
    // afterwards. If the dialog never appears, they stay empty and the checks fail.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<CDialogAttachedCategories*>(QApplication::activeModalWidget());
        if (!dialog) return;
        caption = dialog->windowTitle().toStdString();
        fileName = dialog->FileNameLabel()->text().toStdString();
        CCategoryList* list = dialog->List();
        shown = Shown(list);
        auto* header = list->header();
        // The first header click is only a step on the way; after the second the names stand in
        // ascending order.
        for (int i = 0; i < 2; ++i)
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionSize(0) / 2, header->height() / 2));
        sorted = Shown(list);
        // The same method for the dialog's own menu, which opens inside the event sent below. The
        // popup is only read and closed; the removal is called directly afterwards.
        QTimer::singleShot(0, [&menu] {
            if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : popup->actions()) menu.push_back(a->text().toStdString());
                popup->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), dialog->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(dialog, &event);
        Item(list, "Live")->setSelected(true);
        dialog->OnFileCategoryDelete();
        // Read before the dialog closes, because the list belongs to it.
        afterDelete = Shown(list);
        dialog->accept();
    });
    Files()->OnViewAttachedCategories();
    EXPECT_EQ(caption, "List of Attached Categories");
    EXPECT_EQ(fileName, "Song.mp3");
    EXPECT_EQ(shown, (Names{"Rock", "Live"}));
    EXPECT_EQ(sorted, (Names{"Live", "Rock"}));
    EXPECT_EQ(menu, (Names{"Delete"}));
    EXPECT_EQ(afterDelete, (Names{"Rock"}));
    EXPECT_EQ(Stored("1").m_files[0].m_categories, (Names{"Rock"}));
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(CategoriesPanel, AttachedCategoriesOfAFileWithALongNameFitTheScreen) {
    Start({TaggedCatalogue()});
    CQVFileData record;
    // A name of 250 letters offers no place to break, so a plain label would stretch the dialog to
    // its full length.
    const std::string name(250, 'F');
    CDialogAttachedCategories dialog(Doc(), record, name + ".mp3");
    EXPECT_EQ(dialog.FileNameLabel()->text().toStdString(), name + ".mp3");
    // The smallest width the layout asks for is checked too, as it could force the window wider
    // than its present size. The label must still return the whole name.
    EXPECT_LE(dialog.minimumSizeHint().width(), 340);
    EXPECT_LE(dialog.width(), 340);
}

}  // namespace
}  // namespace qv2::test
