// The settings dialog in the started main window: its two pages, the list copies that
// reach the settings at OK, and the pages' "Save", which writes the file at once.
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>

#include <functional>

#include "cddb/CddbSites.h"
#include "settings/DialogSettings.h"
#include "settings/DialogSheetActiveList.h"
#include "settings/DialogSheetCddb.h"
#include "shell/CommandIds.h"
#include "tests/ui/UiFixture.h"

namespace qv2::test {
namespace {

using Names = std::vector<std::string>;

class SettingsDialog : public UiTest {
protected:
    // A saved catalogue with remembered texts, opened in the window.
    void StartWithLists(const Names& search, const Names& lend) {
        CDiscList list;
        list.Append(MakeDisc("1", "Music", {}));
        list.EnsureSettings();
        list.m_pSettings.SetList(kSearchComboKey, search);
        list.m_pSettings.SetList(kLendComboKey, lend);
        m_path = m_dir.filePath("lists.qvd");
        SaveCatalogueFile(list, m_path.toStdString());
        Start({m_path});
    }

    // Runs "QV2 Settings" from the menu's command and acts on the dialog; the action closes it.
    void WithDialog(const std::function<void(CDialogSettings&)>& act) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDialogSettings*>(QApplication::activeModalWidget());
            if (!dialog) {
                ADD_FAILURE() << "the settings dialog did not open";
                return;
            }
            ran = true;
            act(*dialog);
            if (dialog->isVisible()) {
                ADD_FAILURE() << "the action left the dialog open";
                dialog->reject();
            }
        });
        ASSERT_TRUE(Doc()->OnCommand(cmd::kSettings));
        EXPECT_TRUE(ran);
    }

    static void Click(QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }
    static void ClickPage(CDialogSettings& d, const QString& name) {
        const auto items = d.PageList()->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        QTest::mouseClick(d.PageList()->viewport(), Qt::LeftButton, {},
                          d.PageList()->visualItemRect(items[0]).center());
    }
    // Chooses a list with the keyboard, as a user does in a drop-down list.
    static void ChooseList(CDialogSheetActiveList& page, const QString& name) {
        QComboBox* box = page.ListChoice();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Home);
        for (int i = 0; i < box->count() && box->currentText() != name; ++i) QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), name);
    }
    static Names Entries(CDialogSheetActiveList& page) {
        Names names;
        for (int i = 0; i < page.Entries()->count(); ++i) names.push_back(page.Entries()->item(i)->text().toStdString());
        return names;
    }
    // Ctrl+clicks the rows with these texts (the first row of each text).
    static void SelectRows(CDialogSheetActiveList& page, const Names& texts) {
        QListWidget* list = page.Entries();
        for (const std::string& text : texts) {
            const auto items = list->findItems(QString::fromStdString(text), Qt::MatchExactly);
            ASSERT_FALSE(items.empty()) << text;
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(items[0]).center());
        }
    }

    const CSettingsMap& Settings() const { return Doc()->Discs().m_pSettings; }
    CSettingsMap SettingsOnDisk() const { return LoadCatalogueFile(m_path.toStdString())->m_pSettings; }

    QString m_path;
};

