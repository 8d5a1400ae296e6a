// The gap report and the disc information dialog through their real widgets.
#include <QPlainTextEdit>
#include <QStyleOptionViewItem>

#include "collection/CollectionIds.h"
#include "collection/DialogCDInfo.h"
#include "collection/DialogGaps.h"
#include "shell/CommandIds.h"
#include "tests/collection/CollectionUiFixture.h"

namespace qv2::test {
namespace {

namespace ids = collection::ids;

// Drives the gap report and the disc information dialog through clicks, keys and menu actions on a
// started application. A test writes a catalogue file, starts the application on it, and gives
// WithDialog one step that should open a dialog and one function that checks it. The result of
// WithDialog tells whether the dialog came up, so refusals are tested by expecting false. A test
// that starts the application more than once resets m_app in between.
class GapsWindow : public CollectionUiTest {
protected:
    // The discs carry no files, so a test depends on the numbers and their order alone. Messages
    // from starting are cleared, and m_messages later holds what the command itself said.
    void StartWith(const std::vector<std::string>& numbers) {
        std::vector<std::shared_ptr<CQVDisc>> discs;
        for (const auto& n : numbers) discs.push_back(MakeDisc(n, "Disc", {}));
        Start({WriteCatalogue("gaps.qvd", discs)});
        m_messages.Clear();
    }
    static QString Count(const CDialogGaps& dialog) { return dialog.Count()->text(); }
};

TEST_F(GapsWindow, ListsTheFreeNumbersAndTheirCount) {
    StartWith({"1", "2", "5", "7"});
    EXPECT_TRUE(WithDialog<CDialogGaps>([&] { Click(1003); }, [](CDialogGaps& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Find Gaps in the CD Index");
        EXPECT_EQ(Headers(dialog.List()), (QStringList{"Number"}));
        EXPECT_EQ(dialog.List()->columnWidth(0), 100);
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"3", "4", "6"}));
        EXPECT_EQ(Count(dialog), "3");
        EXPECT_EQ(dialog.Count()->objectName(), QString::number(ids::kGapCount));
        // The list starts ascending with "false" stored for the column; the header click turns the
        // rows round and stores "true".
        EXPECT_EQ(dialog.List()->m_sortState, (listui::SortState{{"column1", "false"}}));
        ClickListHeader(dialog.List(), 0);
        EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"6", "4", "3"}));
        EXPECT_EQ(dialog.List()->m_sortState.at("column1"), "true");
        ClickButton(&dialog, ids::kOk);
    }));
    EXPECT_TRUE(m_messages.Texts().empty());
}

TEST_F(GapsWindow, NoGapsSaysSo) {
    // The first catalogue has no hole; the other two end in a number that gives no bound above 0.
    // With 2 and then 0 nothing is reported although 1 is free, because the last disc decides and
    // not the largest number.
    const std::vector<std::string> catalogues[] = {{"1", "2", "3", "4"}, {"1", "abc"}, {"2", "0"}};
    for (const auto& numbers : catalogues) {
        SCOPED_TRACE(numbers.back());
        StartWith(numbers);
        EXPECT_FALSE(WithDialog<CDialogGaps>([&] { PressKey(Tree(), Qt::Key_G, Qt::ControlModifier); }));
        EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"No gaps in the cd index"}));
        m_app.reset();
    }
}

TEST_F(GapsWindow, ExactTextsAndTheLastDiscsNumber) {
    // 05 does not take 5; the report ends at the last disc's number, here 4.
    StartWith({"1", "05", "6", "4"});
    EXPECT_TRUE(WithDialog<CDialogGaps>([&] { Frame()->MenuAction(cmd::kFindGaps)->trigger(); },
                                        [](CDialogGaps& dialog) {
                                            EXPECT_EQ(Rows(dialog.List()), (std::vector<std::string>{"2", "3"}));
                                        }));
}

TEST_F(GapsWindow, AFarLastNumberListsTheFirstHundredThousand) {
    StartWith({"1", "250001"});
    EXPECT_TRUE(WithDialog<CDialogGaps>([&] { Click(1003); }, [](CDialogGaps& dialog) {
        QTreeWidget* list = dialog.List();
        // 100000 numbers plus one row for the note. ASSERT leaves the function here if the count
        // is off, before items are read from rows that may not exist.
        ASSERT_EQ(list->topLevelItemCount(), 100001);
        EXPECT_EQ(list->topLevelItem(0)->text(0), "2");
        EXPECT_EQ(list->topLevelItem(99999)->text(0), "100001");
        // Of the candidates 1 to 250001 both ends are taken, so 249999 are free; 249999 - 100000 =
        // 149999 are left for the note, while the count field shows the full total.
        EXPECT_EQ(list->topLevelItem(100000)->text(0), "... 149999 more");
        // The note is read whole, not cut to the width of a number.
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        const QSize note = list->itemDelegate()->sizeHint(option, list->model()->index(100000, 0));
        EXPECT_GE(list->columnWidth(0), note.width());
        EXPECT_EQ(Count(dialog), "249999");
        ClickListHeader(list, 0);  // the note stays last
        // Sorting turns round the listed numbers and does not bring in unlisted ones: the top row
        // is 100001, not 250000.
        EXPECT_EQ(list->topLevelItem(0)->text(0), "100001");
        EXPECT_EQ(list->topLevelItem(100000)->text(0), "... 149999 more");
    }));
}

