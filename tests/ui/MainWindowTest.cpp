// Start-up, the main frame, the menu and the document commands.
#include <QMenu>
#include <QMenuBar>
#include <QAbstractButton>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBrowser>

#include <functional>

#include "collection/CategoriesView.h"
#include "collection/CommandsView.h"
#include "platform/qt/QtMessageBox.h"
#include "scan/DialogScan.h"
#include "scan/ScanThread.h"
#include "shell/CommandIds.h"
#include "shell/HelpWindow.h"
#include "tests/ui/UiFixture.h"

namespace qv2::test {
namespace {

using MainWindow = UiTest;

// Start without arguments must give a document that already holds its three default settings
// entries in this order, although no file was read. The fixture's message recorder stays empty, so
// a normal start shows no box.
TEST_F(MainWindow, StartsWithoutFileMaximisedAndEmpty) {
    Start();
    EXPECT_EQ(Frame()->windowTitle(), "Vaultaro - QV2.2");
    EXPECT_TRUE(Frame()->windowState() & Qt::WindowMaximized);
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
    EXPECT_EQ(Files()->model()->rowCount(), 0);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetTitle(), "Untitled");
    const auto& settings = Doc()->Discs().m_pSettings.Entries();
    // This has to be an ASSERT, since the lines below index the entries and would read past the
    // end of a shorter list.
    ASSERT_EQ(settings.size(), 3u);
    EXPECT_EQ(settings[0].first, "SearchCombo");
    EXPECT_EQ(settings[1].first, "LendCombo");
    EXPECT_EQ(settings[2].first, "CDDB");
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(MainWindow, FourPanesInOrderAtTheirWidths) {
    // The widths come from the frame, not from what the panes' texts need: a machine
    // with wider fonts gets the same panes.
    const struct RestoreFont {
        // The font is taken when the object is built and put back in its destructor, so it is also
        // restored when an ASSERT leaves the test early. The application font is global and would
        // otherwise leak into later tests.
        QFont font = QApplication::font();
        ~RestoreFont() { QApplication::setFont(font); }
    } defaultFont;
    // 0 stands for the machine's own font; 15 and 22 are pixel sizes. The font must be set before
    // Start, so that the panes are built and laid out with it.
    for (int pixels : {0, 15, 22}) {
        SCOPED_TRACE(pixels);
        QFont font = defaultFont.font;
        if (pixels) font.setPixelSize(pixels);
        QApplication::setFont(font);
        Start();
        QSplitter* splitter = Frame()->Splitter();
        ASSERT_EQ(splitter->count(), 4);
        const char* classes[] = {"CCommandsView", "CLeftView", "CQV2View", "CCategoriesView"};
        for (int i = 0; i < 4; ++i) {
            QWidget* pane = splitter->widget(i);
            if (auto* scroller = qobject_cast<QScrollArea*>(pane)) pane = scroller->widget();  // the panel scrolls
            EXPECT_STREQ(pane->metaObject()->className(), classes[i]);
            // The document finds its views by class name, so renaming one of these classes breaks
            // the lookup as well as this test. The frame is not a view, hence the null expected
            // for it further down.
            EXPECT_EQ(Doc()->FindView(classes[i])->Widget(), pane);
        }
        const QList<int> sizes = splitter->sizes();
        // The fixed widths need room: 255 + 200 + 165 = 620, and 1500 - 620 leaves 880, enough for
        // the 800 asked of the file list below. On a narrower screen the test stops here, because
        // its numbers would not hold.
        ASSERT_GE(splitter->width(), 1500) << Frame()->width();
        EXPECT_EQ(sizes[0], 255);
        EXPECT_EQ(sizes[1], 200);
        EXPECT_EQ(sizes[3], 165);
        EXPECT_GE(sizes[2], 800);
        EXPECT_EQ(Doc()->FindView("CMainFrame"), nullptr);
        // The whole program goes at the end of each pass, so that the next Start builds a new
        // frame under the next font.
        m_app.reset();
    }
    // The three side panes take 620, so 940 leaves the file list 320. At 800 the list gets 800 * 2
    // / 5 = 320 and the other 480 is split as 255 : 200 : 165. That gives 197 and 154 after
    // rounding down, and the last pane takes the remaining 129, so the sum stays 800.
    EXPECT_EQ(CMainFrame::InitialPaneWidths(940), (QList<int>{255, 200, 320, 165}));
    // Narrower than that, the file list keeps two fifths and the other panes share the rest.
    EXPECT_EQ(CMainFrame::InitialPaneWidths(800), (QList<int>{197, 154, 320, 129}));
    EXPECT_EQ(CMainFrame::InitialPaneWidths(1620), (QList<int>{255, 200, 1000, 165}));
}

TEST_F(MainWindow, ASmallRestoredWindowKeepsTheFileListUsableAndCanBeMadeLower) {
    Start({StandardCatalogue()});
    // The frame starts maximised, so it has to be put back to normal before a size of its own can
    // take effect. The events are processed afterwards so that the splitter has its new sizes when
    // they are read.
    Frame()->showNormal();
    Frame()->resize(811, 480);
    QApplication::processEvents();
    // The panel scrolls instead of holding the window at its own height.
    EXPECT_LE(Frame()->minimumSizeHint().height(), 480);
    EXPECT_LE(Frame()->height(), 480);
    const QList<int> sizes = Frame()->Splitter()->sizes();
    const int total = sizes[0] + sizes[1] + sizes[2] + sizes[3];
    EXPECT_LE(total, Frame()->Splitter()->width());
    // The share is measured against the sum of the panes, not the splitter's width, because the
    // splitter's handles take some of that width. The division is on integers and rounds down.
    EXPECT_GE(sizes[2], total * 2 / 5) << sizes[0] << " " << sizes[1] << " " << sizes[2] << " " << sizes[3];
    EXPECT_LT(sizes[3], 165);  // the categories give way as well
    auto* scroller = qobject_cast<QScrollArea*>(Frame()->Splitter()->widget(0));
    ASSERT_NE(scroller, nullptr);
    // A scroll range above zero shows that the panel is taller than its viewport: its content is
    // reached by scrolling and was not squeezed to fit.
    EXPECT_GT(scroller->verticalScrollBar()->maximum(), 0);
}

TEST_F(MainWindow, MenuTextsPicturesAndIconCommandStates) {
    Start();
    std::vector<std::string> items;
    for (QAction* menuAction : Frame()->menuBar()->actions()) {
        items.push_back(menuAction->text().toStdString());
        // Each entry of the menu bar must own a menu, as the pointer is used unchecked. Separators
        // and hidden actions are left out, and the two leading spaces mark an item as belonging to
        // the title above it.
        for (QAction* action : menuAction->menu()->actions())
            if (!action->isSeparator() && action->isVisible()) items.push_back("  " + action->text().toStdString());
    }
    const std::vector<std::string> expected = {
        "&File", "  &New\tCtrl+N", "  &Open...\tCtrl+O", "  &Save\tCtrl+S", "  Save &As...", "  Export...",
        "  Convert Old Files\tCtrl+A", "  Recent File", "  E&xit",
        "&Operations", "  CD Scan\tCtrl+Y", "  Find Gapes\tCtrl+G", "  Delete CD\tDel", "  CDDB\tCtrl+D", "  CD Info",
        "&Options", "  QV2 Settings", "  Chat With Friends",
        "&View", "  Large Icons", "  Small Icons",
        "&Lend", "  CD Lend / Borrow\tCtrl+Enter", "  Get Back\tCtrl+B", "  Show Available CDs\tCtrl+H",
        "  Show Non-Available CDs\tCtrl+Enter",
        "&Search", "  CD Search\tCtrl+Q", "  File Search\tCtrl+Enter", "  Find Duplicates",
        "&Help", "  QV2 Help", "  Tips And Tricks", "  &About QV2..."};
    // One comparison covers texts, order and grouping, so a new or moved item has to be entered in
    // the list at its place. The part after the tab is only the key text shown to the user.
    EXPECT_EQ(items, expected);

    for (int id : {57664, 32818, 57603, 57601, 57600, 32798, 32800, 32804, 32805, 32812, 32813, 32794, 32792, 32822,
                   32803, 32802, 32801, 32795, 32796, 32797, 32806}) {
        // The ASSERT guards the next line, which uses the pointer. The id is printed because the
        // loop gives no other hint which command failed.
        ASSERT_NE(Frame()->MenuAction(id), nullptr) << id;
        EXPECT_FALSE(Frame()->MenuAction(id)->icon().isNull()) << id;
    }
    // With no recent file the first slot is still visible, as the list above shows, but it is
    // disabled.
    EXPECT_FALSE(Frame()->MenuAction(cmd::kFileMru1)->isEnabled());

    // No menu is opened here, so the states are refreshed by hand. Of the two icon commands the
    // one for the current mode is disabled: small icons at the start, large icons after the
    // trigger below.
    Frame()->UpdateCommandStates();
    EXPECT_TRUE(Frame()->MenuAction(cmd::kLargeIcons)->isEnabled());
    EXPECT_FALSE(Frame()->MenuAction(cmd::kSmallIcons)->isEnabled());
    Frame()->MenuAction(cmd::kLargeIcons)->trigger();
    Frame()->UpdateCommandStates();
    EXPECT_EQ(Doc()->m_bLargeIcons, 1);
    EXPECT_EQ(Files()->iconSize(), QSize(32, 32));
    EXPECT_FALSE(Frame()->MenuAction(cmd::kLargeIcons)->isEnabled());
    EXPECT_TRUE(Frame()->MenuAction(cmd::kSmallIcons)->isEnabled());
    Frame()->MenuAction(cmd::kSmallIcons)->trigger();
    EXPECT_EQ(Doc()->m_bLargeIcons, 0);
    EXPECT_EQ(Files()->iconSize(), QSize(16, 16));
}

TEST_F(MainWindow, AcceleratorTable) {
    Start();
    const std::vector<std::pair<int, QKeySequence>> table = {
        {32810, QKeySequence(Qt::CTRL | Qt::Key_A)}, {32817, QKeySequence(Qt::CTRL | Qt::Key_B)},
        {32798, QKeySequence(Qt::CTRL | Qt::Key_D)}, {32796, QKeySequence(Qt::CTRL | Qt::Key_G)},
        {32815, QKeySequence(Qt::CTRL | Qt::Key_H)}, {57600, QKeySequence(Qt::CTRL | Qt::Key_N)},
        {57601, QKeySequence(Qt::CTRL | Qt::Key_O)}, {32814, QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {57603, QKeySequence(Qt::CTRL | Qt::Key_S)}, {32811, QKeySequence(Qt::Key_Delete)},
        {32819, QKeySequence(Qt::Key_F2)},           {32808, QKeySequence(Qt::CTRL | Qt::Key_Return)},
        {32816, QKeySequence(Qt::CTRL | Qt::Key_X)}, {32795, QKeySequence(Qt::CTRL | Qt::Key_Y)}};
    // Equal sizes together with the lookup of each id below mean that there is no accelerator
    // beyond this table. A new one has to be added here too.
    EXPECT_EQ(Frame()->Accelerators().size(), table.size());
    for (const auto& [id, keys] : table) {
        QAction* action = Frame()->AcceleratorAction(id);
        ASSERT_NE(action, nullptr) << id;
        // An action may carry several key sequences, so the test looks for the expected one among
        // them and does not compare the whole list.
        EXPECT_TRUE(action->shortcuts().contains(keys)) << id;
    }
    // The menu items carry shortcut texts only, so no key is claimed twice.
    for (QAction* menuAction : Frame()->menuBar()->actions())
        for (QAction* action : menuAction->menu()->actions()) EXPECT_TRUE(action->shortcut().isEmpty());
}

TEST_F(MainWindow, StartsWithTheCatalogueOfTheCommandLine) {
    const QString path = StandardCatalogue();
    Start({path});
    // A catalogue named on the command line leaves the start-up caption as it is. After File Open
    // the caption carries the file name instead, as the tests of the open command show.
    EXPECT_EQ(Frame()->windowTitle(), "Vaultaro - QV2.2");
    EXPECT_EQ(Doc()->GetPathName(), QFileInfo(path).absoluteFilePath());
    // Each tab stands for one level below the disc, so "live" lies inside "rock" while "jazz" is
    // its sibling. The lines without a tab are the three discs.
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"1 Music", "\trock", "\t\tlive", "\tjazz", "2 Backup", "\tdocs",
                                                     "7 Photos"}));
    // The first disc is current and its top folder listed.
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, "1");
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"readme|0.000 MB|TXT", "autorun|0.000 MB|"}));
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(MainWindow, StartWithAFileThatDoesNotOpenEndsTheProgram) {
    // The length is given explicitly because the data contains a zero byte. Without it the array
    // would end after the first byte.
    const QString damaged = WriteBytes("damaged.qvd", QByteArray("\x01\x00\xff\xff", 4));
    for (const QString& path : {damaged, m_dir.filePath("missing.qvd")}) {
        m_messages.Clear();
        // The test builds its own program object for each path, since InitInstance must return
        // false here. The recorder is cleared first, so exactly one message belongs to each path.
        CQV2App app;
        EXPECT_FALSE(app.InitInstance({path}));
        ASSERT_EQ(m_messages.Messages().size(), 1u);
        // Searching backwards from position 0 can only match at the very start, so this checks the
        // beginning of the text and leaves the rest open.
        EXPECT_EQ(m_messages.Texts()[0].rfind("Failed to open document", 0), 0u) << m_messages.Texts()[0];
    }
}