TEST_F(SettingsDialog, ANewCatalogueOpensOnTheCddbPageWithTheCentralServer) {
    Start();
    WithDialog([&](CDialogSettings& d) {
        EXPECT_EQ(d.windowTitle(), "Vaultaro Settings");
        ASSERT_EQ(d.PageList()->count(), 2);
        EXPECT_EQ(d.PageList()->item(0)->text(), "Search");
        EXPECT_EQ(d.PageList()->item(1)->text(), "CDDB");
        EXPECT_TRUE(d.CddbPage()->isVisible());
        EXPECT_FALSE(d.ListPage()->isVisible());
        EXPECT_EQ(d.PageList()->currentItem()->text(), "CDDB");

        QComboBox* sites = d.CddbPage()->SiteBox();
        EXPECT_EQ(sites->currentText().toStdString(), cddb::Sites()[0].entry);
        EXPECT_EQ(sites->currentText().toStdString(), "gnudb.gnudb.org (Central Server)");
        ASSERT_EQ(sites->count(), 10);
        EXPECT_TRUE(sites->itemText(9).endsWith("(San Jose, California, USA)"));

        ClickPage(d, "Search");
        EXPECT_TRUE(d.ListPage()->isVisible());
        EXPECT_FALSE(d.CddbPage()->isVisible());
        EXPECT_TRUE(Entries(*d.ListPage()).empty());  // no list chosen yet
        ClickPage(d, "CDDB");
        EXPECT_TRUE(d.CddbPage()->isVisible());
        QTest::keyClick(d.PageList(), Qt::Key_Up);
        EXPECT_TRUE(d.ListPage()->isVisible());
        Click(d.OkButton());
    });
    EXPECT_EQ(Settings().ActiveCddbSite(), cddb::Sites()[0].entry);
    EXPECT_FALSE(Doc()->IsModified());
}