class CDInfoWindow : public CollectionUiTest {
protected:
    // Three discs for three situations: Music is at home with one file, notes and categories,
    // Backup is lent and has no files, Photos is at home with nothing further. The file's 1048576
    // bytes are 1024 * 1024, shown as 1.000 MB.
    QString InfoCatalogue() {
        auto music = MakeDisc("1", "Music", {"\trock"}, {{"e:\\rock\\", "Song.mp3", "1048576"}});
        music->m_strArtist = "Nobody shown";
        music->m_strQuality = "good";
        music->m_strNotes = "first line\r\nsecond line";
        music->m_categories = {"Jazz", "Pop", "Rock"};
        auto lent = LentDisc("2", "Backup", "Anna", "March 05 2003");
        return WriteCatalogue("info.qvd", {music, lent, MakeDisc("7", "Photos", {})}, {"Jazz", "Pop", "Rock"});
    }
    static std::vector<std::string> Fields(const CDialogCDInfo& dialog) {
        std::vector<std::string> fields;
        // Relies on the ids from kInfoName to kInfoFullSize being consecutive and in the order the
        // expected lists use; a new id in between makes the result longer.
        for (int id = ids::kInfoName; id <= ids::kInfoFullSize; ++id) fields.push_back(dialog.FieldText(id).toStdString());
        return fields;
    }
    // Opens the dialog from the tree's context menu on the disc's root item.
    bool FromTreeMenu(const char* label, const std::function<void(CDialogCDInfo&)>& work) {
        return WithDialog<CDialogCDInfo>(
            [&] {
                // The timer is queued before the right press, so it can run from the event loop
                // while the menu is open, even if the press does not return until the menu closes.
                QTimer::singleShot(0, [] {
                    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                        // Picks the entry by position, the third, so a changed menu order breaks
                        // this helper. For a shorter menu value(2) gives null, and nothing is
                        // triggered.
                        QAction* info = menu->actions().value(2);
                        menu->close();
                        if (info) info->trigger();
                    }
                });
                const QRect rect = Tree()->visualItemRect(TreeItem({label}));
                QTest::mousePress(Tree()->viewport(), Qt::RightButton, {}, rect.center());
            },
            work);
    }
};

TEST_F(CDInfoWindow, ShowsEveryFieldOfTheCurrentDisc) {
    Start({InfoCatalogue()});
    ClickItem(TreeItem({"1 Music"}));
    Frame()->UpdateCommandStates();  // as the Operations menu does when it opens
    EXPECT_TRUE(WithDialog<CDialogCDInfo>([&] { Frame()->MenuAction(cmd::kCdInfo)->trigger(); },
                                          [](CDialogCDInfo& dialog) {
                                              EXPECT_EQ(dialog.windowTitle(), "CD Info");
                                              EXPECT_EQ(Fields(dialog),
                                                        (std::vector<std::string>{"Music", "1", "home", "March 05 2003",
                                                                                  "", "good", "1", "1.000 MB"}));
                                              EXPECT_EQ(dialog.Notes()->toPlainText(), "first line\nsecond line");
                                              EXPECT_TRUE(dialog.Notes()->isReadOnly());
                                              EXPECT_FALSE(dialog.findChild<QLabel*>("1052")->text().isEmpty());
                                              // Searches all labels of the dialog, as the artist
                                              // must not turn up outside the checked fields
                                              // either.
                                              for (QLabel* label : dialog.findChildren<QLabel*>())
                                                  EXPECT_NE(label->text(), "Nobody shown");
                                          }));
}