TEST_F(MainWindow, FailedOpenWhileRunningKeepsTheOpenCatalogue) {
    const QString standard = StandardCatalogue();
    Start({standard});
    const int discs = Tree()->topLevelItemCount();
    const std::string currentNumber = Doc()->m_pCurrentDisc.m_strNumber;
    const QString title = Frame()->windowTitle();
    // The flag is set so that the open command has something to ask about. It also has to survive:
    // answering No gives up the changes only if the other file really loads, so the flag must not
    // be cleared before that.
    Doc()->SetModifiedFlag();
    m_messages.Answer({MsgAnswer::No});  // do not save the changes before opening
    const QString damaged = WriteBytes("damaged.qvd", QByteArray("\x02\x00\x00\x00", 4));
    // The path is set before the command runs, because trigger returns only when the command has
    // finished.
    ChooseFile(damaged);
    Frame()->MenuAction(cmd::kFileOpen)->trigger();
    // The first message is the question about saving, the second the failure. The count is
    // asserted because the second one is read by its index.
    ASSERT_EQ(m_messages.Messages().size(), 2u);
    EXPECT_EQ(m_messages.Texts()[1].rfind("Failed to open document", 0), 0u);
    // The failure text also says at which byte of the file the reading stopped.
    EXPECT_NE(m_messages.Texts()[1].find("at byte"), std::string::npos);
    EXPECT_FALSE(Doc()->Discs().empty());
    EXPECT_EQ(Tree()->topLevelItemCount(), discs);
    EXPECT_EQ(Doc()->GetPathName(), standard);
    EXPECT_EQ(Frame()->windowTitle(), title);
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_strNumber, currentNumber);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(MainWindow, ZeroLengthFileIsAnEmptyCatalogueWithDefaults) {
    // A file of no bytes counts as a valid catalogue and gets the same number of default settings
    // as a start without a file. The four damaged bytes used in the tests above are refused
    // instead.
    Start({WriteBytes("empty.qvd", {})});
    EXPECT_TRUE(Doc()->Discs().empty());
    EXPECT_EQ(Doc()->Discs().m_pSettings.size(), 3u);
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(MainWindow, NewAndOpenAskToSaveAModifiedCatalogue) {
    const QString first = StandardCatalogue();
    const QString second = WriteCatalogue("second.qvd", {MakeDisc("3", "Other", {})});
    Start({first});

    // Cancel: nothing happens.
    Doc()->SetModifiedFlag();
    m_messages.Answer({MsgAnswer::Cancel});
    Frame()->MenuAction(cmd::kFileNew)->trigger();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Messages()[0].buttons, MsgButtons::YesNoCancel);
    EXPECT_EQ(m_messages.Texts()[0], "Save changes to " + QFileInfo(first).absoluteFilePath().toStdString() + "?");
    // Cancel leaves the document modified, so the open command below asks again and uses up the No
    // that is queued for it.
    EXPECT_EQ(Doc()->Discs().size(), 3u);

    // No: the changes go, the other catalogue opens.
    m_messages.Answer({MsgAnswer::No});
    ChooseFile(second);
    Frame()->MenuAction(cmd::kFileOpen)->trigger();
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"3 Other"}));
    EXPECT_EQ(Frame()->windowTitle(), "QV2 - second.qvd");

    // Yes: saved first, then a new catalogue.
    Doc()->Discs()[0].m_strName = "Renamed";
    // The name was assigned straight to the disc's member, which the document cannot notice, so
    // the flag is set by hand. Without it New would not ask and nothing would be written.
    Doc()->SetModifiedFlag();
    m_messages.Answer({MsgAnswer::Yes});
    Frame()->MenuAction(cmd::kFileNew)->trigger();
    EXPECT_TRUE(Doc()->Discs().empty());
    EXPECT_EQ(Frame()->windowTitle(), "QV2 - Untitled");
    // The file is read back from disk, because New has already emptied the document and only the
    // file can show that the save came first.
    auto saved = LoadCatalogueFile(second.toStdString());
    EXPECT_EQ((*saved)[0].m_strName, "Renamed");
}

