// The converter window, driven through its widgets from the main window's command.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "collection/CategoriesView.h"
#include "collection/CategoryList.h"
#include "convert/DialogConvert.h"
#include "shell/CommandIds.h"
#include "tests/ui/UiFixture.h"

namespace qv2::test {
namespace {

// Three discs given out of order, a quoted comma in a name, two categories.
const char* const kListing =
    "Disc Number;Disc Name;Path;File Name;Size;Category\n"
    "5;Holiday;photos;beach.jpg;2048;Photos\n"
    "2;\"Music, old\";rock;song.mp3;1048576;Rock\n"
    "2;\"Music, old\";;readme.txt;10;\n"
    "9;Backup;;notes.txt;5;Photos\n";

class ConvertDialog : public UiTest {
protected:
    // Sends the command as the menu item does, or as Ctrl+A does for id 0; `drive`
    // works the open dialog. Returns whether a converter window came up.
    bool RunConverter(int id, const std::function<void(CDialogConvert&)>& drive) {
        bool shown = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDialogConvert*>(QApplication::activeModalWidget());
            if (!dialog) return;
            shown = true;
            EXPECT_EQ(dialog->parentWidget(), nullptr);
            drive(*dialog);
            if (dialog->isVisible()) dialog->reject();
        });
        if (id)
            Frame()->MenuAction(id)->trigger();
        else
            PressKey(Frame(), Qt::Key_A, Qt::ControlModifier);
        return shown;
    }
    // Chooses the file with Browse and waits until it has been read.
    static void Browse(CDialogConvert& dialog) {
        QTest::mouseClick(dialog.BrowseButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog.IsReading(), 10000);
    }
    std::vector<std::string> Categories() const { return Frame()->CategoriesPane()->AllList()->Names(); }
};

TEST_F(ConvertDialog, TakesTheDiscsOverLastFirstAndMarksTheCatalogueModified) {
    Start();
    ChooseFile(WriteBytes("listing.csv", kListing));
    QString found;
    EXPECT_TRUE(RunConverter(cmd::kConvertOldFiles, [&](CDialogConvert& dialog) {
        EXPECT_FALSE(dialog.OkButton()->isEnabled());
        Browse(dialog);
        found = dialog.FoundLabel()->text();
        EXPECT_TRUE(dialog.FileEdit()->text().endsWith("listing.csv"));
        ASSERT_TRUE(dialog.OkButton()->isEnabled());
        QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(found, "Found 3 discs, 4 files and 2 categories.");
    // The converter gives them highest number first; taken over backwards, they stand
    // in ascending order.
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"2 Music, old", "\trock", "5 Holiday", "\tphotos", "9 Backup"}));
    std::vector<std::string> numbers;
    for (const auto& disc : Doc()->Discs()) numbers.push_back(disc->m_strNumber);
    EXPECT_EQ(numbers, (std::vector<std::string>{"2", "5", "9"}));
    EXPECT_EQ(Doc()->Discs().m_pCategories, (std::vector<std::string>{"Photos", "Rock"}));
    EXPECT_EQ(Categories(), (std::vector<std::string>{"Photos", "Rock"}));
    EXPECT_EQ(Doc()->Discs().m_pSettings.size(), 3u);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(ConvertDialog, RefusesACatalogueThatHoldsDiscsWithoutOpening) {
    Start({StandardCatalogue()});
    const auto before = TreeLines();
    EXPECT_FALSE(RunConverter(0, [](CDialogConvert&) {}));  // Ctrl+A
    EXPECT_FALSE(RunConverter(cmd::kConvertOldFiles, [](CDialogConvert&) {}));
    EXPECT_EQ(m_messages.Texts(),
              (std::vector<std::string>(2, "Please, save your data first\n and use this function only with empty documents.")));
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_EQ(TreeLines(), before);
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(ConvertDialog, ABadFileOrCancelLeavesTheCatalogueAsItWas) {
    Start();
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;  // the start of what the window shows
        bool ok;              // OK is pressed after reading
    };
    const Case cases[] = {
        {"binary", QByteArray("\x00\x01\x02\xff garbage", 13), "This file cannot be converted:\nThe file is neither", true},
        {"truncated gzip", QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00", 8), "This file cannot be converted:\n", true},
        {"entity bomb",
         "<?xml version=\"1.0\"?><!DOCTYPE catalog [<!ENTITY a \"aaaa\"><!ENTITY b \"&a;&a;&a;\">]>"
         "<catalog><media name=\"&b;\" number=\"1\"/></catalog>",
         "This file cannot be converted:\n", true},
        {"good file, cancelled", kListing, "Found 3 discs", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ChooseFile(WriteBytes("bad.dat", c.bytes));
        QString found;
        bool okEnabled = true;
        EXPECT_TRUE(RunConverter(cmd::kConvertOldFiles, [&](CDialogConvert& dialog) {
            Browse(dialog);
            found = dialog.FoundLabel()->text();
            okEnabled = dialog.OkButton()->isEnabled();
            if (c.ok) QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);  // a greyed button does nothing
        }));
        EXPECT_TRUE(found.startsWith(c.message)) << found.toStdString();
        EXPECT_EQ(okEnabled, !c.ok);
        EXPECT_EQ(Tree()->topLevelItemCount(), 0);
        EXPECT_TRUE(Doc()->Discs().m_pCategories.empty());
        EXPECT_FALSE(Doc()->IsModified());
    }
    EXPECT_TRUE(m_messages.Messages().empty());
}

}  // namespace
}  // namespace qv2::test