// Texts of 300 and 400 characters must not widen the dialog past 620 pixels. The minimum size hint
// is checked too, since a layout that asks for more would push the window wider. The name must
// still be readable from the field in full.
TEST_F(CDInfoWindow, LongTextsKeepTheWindowOnTheScreen) {
    const std::string name(400, 'N');
    auto disc = LentDisc("1", name, std::string(300, 'B'), "March 05 2003");
    disc->m_strQuality = std::string(300, 'Q');
    Start({WriteCatalogue("long.qvd", {disc})});
    const std::string label = "1 " + name;
    ClickItem(TreeItem({label.c_str()}));
    EXPECT_TRUE(FromTreeMenu(label.c_str(), [&](CDialogCDInfo& dialog) {
        EXPECT_EQ(dialog.FieldText(ids::kInfoName).toStdString(), name);
        EXPECT_LE(dialog.width(), 620);
        EXPECT_LE(dialog.minimumSizeHint().width(), 620);
    }));
}

TEST_F(CDInfoWindow, TheMenuItemWaitsForACurrentDisc) {
    Start();
    Frame()->UpdateCommandStates();
    EXPECT_FALSE(Frame()->MenuAction(cmd::kCdInfo)->isEnabled());
    EXPECT_FALSE(WithDialog<CDialogCDInfo>([&] { Frame()->MenuAction(cmd::kCdInfo)->trigger(); }));

    // The second half needs a fresh application with a catalogue; a disc is selected before the
    // states are updated, and the entry is then enabled.
    m_app.reset();
    Start({InfoCatalogue()});
    ClickItem(TreeItem({"7 Photos"}));
    Frame()->UpdateCommandStates();
    EXPECT_TRUE(Frame()->MenuAction(cmd::kCdInfo)->isEnabled());
    EXPECT_TRUE(WithDialog<CDialogCDInfo>([&] { Frame()->MenuAction(cmd::kCdInfo)->trigger(); },
                                          [](CDialogCDInfo& dialog) {
                                              EXPECT_EQ(dialog.FieldText(ids::kInfoName), "Photos");
                                              EXPECT_EQ(dialog.FieldText(ids::kInfoLendDate), "");
                                              EXPECT_EQ(dialog.FieldText(ids::kInfoLocation), "home");
                                          }));
}

TEST_F(CDInfoWindow, CategoriesLastAttachedFirstUntilSorted) {
    Start({InfoCatalogue()});
    ClickItem(TreeItem({"1 Music"}));
    EXPECT_TRUE(FromTreeMenu("1 Music", [](CDialogCDInfo& dialog) {
        EXPECT_EQ(Headers(dialog.Categories()), (QStringList{"CD Categories"}));
        EXPECT_EQ(dialog.Categories()->columnWidth(0), 150);
        EXPECT_EQ(Rows(dialog.Categories()), (std::vector<std::string>{"Rock", "Pop", "Jazz"}));
        // With "true" stored at the start, the first header click sorts ascending and the second
        // descending; the gap list starts with "false" and goes descending first.
        EXPECT_EQ(dialog.Categories()->m_sortState, (listui::SortState{{"column1", "true"}}));
        ClickListHeader(dialog.Categories(), 0);
        EXPECT_EQ(Rows(dialog.Categories()), (std::vector<std::string>{"Jazz", "Pop", "Rock"}));
        ClickListHeader(dialog.Categories(), 0);
        EXPECT_EQ(Rows(dialog.Categories()), (std::vector<std::string>{"Rock", "Pop", "Jazz"}));
    }));
}

TEST_F(CDInfoWindow, FromTheTreeAndTheFileList) {
    Start({InfoCatalogue()});
    // A lent disc without files, from the tree's context menu.
    EXPECT_TRUE(FromTreeMenu("2 Backup", [](CDialogCDInfo& dialog) {
        EXPECT_EQ(Fields(dialog), (std::vector<std::string>{"Backup", "2", "Anna", "March 05 2003", "March 05 2003", "",
                                                            "0", "0.000 MB"}));
        EXPECT_TRUE(Rows(dialog.Categories()).empty());
    }));
    // The file list's "&CD Info" shows the current disc.
    ClickItem(TreeItem({"1 Music", "rock"}));
    // The selected item is the folder rock, not the disc's root; disc 1 must still be the one
    // shown, and not disc 2 from the step before.
    EXPECT_TRUE(WithDialog<CDialogCDInfo>(
        [&] {
            QTimer::singleShot(0, [] {
                if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                    QAction* info = nullptr;
                    for (QAction* a : menu->actions())
                        if (a->text() == "&CD Info") info = a;
                    menu->close();
                    if (info) info->trigger();
                }
            });
            ClickRow(0);
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), Files()->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(Files()->viewport(), &event);
        },
        [](CDialogCDInfo& dialog) { EXPECT_EQ(dialog.FieldText(ids::kInfoNumber), "1"); }));
}

}  // namespace
}  // namespace qv2::test