TEST_F(MainWindow, SaveOfAnUntitledCatalogueAsksForAName) {
    Start();
    auto disc = MakeDisc("4", "Fresh", {"\tdata"}, {{"e:\\data\\", "a.bin", "5"}});
    Doc()->Discs().Append(disc);
    Doc()->SetModifiedFlag();
    // The chosen name has no extension; the save adds ".qvd", as the path and the caption below
    // show.
    ChooseFile(m_dir.filePath("named"));
    PressKey(Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ(Doc()->GetPathName(), m_dir.filePath("named.qvd"));
    EXPECT_EQ(Frame()->windowTitle(), "QV2 - named.qvd");
    auto saved = LoadCatalogueFile(m_dir.filePath("named.qvd").toStdString());
    ASSERT_EQ(saved->size(), 1u);
    // The tree text is built from number, space and name, followed by the folder lines. Each line,
    // the last one included, ends in CR LF: "4 Fresh", then a tab and "data".
    EXPECT_EQ((*saved)[0].m_strTree, "4 Fresh\r\n\tdata\r\n");
}

TEST_F(MainWindow, FailedSaveKeepsTheCatalogueModified) {
    Start({StandardCatalogue()});
    Doc()->SetModifiedFlag();
    // The folders of this path do not exist, so the file cannot be created. The document must stay
    // modified, or closing the window would drop the changes without a question.
    ChooseFile(m_dir.filePath("no/such/folder/x.qvd"));
    Frame()->MenuAction(cmd::kFileSaveAs)->trigger();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0].rfind("Failed to save document", 0), 0u);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(MainWindow, SaveAfterAnOutsideChangeAsksBeforeOverwriting) {
    const QString path = StandardCatalogue();
    Start({path});
    const std::string question = "The catalogue was changed by another program since it was opened. Overwrite it?";
    // Another program adds a disc after the window read the file.
    const QString outside = WriteCatalogue("outside.qvd", {MakeDisc("9", "Outside", {})});
    // QFile::copy does not overwrite an existing file, so the old one has to be removed first.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::copy(outside, path));
    // The outside content is kept in serialised form. After the answer No the file must still give
    // the same bytes, which shows that the refused save wrote nothing.
    const std::string outsideBytes = qv2::SerializeCatalogue(*LoadCatalogueFile(path.toStdString()));

    Doc()->Discs()[0].m_strName = "Mine";
    Doc()->SetModifiedFlag();
    m_messages.Answer({MsgAnswer::No});
    PressKey(Frame(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0], question);
    EXPECT_EQ(m_messages.Messages()[0].buttons, MsgButtons::YesNo);
    EXPECT_TRUE(Doc()->IsModified());
    EXPECT_EQ(qv2::SerializeCatalogue(*LoadCatalogueFile(path.toStdString())), outsideBytes);

    // Clearing the recorder makes the count below cover only the second save. The document is
    // still modified from the refused one, so the flag need not be set again.
    m_messages.Clear();
    m_messages.Answer({MsgAnswer::Yes});
    PressKey(Frame(), Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_FALSE(Doc()->IsModified());
    EXPECT_EQ((*LoadCatalogueFile(path.toStdString()))[0].m_strName, "Mine");

    // The file is now the window's own: the next save asks nothing.
    m_messages.Clear();
    Doc()->SetModifiedFlag();
    PressKey(Frame(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_FALSE(Doc()->IsModified());
}

TEST_F(MainWindow, RecentFilesAreKeptAndOpenAgain) {
    // The list keeps real paths: the temporary folder may sit behind a link.
    const QString a = QFileInfo(WriteCatalogue("a.qvd", {MakeDisc("1", "A", {})})).canonicalFilePath();
    const QString b = QFileInfo(WriteCatalogue("b&c.qvd", {MakeDisc("2", "B", {})})).canonicalFilePath();
    Start({a});
    ChooseFile(b);
    Frame()->MenuAction(cmd::kFileOpen)->trigger();
    // The newest file comes first, and the file given at start is listed as well as the one opened
    // from the menu.
    EXPECT_EQ(m_app->RecentFiles().Files(), (QStringList{b, a}));
    EXPECT_FALSE(Frame()->MenuAction(cmd::kFileMru1)->text().contains("Recent File"));
    // The "&" of a file name is shown, not taken for a mnemonic.
    EXPECT_EQ(Frame()->MenuAction(cmd::kFileMru1)->text(), "&1 " + QString(b).replace("&", "&&"));

    // The ids of the slots follow each other, so the first id plus one is the second entry, here
    // a. Opening it moves it to the front, which is why the next start expects a before b.
    Frame()->MenuAction(cmd::kFileMru1 + 1)->trigger();
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"1 A"}));

    // The list lives in the per-user store: a new start sees it.
    m_app.reset();
    Start();
    EXPECT_EQ(m_app->RecentFiles().Files(), (QStringList{a, b}));

    // A recent file that went away leaves the list when it fails to open.
    QFile::remove(b);
    // After the restart b is in the second slot. Its entry goes only when opening fails, not at
    // the moment the file disappears.
    Frame()->MenuAction(cmd::kFileMru1 + 1)->trigger();
    EXPECT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_app->RecentFiles().Files(), (QStringList{a}));
}

