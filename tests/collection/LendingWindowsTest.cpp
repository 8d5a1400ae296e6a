// Lending from the commands panel, and the lists of discs at home and away, through
// their real widgets.
#include <QContextMenuEvent>

#include "collection/CollectionIds.h"
#include "collection/DialogAvailable.h"
#include "collection/DialogNotAvailable.h"
#include "core/CatalogueFile.h"
#include "core/Format.h"
#include "shell/CommandIds.h"
#include "tests/collection/CollectionUiFixture.h"

namespace qv2::test {
namespace {

// Drives lending and returning through the panel buttons, shortcuts, menu commands and the two
// list dialogs, then compares the stored discs, the document's current disc and what the panel
// shows. StartLending opens the shared five-disc catalogue with disc 3, which is at home, as the
// current disc, so a lend acts on it unless a test selects another. Messages collect in
// m_messages, so tests clear it just before the action whose messages they compare. WithDialog
// takes the action that opens a dialog and a function that works it while it is open; its result
// tells whether such a dialog came up.
class Lending : public CollectionUiTest {
protected:
    // 1 and 3 at home; 2 with Anna, 4 with "Home" (not at home), 5 with Bob.
    QString LendingCatalogue() {
        // Names, numbers and locations of the discs away are chosen so that their sort orders
        // differ: by location descending they run 4, 5, 2 (Home, Bob, Anna), by number descending
        // 5, 4, 2. Changing one value here shifts the expected rows in the list tests below.
        return WriteCatalogue("lending.qvd", {MakeDisc("1", "Music", {}), LentDisc("2", "Backup", "Anna", "March 05 2003"),
                                              MakeDisc("3", "Films", {}), LentDisc("4", "Games", "Home", "May 01 2004"),
                                              LentDisc("5", "Books", "Bob", "June 10 2005")});
    }
    // The messages are cleared last, so that nothing shown while opening or selecting counts in a
    // test.
    void StartLending() {
        Start({LendingCatalogue()});
        ClickItem(TreeItem({"3 Films"}));
        m_messages.Clear();
    }
    StringList Borrowers() const { return Doc()->Discs().m_pSettings.BorrowerNames(); }
};

TEST_F(Lending, LendStoresTheBorrowerAndTheDateAndSaves) {
    StartLending();
    // Read before lending, so the test need not know which names the settings already hold, only
    // that one "Anna" is added at the end.
    const StringList before = Borrowers();
    TypeLendName("Anna");
    Click(1018);
    const std::string today = TodayText();
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Anna " + today}));
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Information);
    EXPECT_EQ(Stored("3").m_strLocation, "Anna");
    EXPECT_EQ(Stored("3").m_strLendDate, today);
    // The current disc is a copy apart from the stored record, so a lend from the panel has to
    // change both.
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strLocation, "Anna");
    EXPECT_EQ(Location(), "Anna");
    // The box is emptied after a lend, so the name has to be typed again for the next disc.
    EXPECT_EQ(Panel()->LendBox()->currentText(), "");
    EXPECT_TRUE(Doc()->IsModified());

    // The same name again, for another disc: remembered once.
    ClickItem(TreeItem({"1 Music"}));
    TypeLendName("Anna");
    Click(1018);
    StringList expected = before;
    expected.push_back("Anna");
    EXPECT_EQ(Borrowers(), expected);

    // Reading the file back shows that the location, the date and the remembered names all reach
    // the disk, not just the open document.
    ASSERT_TRUE(Doc()->DoFileSave());
    const auto saved = LoadCatalogueFile(Doc()->GetPathName().toStdString());
    EXPECT_EQ(saved->FindDisc("3")->m_strLocation, "Anna");
    EXPECT_EQ(saved->FindDisc("3")->m_strLendDate, today);
    EXPECT_EQ(saved->m_pSettings.BorrowerNames(), expected);
}