// The list page edits copies: OK puts them into the settings, Cancel drops them.
TEST_F(SettingsDialog, RemovedNamesLeaveTheListsAtOkOnly) {
    const struct {
        const char* name;
        const char* list;
        Names select;      // rows Ctrl+clicked before Remove; none: Remove All
        bool ok;
        Names search, lend;  // the settings afterwards
    } cases[] = {
        {"two lend names, OK", "Lend", {"Anna", "Carl"}, true, {"rock", "jazz"}, {"Bob", "Carl", "Dora"}},
        {"a name listed twice loses one", "Lend", {"Carl"}, true, {"rock", "jazz"}, {"Anna", "Bob", "Carl", "Dora"}},
        {"Remove All, Cancel", "Search", {}, false, {"rock", "jazz"}, {"Carl", "Anna", "Bob", "Carl", "Dora"}},
        {"Remove All, OK", "Search", {}, true, {}, {"Carl", "Anna", "Bob", "Carl", "Dora"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartWithLists({"rock", "jazz"}, {"Carl", "Anna", "Bob", "Carl", "Dora"});
        WithDialog([&](CDialogSettings& d) {
            ClickPage(d, "Search");
            CDialogSheetActiveList& page = *d.ListPage();
            ChooseList(page, c.list);
            if (std::string(c.list) == "Lend") {
                EXPECT_EQ(Entries(page), (Names{"Anna", "Bob", "Carl", "Carl", "Dora"}));  // sorted
            }
            if (c.select.empty()) {
                Click(page.RemoveAllButton());
                EXPECT_TRUE(Entries(page).empty());
            } else {
                SelectRows(page, c.select);
                Click(page.RemoveButton());
            }
            Click(c.ok ? d.OkButton() : d.CancelButton());
        });
        // The rest keeps its old order, not the sorted order of the box.
        EXPECT_EQ(Settings().BorrowerNames(), c.lend);
        EXPECT_EQ(Settings().SearchTexts(), c.search);
        EXPECT_FALSE(Doc()->IsModified());
        EXPECT_TRUE(m_messages.Texts().empty());
        m_app.reset();
    }
}

// "Save" on the list page writes the whole catalogue at once, with the edited lists,
// and leaves the modified flag and the title alone.
TEST_F(SettingsDialog, ListPageSaveWritesTheFileAndLeavesTheDocumentState) {
    StartWithLists({"rock", "jazz"}, {"Anna", "Bob"});
    Doc()->Discs()[0].m_strArtist = "Not yet saved";
    Doc()->SetModifiedFlag();
    const QString title = Frame()->windowTitle();
    WithDialog([&](CDialogSettings& d) {
        ClickPage(d, "Search");
        CDialogSheetActiveList& page = *d.ListPage();
        ChooseList(page, "Lend");
        SelectRows(page, {"Anna"});
        Click(page.RemoveButton());
        Click(page.SaveButton());
        Click(d.CancelButton());
    });
    EXPECT_TRUE(m_messages.Texts().empty());
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(Frame()->windowTitle(), title);
    EXPECT_EQ(Settings().BorrowerNames(), Names{"Bob"});  // Save stored the copy

    const auto reopened = LoadCatalogueFile(m_path.toStdString());
    EXPECT_EQ(reopened->m_pSettings.BorrowerNames(), Names{"Bob"});
    EXPECT_EQ(reopened->m_pSettings.SearchTexts(), (Names{"rock", "jazz"}));
    EXPECT_EQ((*reopened)[0].m_strArtist, "Not yet saved");  // the whole catalogue

    // The window wrote the file itself: a later File Save asks nothing.
    ASSERT_TRUE(Doc()->DoFileSave());
    EXPECT_TRUE(m_messages.Texts().empty());
}

// The CDDB page: "Defualt Site" changes the active site at once, Cancel keeps it;
// its "Save" writes the file but does not take the site shown.
TEST_F(SettingsDialog, CddbPageDefaultSiteAndSave) {
    StartWithLists({}, {});
    const std::string madrid = cddb::Sites()[6].entry;
    const std::string london = cddb::Sites()[8].entry;
    WithDialog([&](CDialogSettings& d) {
        QComboBox* sites = d.CddbPage()->SiteBox();
        sites->setCurrentIndex(sites->findText(QString::fromStdString(madrid)));
        Click(d.CddbPage()->DefaultSiteButton());
        sites->setCurrentIndex(sites->findText(QString::fromStdString(london)));
        Click(d.CddbPage()->SaveButton());
        Click(d.CancelButton());
    });
    EXPECT_EQ(Settings().ActiveCddbSite(), madrid);
    EXPECT_EQ(SettingsOnDisk().ActiveCddbSite(), madrid);
    EXPECT_FALSE(Doc()->IsModified());

    WithDialog([&](CDialogSettings& d) {
        EXPECT_EQ(d.CddbPage()->SiteBox()->currentText().toStdString(), madrid);
        Click(d.CancelButton());
    });
}

TEST_F(SettingsDialog, SaveOfACatalogueWithoutFileAsksToSaveFirst) {
    Start();
    WithDialog([&](CDialogSettings& d) {
        Click(d.CddbPage()->SaveButton());
        ClickPage(d, "Search");
        ChooseList(*d.ListPage(), "Search");
        Click(d.ListPage()->SaveButton());
        Click(d.OkButton());
    });
    EXPECT_EQ(m_messages.Texts(), (Names{"Please, save your document first.", "Please, save your document first."}));
    for (const auto& m : m_messages.Messages()) EXPECT_EQ(m.icon, MsgIcon::Information);
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files).isEmpty());
}

// A file that cannot be written (a folder took its place): the writer's text, and the
// folder is left as it was.
TEST_F(SettingsDialog, AFailedSaveSaysSo) {
    StartWithLists({"rock"}, {});
    ASSERT_TRUE(QFile::remove(m_path));
    ASSERT_TRUE(QDir().mkdir(m_path));
    m_messages.Answer({MsgAnswer::Yes});  // overwrite what changed on disk
    WithDialog([&](CDialogSettings& d) {
        Click(d.CddbPage()->SaveButton());
        Click(d.CancelButton());
    });
    ASSERT_EQ(m_messages.Texts().size(), 2u);
    EXPECT_EQ(m_messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_EQ(m_messages.Texts()[1].rfind("Failed to save document " + m_path.toStdString() + ".\n", 0), 0u)
        << m_messages.Texts()[1];
    EXPECT_TRUE(QFileInfo(m_path).isDir());
    EXPECT_TRUE(QDir(m_path).isEmpty());
}

}  // namespace
}  // namespace qv2::test