TEST_F(MainWindow, RecentListHoldsFour) {
    platform::CRecentFileList list;
    // Six names go into a list of four, which leaves f5, f4, f3, f2. Adding f3 again moves it to
    // the front without pushing anything out, so the result is f3, f5, f4, f2. The files are never
    // created: the list does not check that they exist.
    for (int i = 0; i < 6; ++i) list.Add(m_dir.filePath(QString("f%1.qvd").arg(i)));
    list.Add(m_dir.filePath("f3.qvd"));
    EXPECT_EQ(list.Files(), (QStringList{m_dir.filePath("f3.qvd"), m_dir.filePath("f5.qvd"), m_dir.filePath("f4.qvd"),
                                          m_dir.filePath("f2.qvd")}));
}

TEST_F(MainWindow, DroppingTwoFilesOpensTheFirst) {
    const QString a = WriteCatalogue("a.qvd", {MakeDisc("1", "A", {})});
    const QString b = WriteCatalogue("b.qvd", {MakeDisc("2", "B", {})});
    Start();
    // The events hold only a pointer to this data and do not own it, so it has to outlive their
    // delivery.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(a), QUrl::fromLocalFile(b)});
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so the empty tree checked below shows that the drop handler only
    // queued the opening. It runs when the events are processed.
    QApplication::sendEvent(Frame(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The catalogue opens once the drop has ended.
    EXPECT_TRUE(TreeLines().empty());
    QApplication::processEvents();
    EXPECT_EQ(TreeLines(), (std::vector<std::string>{"1 A"}));
    EXPECT_EQ(Doc()->GetPathName(), a);

    // A modified catalogue: the question comes first; Cancel keeps it.
    Doc()->SetModifiedFlag();
    m_messages.Answer({MsgAnswer::Cancel});
    QMimeData second;
    second.setUrls({QUrl::fromLocalFile(b)});
    QDragEnterEvent enterAgain(QPoint(10, 10), Qt::CopyAction, &second, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame(), &enterAgain);
    QDropEvent again(QPointF(10, 10), Qt::CopyAction, &second, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Frame(), &again);
    QApplication::processEvents();
    // The single message is the question about saving; the first drop asked nothing, as the
    // document was unmodified then. The events have to be processed before the count, because the
    // question comes with the queued opening.
    EXPECT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(Doc()->GetPathName(), a);
    EXPECT_TRUE(Doc()->IsModified());
}

TEST_F(MainWindow, ClosingAModifiedCatalogueAsks) {
    Start({StandardCatalogue()});
    Doc()->SetModifiedFlag();
    m_messages.Answer({MsgAnswer::Cancel});
    // close returns false when the frame refuses the close event, which is how Cancel keeps the
    // window open. Each attempt asks anew, hence two messages at the end.
    EXPECT_FALSE(Frame()->close());
    EXPECT_TRUE(Frame()->isVisible());
    m_messages.Answer({MsgAnswer::No});
    EXPECT_TRUE(Frame()->close());
    EXPECT_EQ(m_messages.Messages().size(), 2u);
}

// Only the test's own data folder: a guide installed on the machine must not count.
class GuideFolder {
public:
    // The members below are initialised before this body runs, so they still see the old value of
    // the variable. Saving it in the body after qputenv would keep the replaced value instead.
    explicit GuideFolder(const QString& emptyDataDir) { qputenv("XDG_DATA_DIRS", emptyDataDir.toLocal8Bit()); }
    ~GuideFolder() {
        // The guide lies in the writable data folder, which the variable does not control, so it
        // is deleted here. Otherwise a later test that expects no guide would find it.
        if (!m_guide.isEmpty()) QFile::remove(m_guide);
        m_wasSet ? qputenv("XDG_DATA_DIRS", m_saved) : qunsetenv("XDG_DATA_DIRS");
    }
    // Installs a guide in a data folder of the desktop; returns its path.
    QString Install() {
        // On Linux the writable location follows XDG_DATA_HOME, not XDG_DATA_DIRS, so the
        // constructor's change does not move it.
        const QString dataDir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + "/qv2";
        QDir().mkpath(dataDir);
        QFile guide(dataDir + "/qv2-help.html");
        // An ASSERT cannot be used here: it returns without a value, and this function returns a
        // string.
        EXPECT_TRUE(guide.open(QIODevice::WriteOnly));
        guide.write("<html><body><h1>Guide</h1><p><a href=\"#tips\">tips</a></p>"
                    "<h2 id=\"tips\">Tips and tricks</h2><p>Drop a file.</p></body></html>");
        guide.close();
        // The canonical path is asked for after the file was written, since Qt returns an empty
        // string for a file that does not exist. It also resolves links, so callers can compare it
        // with the address that is opened.
        m_guide = QFileInfo(guide.fileName()).canonicalFilePath();
        return m_guide;
    }

private:
    QByteArray m_saved = qgetenv("XDG_DATA_DIRS");
    // qgetenv gives an empty array both for an unset variable and for an empty one. This flag
    // tells them apart, so the destructor can remove the variable again if it was not there.
    bool m_wasSet = qEnvironmentVariableIsSet("XDG_DATA_DIRS");
    QString m_guide;
};

TEST_F(MainWindow, HelpOpensTheShippedGuideOrSaysItIsMissing) {
    // The named folder is never created, so no guide is found until Install is called.
    GuideFolder folder(m_dir.filePath("no-shared-data"));
    Start();
    Frame()->MenuAction(cmd::kHelp)->trigger();
    ASSERT_EQ(m_messages.Messages().size(), 1u);
    EXPECT_EQ(m_messages.Texts()[0], "Could Not Find Help Files.");
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Error);
    EXPECT_TRUE(m_desktop.Opened().empty());
    EXPECT_EQ(OpenHelpWindow(), nullptr);

    const QString guide = folder.Install();
    m_messages.Clear();
    Frame()->MenuAction(cmd::kHelp)->trigger();
    EXPECT_TRUE(m_messages.Messages().empty());
    ASSERT_EQ(m_desktop.Opened().size(), 1u);
    EXPECT_EQ(m_desktop.Opened()[0], QUrl::fromLocalFile(guide));
    EXPECT_EQ(OpenHelpWindow(), nullptr);

    // The desktop cannot open it: the program shows the guide itself.
    m_desktop.Succeed(false);
    Frame()->MenuAction(cmd::kHelp)->trigger();
    EXPECT_TRUE(m_messages.Messages().empty());
    CHelpWindow* window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->Browser()->source(), QUrl::fromLocalFile(guide));
    EXPECT_TRUE(window->Browser()->toPlainText().contains("Drop a file."));
    // Links are followed inside the window, which the jump from the guide's first page to its tips
    // needs.
    EXPECT_TRUE(window->Browser()->openLinks());
    // Asked again, the same window comes forward.
    Frame()->MenuAction(cmd::kHelp)->trigger();
    EXPECT_EQ(OpenHelpWindow(), window);
    window->close();
    // The closed window is deleted through a posted event. It is delivered here explicitly, so
    // that the lookup below no longer finds the window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(OpenHelpWindow(), nullptr);
}