TEST_F(Lending, ALongBorrowerOrLastNumberLeavesThePanelItsWidth) {
    // Layouts pass a change up one level per turn of the events.
    auto width = [this] {
        // A null receiver means the waiting layout requests of all widgets are delivered. Ten
        // rounds carry a change up through ten nested layouts; with too few, the hint could still
        // be the one from before the text changed.
        for (int i = 0; i < 10; ++i) QApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        return Panel()->minimumSizeHint().width();
    };
    StartLending();
    const int before = width();
    // One unbroken word of a wide letter, so wrapping at spaces cannot hide a label that asks for
    // the full width of its text.
    const QString borrower = QString(150, 'W');
    TypeLendName(borrower);
    Click(1018);
    // The whole name is kept; the width must not be won by cutting the text.
    EXPECT_EQ(Location(), borrower);
    EXPECT_LE(width(), before);

    const std::string longNumber(120, '9');
    // Opened in the same window, so the panel is measured against the same starting width. The
    // long number belongs to the last disc, which is the one whose number control 1027 shows.
    ASSERT_TRUE(Doc()->OnOpenDocument(
        WriteCatalogue("long.qvd", {MakeDisc("1", "Music", {}), MakeDisc(longNumber, "Last", {})})));
    EXPECT_EQ(qobject_cast<QLabel*>(Panel()->Control(1027))->text(), QString::fromStdString(longNumber));
    // The pane does not scroll sideways: a wider panel would push its buttons out of sight.
    EXPECT_LE(width(), before);
}

TEST_F(Lending, LendRefusals) {
    StartLending();
    struct Case {
        const char* disc;
        const char* name;
        const char* message;
    };
    // Each case has one reason to be refused: the first two give a name for a disc that is away,
    // the third gives no name for a disc at home.
    const Case cases[] = {
        {"2 Backup", "Carl", "This CD is already given away."},
        {"4 Games", "Carl", "This CD is already given away."},  // "Home" is not at home
        {"3 Films", "", "Please, enter a name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.disc);
        ClickItem(TreeItem({c.disc}));
        TypeLendName(c.name);
        // Cleared after the selection and the typing, so the comparison sees the answer to the
        // button alone.
        m_messages.Clear();
        Click(1018);
        EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{c.message}));
    }
    // A refusal leaves location and date as they were. The document also stays unmodified, so
    // selecting discs and typing names must not count as changes.
    EXPECT_EQ(Stored("3").m_strLocation, "home");
    EXPECT_EQ(Stored("4").m_strLocation, "Home");
    EXPECT_EQ(Stored("2").m_strLendDate, "March 05 2003");
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(Lending, WithoutRememberedNamesLendingGoesOn) {
    StartLending();
    // The borrower names live in these settings, so emptying the map makes their lookup fail. The
    // lend reports that first, then still stores the borrower and gives its usual confirmation,
    // hence two messages in this order.
    Doc()->Discs().m_pSettings.clear();
    TypeLendName("Carl");
    m_messages.Clear();
    Click(1018);
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>{"CCommandsView::OnButtonLend()  #Map Lookup", "Carl " + TodayText()}));
    EXPECT_EQ(Stored("3").m_strLocation, "Carl");
}

