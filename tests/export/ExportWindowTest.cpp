// File, Export... in the main window: the dialog's choices, the file written, and
// refusals that leave nothing behind.
#include <QDialogButtonBox>
#include <QPushButton>
#include <QRadioButton>

#include <fstream>

#include "export/CatalogueExport.h"
#include "export/DialogExport.h"
#include "export/ExportCommand.h"
#include "shell/CommandIds.h"
#include "tests/ui/UiFixture.h"

namespace {

using qv2::test::UiTest;

// The defaults mean the whole catalogue as CSV, confirmed with OK, so RunExport({}) is the plain
// case.
struct Choice {
    bool html = false;
    bool currentDisc = false;
    bool cancel = false;
};

class ExportWindow : public UiTest {
protected:
    // Runs File, Export... and answers the export dialog; returns what the dialog offered.
    struct Offered {
        // Stays false if no export dialog was active when the timer fired, which lets a test tell
        // a missing dialog from a disabled choice.
        bool seen = false;
        bool currentEnabled = false;
        std::string currentText;
    };
    // The dialog is modal and trigger() does not return until it is closed, so the answer is
    // scheduled first and runs in the dialog's own event loop. A file dialog may follow, so a test
    // calls ChooseFile before this.
    Offered RunExport(Choice choice) {
        Offered offered;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<CDialogExport*>(QApplication::activeModalWidget());
            if (!dialog) return;
            offered.seen = true;
            // The state is read before any click, so it shows what the dialog offered and not what
            // the test chose.
            offered.currentEnabled = dialog->m_pCurrent->isEnabled();
            offered.currentText = dialog->m_pCurrent->text().toStdString();
            QTest::mouseClick(choice.html ? dialog->m_pHtml : dialog->m_pCsv, Qt::LeftButton);
            QTest::mouseClick(choice.currentDisc ? dialog->m_pCurrent : dialog->m_pWhole, Qt::LeftButton);
            auto* buttons = dialog->findChild<QDialogButtonBox*>();
            QTest::mouseClick(buttons->button(choice.cancel ? QDialogButtonBox::Cancel : QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        Frame()->MenuAction(qv2::cmd::kFileExport)->trigger();
        // Lets a timer that has not fired yet run now, while the locals it captured by reference
        // still exist.
        QApplication::processEvents();
        return offered;
    }
    static std::string Read(const QString& path) {
        std::ifstream in(path.toStdString(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    int FilesInFolder() const { return static_cast<int>(QDir(m_dir.path()).entryList(QDir::Files).size()); }
};

TEST_F(ExportWindow, WholeCatalogueAsCsv) {
    Start({StandardCatalogue()});
    const QString out = m_dir.filePath("all.csv");
    // The answer to the file dialog must be in place before the command runs, because RunExport
    // returns only when the export is over.
    ChooseFile(out);
    const Offered offered = RunExport({});
    ASSERT_TRUE(offered.seen);
    EXPECT_EQ(offered.currentText, "The current disc: " + Doc()->m_pCurrentDisc.Label());
    const std::string csv = Read(out);
    EXPECT_EQ(csv.rfind(qv2::exporting::kCsvHeader, 0), 0u);
    EXPECT_NE(csv.find("1,Music,e:\\rock\\live\\,Concert.mp3,2097152,,home,,March 05 2003\r\n"), std::string::npos)
        << csv;
    EXPECT_NE(csv.find("2,Backup,e:\\docs\\,letter.doc,2048,,home,,March 05 2003\r\n"), std::string::npos);
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 8);  // header and seven files
    EXPECT_TRUE(m_messages.Texts().empty());
    // Exporting only reads the document, so it must not cause a question about saving on closing.
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(ExportWindow, CurrentDiscAsHtml) {
    Start({StandardCatalogue()});
    // Selecting the disc in the tree makes it the current one, which the dialog's label below
    // confirms.
    ClickItem(TreeItem({"2 Backup"}));
    const QString out = m_dir.filePath("backup");  // the extension is added
    ChooseFile(out);
    const Offered offered = RunExport({.html = true, .currentDisc = true});
    EXPECT_TRUE(offered.currentEnabled);
    EXPECT_EQ(offered.currentText, "The current disc: 2 Backup");
    const std::string html = Read(out + ".html");
    EXPECT_NE(html.find("<title>2 Backup</title>"), std::string::npos);
    EXPECT_NE(html.find("\"letter.doc\""), std::string::npos);
    EXPECT_EQ(html.find("Song.MP3"), std::string::npos) << "a file of another disc";
    EXPECT_NE(html.find("<p class=\"summary\">1 disc, 1 file, "), std::string::npos);
}

TEST_F(ExportWindow, NewCatalogueOffersNoCurrentDisc) {
    Start();
    ChooseFile(m_dir.filePath("empty.csv"));
    // The request for the current disc has no effect, so the whole catalogue stays selected. As it
    // has no files, the CSV is the header alone.
    const Offered offered = RunExport({.currentDisc = true});  // the click on a disabled button does nothing
    EXPECT_FALSE(offered.currentEnabled);
    EXPECT_EQ(Read(m_dir.filePath("empty.csv")), qv2::exporting::kCsvHeader);
}

TEST_F(ExportWindow, RefusalsLeaveNothing) {
    const QString catalogue = StandardCatalogue();
    // Taken before the window opens the catalogue, to compare byte for byte after the refusals.
    const std::string before = Read(catalogue);
    Start({catalogue});

    // Cancel in the dialog: no file dialog follows (an unexpected one fails the test).
    RunExport({.cancel = true});

    // A folder that does not exist: the user is told why, no file appears.
    ChooseFile(m_dir.filePath("missing/out.csv"));
    RunExport({});
    // Fatal on failure, because the next lines index the first message.
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].icon, qv2::MsgIcon::Error);
    EXPECT_NE(m_messages.Texts()[0].find("The export failed. Nothing was written."), std::string::npos);
    EXPECT_NE(m_messages.Texts()[0].find("No such file or directory"), std::string::npos) << m_messages.Texts()[0];

    // The open catalogue itself is never replaced.
    m_messages.Clear();
    ChooseFile(catalogue);
    RunExport({.html = true});
    // Comparing the whole list also proves that no second message was shown.
    EXPECT_EQ(m_messages.Texts(), std::vector<std::string>{qv2::exporting::kReplacesCatalogueMessage});
    EXPECT_EQ(Read(catalogue), before);
    // The catalogue is still the only file in the folder after all three attempts.
    EXPECT_EQ(FilesInFolder(), 1);
}

// Builds the dialog directly, without running it. The button text keeps the start of the label
// while the width stays bounded, and the tooltip carries the full label, so nothing is lost to the
// user.
TEST_F(ExportWindow, ALongDiscNameKeepsTheDialogOnTheScreen) {
    const QString label = "1 " + QString(400, 'N');
    CDialogExport dialog(1, label);
    EXPECT_LE(dialog.minimumSizeHint().width(), 700);
    EXPECT_TRUE(dialog.m_pCurrent->text().startsWith("The current disc: 1 NNN"));
    EXPECT_EQ(dialog.m_pCurrent->toolTip(), label);
}

}  // namespace