TEST_F(MainWindow, TipsAndTricksOpensTheSettingOrTheGuidesTips) {
    GuideFolder folder(m_dir.filePath("no-shared-data"));
    Start();
    QUrl tips = QUrl::fromLocalFile(folder.Install());
    // The fragment matches the id of the heading in the installed guide, so the expected address
    // is the guide's own plus "#tips".
    tips.setFragment("tips");
    QSettings store(QSettings::NativeFormat, QSettings::UserScope, "QV2", "QV2");
    struct Case {
        const char* stored;  // nullptr: not set
        QUrl opened;
    };
    for (const Case& c : {Case{nullptr, tips},
                          Case{"https://tips.example.org/qv2?page=1", QUrl("https://tips.example.org/qv2?page=1")},
                          Case{"not an address", tips}}) {
        SCOPED_TRACE(c.opened.toString().toStdString());
        if (c.stored)
            store.setValue("Settings/TipsAndTricks", c.stored);
        else
            store.remove("Settings/TipsAndTricks");
        // The test writes through a settings object of its own. sync brings the change to the
        // store before the command reads it.
        store.sync();
        // The recorder keeps the addresses of the earlier cases, so the count is compared with its
        // value before the trigger and not with 1.
        const std::size_t before = m_desktop.Opened().size();
        Frame()->MenuAction(cmd::kTipsAndTricks)->trigger();
        ASSERT_EQ(m_desktop.Opened().size(), before + 1);
        EXPECT_EQ(m_desktop.Opened().back(), c.opened);
    }
    EXPECT_TRUE(m_messages.Messages().empty());
    EXPECT_EQ(OpenHelpWindow(), nullptr);

    // The user's own page is not replaced when the desktop fails; the guide's tips are.
    m_desktop.Succeed(false);
    store.setValue("Settings/TipsAndTricks", "https://tips.example.org/qv2");
    store.sync();
    Frame()->MenuAction(cmd::kTipsAndTricks)->trigger();
    EXPECT_EQ(OpenHelpWindow(), nullptr);
    // With the setting gone the command falls back to the guide. The desktop still fails, so this
    // time the program's own window opens, at the tips.
    store.remove("Settings/TipsAndTricks");
    store.sync();
    Frame()->MenuAction(cmd::kTipsAndTricks)->trigger();
    CHelpWindow* window = OpenHelpWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Browser()->source(), tips);
    EXPECT_TRUE(m_messages.Messages().empty());
    window->close();
}