TEST_F(Lending, CtrlEnterAfterTheLendBoxAndTheMenuLend) {
    StartLending();
    TypeLendName("Dora");
    // Typing in the lend box makes lending the target of Ctrl+Enter. The key is then sent to the
    // tree, which shows that the remembered target decides and not the widget that gets the key.
    EXPECT_EQ(Doc()->m_nEnterTarget, cmd::enter::kLend);
    PressKey(Tree(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(Stored("3").m_strLocation, "Dora");

    // Disc 3 is away by now and would be refused, so the menu command needs another disc at home.
    ClickItem(TreeItem({"1 Music"}));
    TypeLendName("Eve");
    Frame()->MenuAction(cmd::kLend)->trigger();
    EXPECT_EQ(Stored("1").m_strLocation, "Eve");
}

TEST_F(Lending, GetBackFromThePanelStampsTheDayOfReturn) {
    StartLending();
    ClickItem(TreeItem({"2 Backup"}));
    EXPECT_EQ(Location(), "Anna");
    PressKey(Tree(), Qt::Key_B, Qt::ControlModifier);
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_EQ(Stored("2").m_strLocation, "home");
    // A return from the panel overwrites the lend date: "March 05 2003" becomes today. The list of
    // discs away keeps the old date instead, as GetBackFromTheContextMenuKeepsTheLendDate checks.
    EXPECT_EQ(Stored("2").m_strLendDate, TodayText());
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strLocation, "home");
    EXPECT_EQ(Location(), "home");
    EXPECT_TRUE(Doc()->IsModified());

    // Disc 2 is at home after the shortcut, so the button now finds nothing to return and only
    // says so.
    Click(1019);
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"This CD is already is available."}));
}

TEST_F(Lending, EmptyCatalogueDoesNothing) {
    Start();
    for (int id : {1018, 1019}) Click(id);
    // Asking for a plain QDialog catches a dialog of either kind. With no discs neither list
    // opens, and lending and returning stay silent too.
    for (int id : {1020, 1021}) EXPECT_FALSE(WithDialog<QDialog>([&] { Click(id); })) << id;
    EXPECT_TRUE(m_messages.Texts().empty());
}

class AvailableList : public Lending {};

TEST_F(AvailableList, ListsTheDiscsAtHome) {
    StartLending();
    EXPECT_TRUE(WithDialog<CDialogAvailable>([&] { Click(1020); }, [](CDialogAvailable& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "List of All Available Discs");
        EXPECT_EQ(Headers(dialog.List()), (QStringList{"CD Name", "CD Number"}));
        EXPECT_EQ(dialog.List()->columnWidth(0), 270);
        // Before any header click the rows stand in catalogue order, with the columns joined by
        // "|".
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"Music|1", "Films|3"}));
        EXPECT_EQ(dialog.List()->m_sortState, (listui::SortState{{"column1", "false"}, {"column2", "false"}}));
        ClickListHeader(dialog.List(), 0);  // "false": descending
        // Descending by name gives Music, Films, which is the starting order as well. Only the
        // second click, ascending, shows that the rows really move.
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"Music|1", "Films|3"}));
        ClickListHeader(dialog.List(), 0);
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"Films|3", "Music|1"}));
    }));
}

TEST_F(AvailableList, OnlyADoubleClickShowsTheDisc) {
    StartLending();
    // OK after selecting a row: the tree keeps its selection.
    EXPECT_TRUE(WithDialog<CDialogAvailable>([&] { PressKey(Tree(), Qt::Key_H, Qt::ControlModifier); },
                                             [](CDialogAvailable& dialog) {
                                                 ClickListRow(dialog.List(), 0);
                                                 ClickButton(&dialog, collection::ids::kOk);
                                                 // "-1" stands for no choice. Selecting a row and
                                                 // pressing OK leaves it so, and the current disc
                                                 // stays 3.
                                                 EXPECT_EQ(dialog.ChosenNumber(), "-1");
                                             }));
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "3");

    // Row 0 is Music, number 1. The double click needs no OK: the document's current disc and the
    // tree selection both move to it.
    EXPECT_TRUE(WithDialog<CDialogAvailable>([&] { Frame()->MenuAction(cmd::kShowAvailable)->trigger(); },
                                             [](CDialogAvailable& dialog) { DoubleClickRow(dialog.List(), 0); }));
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "1");
    EXPECT_EQ(Tree()->currentItem(), TreeItem({"1 Music"}));
}

class NotAvailableList : public Lending {};