// The document commands reach the pane that carries them out; the keys the same way.
TEST_F(MainWindow, CommandsReachTheirHandlers) {
    Start({StandardCatalogue()});
    // The click makes disc 2 the current one, which is why the delete question below names CD 2.
    ClickItem(TreeItem({"2 Backup"}));
    const std::string nameSearch = "Please, enter a name to search for.";
    const std::string fileSearch = "Please, enter a file name to search for.";
    const std::string deleteDisc = "Do you really want to delete CD 2 ?";
    struct Case {
        const char* what;
        std::function<void()> trigger;
        std::string message;
    };
    // Both helpers only build a function and run nothing yet. The table can thus be set up first
    // and each command run inside the loop with a cleared recorder.
    const auto menu = [this](int id) { return [this, id] { Frame()->MenuAction(id)->trigger(); }; };
    const auto key = [this](Qt::Key k, Qt::KeyboardModifiers modifiers, int enter = 0, int del = 0) {
        return [this, k, modifiers, enter, del] {
            // Several commands share Ctrl+Enter, and this document field decides which one the key
            // runs. Delete has a field of the same kind. 0 leaves a field as it is, so these
            // helpers cannot set a target whose value is 0.
            if (enter) Doc()->m_nEnterTarget = enter;
            if (del) Doc()->m_nDeleteTarget = del;
            PressKey(Tree(), k, modifiers);
        };
    };
    const Case cases[] = {
        {"menu CD Search", menu(cmd::kCdSearch), nameSearch},
        {"Ctrl+Q", key(Qt::Key_Q, Qt::ControlModifier), nameSearch},
        {"menu File Search", menu(cmd::kFileSearch), fileSearch},
        {"Ctrl+Enter after the search box", key(Qt::Key_Return, Qt::ControlModifier, cmd::enter::kFileSearch), fileSearch},
        {"menu Delete CD", menu(cmd::kDeleteCd), deleteDisc},
        {"Delete after the tree", key(Qt::Key_Delete, {}, 0, cmd::del::kDisc), deleteDisc},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.Clear();
        // Only the delete question needs an answer. It is No, so both delete cases leave the
        // catalogue alone and three discs remain at the end.
        if (c.message == deleteDisc) m_messages.Answer({MsgAnswer::No});
        c.trigger();
        EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{c.message}));
    }
    EXPECT_EQ(Doc()->Discs().size(), 3u);

    // CD Info: the disc information dialog of the current disc.
    QString dialogClass;
    // The dialog is modal and blocks trigger in an event loop of its own. The timer must therefore
    // be set beforehand: it fires inside that loop, notes the class and closes the dialog, without
    // which the test would hang.
    QTimer::singleShot(0, [&dialogClass] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogClass = dialog->metaObject()->className();
            dialog->close();
        }
    });
    Frame()->UpdateCommandStates();  // as the Operations menu does when it opens
    Frame()->MenuAction(cmd::kCdInfo)->trigger();
    EXPECT_EQ(dialogClass, "CDialogCDInfo");

    // CD Scan: the scan window opens.
    Activate();
    PressKey(Tree(), Qt::Key_Y, Qt::ControlModifier);
    // The scan window is not modal: the key press returns while it is open, so it can be checked
    // and closed here without a timer.
    ASSERT_NE(Frame()->CommandsPane()->ScanThread(), nullptr);
    CDialogScan* scan = Frame()->CommandsPane()->ScanThread()->ScanDialog();
    ASSERT_NE(scan, nullptr);
    EXPECT_TRUE(scan->isVisible());
    scan->close();
    QApplication::processEvents();
}