TEST_F(NotAvailableList, FilterAndTitle) {
    StartLending();
    struct Case {
        const char* filter;
        const char* title;
        std::vector<std::string> rows;
        std::vector<std::string> messages;
    };
    // The text of the lend box doubles as the filter: empty lists every disc away, anything else
    // only the discs whose location is exactly that text. With no match the dialog still opens,
    // but empty, under another title and with a message.
    const Case cases[] = {
        {"", "All Notavailble CD's",
         {"Backup|2|Anna|March 05 2003", "Games|4|Home|May 01 2004", "Books|5|Bob|June 10 2005"}, {}},
        {"Anna", "All CD's bei Anna", {"Backup|2|Anna|March 05 2003"}, {}},
        {"anna", "Non-available Discs", {}, {"All Discs are available"}},  // exact names only
        {"Nobody", "Non-available Discs", {}, {"All Discs are available"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        TypeLendName(c.filter);
        m_messages.Clear();
        EXPECT_TRUE(WithDialog<CDialogNotAvailable>([&] { Click(1021); }, [&](CDialogNotAvailable& dialog) {
            EXPECT_EQ(dialog.windowTitle().toStdString(), c.title);
            EXPECT_EQ(Headers(dialog.List()), (QStringList{"CD Name", "CD Number", "CD Location", "Lent at..."}));
            EXPECT_EQ(Rows(dialog.List()), c.rows);
            // Four columns but three entries: the date column has no sort direction.
            EXPECT_EQ(dialog.List()->m_sortState,
                      (listui::SortState{{"column1", "false"}, {"column2", "false"}, {"column3", "false"}}));
        }));
        EXPECT_EQ(m_messages.Texts(), c.messages);
    }
}

TEST_F(NotAvailableList, SortsByThreeColumnsNotByDate) {
    StartLending();
    EXPECT_TRUE(WithDialog<CDialogNotAvailable>([&] { PressKey(Tree(), Qt::Key_X, Qt::ControlModifier); },
                                                [](CDialogNotAvailable& dialog) {
                                                    auto numbers = [&] {
                                                        std::string out;
                                                        // Takes the one character after the first "|", so
                                                        // "Games|4|Home|May 01 2004" adds "4". This works
                                                        // only while the disc numbers have a single digit.
                                                        for (const auto& row : Rows(dialog.List())) out += row.substr(row.find('|') + 1, 1);
                                                        return out;
                                                    };
                                                    ClickListHeader(dialog.List(), 2);  // location, descending
                                                    EXPECT_EQ(numbers(), "452");
                                                    ClickListHeader(dialog.List(), 1);  // number, descending
                                                    EXPECT_EQ(numbers(), "542");
                                                    ClickListHeader(dialog.List(), 3);  // the date does not sort
                                                    EXPECT_EQ(numbers(), "542");
                                                    // The click on the date header must not create a
                                                    // sort entry either, besides leaving the rows in
                                                    // place.
                                                    EXPECT_EQ(dialog.List()->m_sortState.count("column4"), 0u);
                                                }));
}

TEST_F(NotAvailableList, DatesFitTheirColumnUnderAWideFont) {
    // The font belongs to the whole application, so it is put back when the test ends, even if it
    // ends early; otherwise later tests in the same process would run with the wide one.
    struct FontGuard {
        QFont before = QApplication::font();
        ~FontGuard() { QApplication::setFont(before); }
    } guard;
    QFont wide = guard.before;
    wide.setPointSizeF(guard.before.pointSizeF() * 1.8);
    // Set before the window and the dialog are built, so their column widths are worked out with
    // the wide font.
    QApplication::setFont(wide);
    StartLending();
    EXPECT_TRUE(WithDialog<CDialogNotAvailable>([&] { Click(1021); }, [](CDialogNotAvailable& dialog) {
        CSortableList* list = dialog.List();
        const QFontMetrics metrics = list->fontMetrics();
        for (int row = 0; row < list->topLevelItemCount(); ++row) {
            const QString date = list->topLevelItem(row)->text(3);
            // Strictly wider than the text itself, since a column of exactly that width leaves no
            // room for a cell margin.
            EXPECT_GT(list->columnWidth(3), metrics.horizontalAdvance(date)) << date.toStdString();
        }
    }));
}

TEST_F(NotAvailableList, DoubleClickShowsTheDiscOkAndCancelDoNot) {
    StartLending();
    for (int button : {collection::ids::kOk, collection::ids::kCancel}) {
        EXPECT_TRUE(WithDialog<CDialogNotAvailable>([&] { Click(1021); }, [&](CDialogNotAvailable& dialog) {
            // Row 2 is Books, number 5. With either button the current disc must stay 3, so a
            // selected row alone has no effect.
            ClickListRow(dialog.List(), 2);
            ClickButton(&dialog, button);
        }));
        EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "3") << button;
    }
    EXPECT_TRUE(WithDialog<CDialogNotAvailable>([&] { Frame()->MenuAction(cmd::kShowNotAvailable)->trigger(); },
                                                [](CDialogNotAvailable& dialog) { DoubleClickRow(dialog.List(), 2); }));
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "5");
    EXPECT_EQ(Location(), "Bob");
}