// Commands that need discs do nothing while the catalogue holds none.
TEST_F(MainWindow, DiscCommandsWaitForDiscs) {
    Start();
    bool dialogShown = false;
    // This timer is a guard. Should one of the commands open a modal dialog, it records that and
    // closes it, so the test fails instead of hanging.
    QTimer::singleShot(0, [&dialogShown] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            dialogShown = true;
            dialog->close();
        }
    });
    for (int id : {cmd::kFindGaps, cmd::kDeleteCd, cmd::kCddb, cmd::kCdInfo, cmd::kCdSearch, cmd::kFileSearch})
        Frame()->MenuAction(id)->trigger();
    for (Qt::Key k : {Qt::Key_G, Qt::Key_D, Qt::Key_Q}) PressKey(Tree(), k, Qt::ControlModifier);
    // The timer writes to a local variable, so it has to fire before the function ends. Processing
    // the events sees to that when no dialog ran a loop of its own.
    QApplication::processEvents();
    EXPECT_FALSE(dialogShown);
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(MainWindow, AboutDialogShowsItsCaption) {
    Start();
    QString caption;
    QTimer::singleShot(0, [&caption] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            // The caption is copied while the dialog is open, as it has been closed by the time
            // trigger returns.
            caption = dialog->windowTitle();
            dialog->close();
        }
    });
    Frame()->MenuAction(cmd::kAppAbout)->trigger();
    EXPECT_EQ(caption, "About QV2.2");
}

}  // namespace
}  // namespace qv2::test

namespace qv2::test {
namespace {

// The window program's message boxes: icon, buttons and the answer of the button pressed.
TEST(QtMessageBoxes, ShowIconButtonsAndReturnTheAnswer) {
    // This replaces the receiver of all messages with real Qt boxes, for the whole process. It is
    // reset at the end of the test, so that later tests do not get boxes that wait for a click.
    platform::InstallQtMessageBoxes();
    struct Case {
        MsgIcon icon;
        MsgButtons buttons;
        QMessageBox::StandardButton press;
        QMessageBox::Icon shownIcon;
        QMessageBox::StandardButtons shownButtons;
        MsgAnswer answer;
    };
    // Each row has a different icon and a different set of buttons. The names do not match one to
    // one: Exclamation is shown as Qt's Warning and Error as Critical.
    const Case cases[] = {
        {MsgIcon::Exclamation, MsgButtons::Ok, QMessageBox::Ok, QMessageBox::Warning, QMessageBox::Ok, MsgAnswer::Ok},
        {MsgIcon::Error, MsgButtons::OkCancel, QMessageBox::Cancel, QMessageBox::Critical,
         QMessageBox::Ok | QMessageBox::Cancel, MsgAnswer::Cancel},
        {MsgIcon::Question, MsgButtons::YesNo, QMessageBox::No, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
         MsgAnswer::No},
        {MsgIcon::Information, MsgButtons::YesNoCancel, QMessageBox::Yes, QMessageBox::Information,
         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, MsgAnswer::Yes},
    };
    for (const Case& c : cases) {
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        QString text;
        // ShowMessage blocks until a button is pressed, so the timer is set first and runs while
        // the box is open. It reads the box before the click, because the click closes it.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box) return;
            icon = box->icon();
            buttons = box->standardButtons();
            text = box->text();
            box->button(c.press)->click();
        });
        EXPECT_EQ(ShowMessage("Please, click on the CD Icon.", c.icon, c.buttons), c.answer);
        EXPECT_EQ(icon, c.shownIcon);
        EXPECT_EQ(buttons, c.shownButtons);
        EXPECT_EQ(text, "Please, click on the CD Icon.");
    }
    SetMessageSink(nullptr);
}

TEST(Desktop, OpensOnlyFilesThatExist) {
    // A plain TEST has no fixture, so the test brings its own recorder. It must exist before the
    // first OpenFile, or the desktop itself would be asked.
    DesktopRecorder desktop;
    EXPECT_FALSE(desktop::OpenFile("/no/such/file.txt"));
    EXPECT_TRUE(desktop.Opened().empty());
    QTemporaryDir dir;
    QFile file(dir.filePath("a b;rm -rf x.txt"));  // a name a shell would misread
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file stays empty, as its existence is all that counts. The name must arrive as one
    // unchanged path, with its space and semicolon.
    file.close();
    EXPECT_TRUE(desktop::OpenFile(file.fileName().toStdString()));
    ASSERT_EQ(desktop.Opened().size(), 1u);
    EXPECT_EQ(desktop.Opened()[0].toLocalFile(), file.fileName());
}

}  // namespace
}  // namespace qv2::test