TEST_F(NotAvailableList, GetBackFromTheContextMenuKeepsTheLendDate) {
    StartLending();
    // Makes disc 2 the current one, so that the last check can compare the document's copy with
    // the returned record.
    ClickItem(TreeItem({"2 Backup"}));
    m_messages.Clear();
    QStringList menuTexts;
    EXPECT_TRUE(WithDialog<CDialogNotAvailable>([&] { Click(1021); }, [&](CDialogNotAvailable& dialog) {
        ClickListRow(dialog.List(), 0);
        // Ctrl adds to the selection, so rows 0 and 2 (Backup and Books) go back together while
        // Games between them stays away.
        ClickListRow(dialog.List(), 2, Qt::ControlModifier);
        // A right click anywhere in the dialog opens menu 152 at the mouse.
        QTimer::singleShot(0, [&] {
            // Runs from the event loop of the open menu, because sending the event below does not
            // return until the menu is closed. The timer therefore has to be set before the event
            // is sent.
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* a : menu->actions()) menuTexts << a->text();
            // value(0) gives null for an empty menu, so the check below fails cleanly instead of
            // reading past the end.
            QAction* getBack = menu->actions().value(0);
            ASSERT_NE(getBack, nullptr);
            EXPECT_EQ(getBack->data().toInt(), collection::ids::kGetBackSelected);
            // Closed before the command runs, so that no popup is left open while the list is
            // refilled.
            menu->close();
            getBack->trigger();
        });
        const QPoint at(10, dialog.height() - 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, dialog.mapToGlobal(at));
        QApplication::sendEvent(&dialog, &event);
        // The list is refilled while the dialog is open and keeps its title, as one disc is still
        // away.
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"Games|4|Home|May 01 2004"}));
        EXPECT_EQ(dialog.windowTitle(), "All Notavailble CD's");

        // The last disc away comes back: the list empties and says so.
        dialog.List()->topLevelItem(0)->setSelected(true);
        // Called directly, without the menu. With Games returned as well no row is left, and this
        // is what brings the single message checked below.
        dialog.OnGetBackSelected();
        EXPECT_TRUE(Rows(dialog.List()).empty());
    }));
    EXPECT_EQ(menuTexts, (QStringList{"Get Back"}));
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"All Discs are available"}));
    for (const char* number : {"2", "4", "5"}) EXPECT_EQ(Stored(number).m_strLocation, "home") << number;
    // Only the location changes on this way back; the dates are still those of the lending.
    EXPECT_EQ(Stored("2").m_strLendDate, "March 05 2003");
    EXPECT_EQ(Stored("5").m_strLendDate, "June 10 2005");
    EXPECT_TRUE(Doc()->IsModified());
    // The current disc is not refreshed until it is selected again.
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strLocation, "Anna");
}

}  // namespace
}  // namespace qv2::test
