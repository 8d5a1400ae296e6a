// The file list: rows, opening a file from its CD, audio track renaming, sorting.
#include <QMenu>
#include <QStyle>

#include "shell/CommandIds.h"
#include "tests/ui/UiFixture.h"

namespace qv2::test {
namespace {

// Starts the program on small catalogues written to a temporary folder, works the file list by
// mouse, keyboard and direct calls, then compares the shown rows with the records in the document.
// Folders stand in for CD drives, so a test maps them first, puts files there and then opens a
// row. The fixture's m_desktop records what was opened and m_messages records each prompt and
// gives the prepared answers, so no real viewer or message box takes part. Row numbers and record
// numbers are different things: a folder's rows leave out the files of other folders.
class FileList : public UiTest {
protected:
    // Two folders mapped as CD-ROM drives E: and F:.
    void MapDrives() {
        // A failed ASSERT in a helper leaves the helper alone: the calling test goes on, here
        // without QV2_DRIVES being set.
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("driveE"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("driveF"));
        // The form is letter=folder, with a comma between drives. The variable belongs to the
        // whole process, and setenv with 1 replaces the value an earlier test left.
        const std::string spec = "E=" + m_dir.filePath("driveE").toStdString() + ",F=" + m_dir.filePath("driveF").toStdString();
        ::setenv("QV2_DRIVES", spec.c_str(), 1);
    }
    // Creates an empty file under the temporary folder, with any parent folders it needs, and
    // returns its full path. The file is closed when the QFile goes out of scope.
    QString PutFile(const QString& relative) {
        const QString path = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        // EXPECT, because ASSERT returns without a value and does not compile in a function that
        // returns a QString.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return path;
    }
    // An index past the end gives an empty string, so a comparison fails in the ordinary way
    // instead of reading outside the list.
    QString OpenedPath(std::size_t i = 0) const {
        return i < m_desktop.Opened().size() ? m_desktop.Opened()[i].toLocalFile() : QString();
    }
    // The first record lies in docs, so the rows of the root folder run one behind the records:
    // row 0 is m_files[1], Track01, and row 3 is m_files[4], Track05.
    QString AudioCatalogue() {
        return WriteCatalogue("audio.qvd", {MakeDisc("3", "Album", {"\tdocs"},
                                                     {{"e:\\docs\\", "notes.txt", "10"},
                                                      {"e:\\", "Track01.cda", "44"},
                                                      {"e:\\", "02 Old title.cda", "44"},
                                                      {"e:\\", "03 Song.cda", "44"},
                                                      {"e:\\", "Track05.cda", "44"},
                                                      {"e:\\", "cover.jpg", "44"}})});
    }
    // Makes the row current as well as selected. Qt's edit key acts on the current index, so a
    // selection alone would not do for RenameRow.
    void SelectRow(int row) {
        Files()->selectionModel()->setCurrentIndex(Files()->model()->index(row, 0),
                                                   QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    // Renames the row through F2 and the real editor.
    void RenameRow(int row, const QString& text) {
        SelectRow(row);
        Files()->setFocus();
        PressKey(Files(), Qt::Key_F2);
        QLineEdit* editor = OpenEditor(Files());
        ASSERT_NE(editor, nullptr) << "no editor on row " << row;
        // Replaces the whole text, whatever the editor started with.
        editor->setText(text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Item delegates may queue the commit on Return instead of doing it inside the key click,
        // so pending events must run before the caller reads the records.
        QApplication::processEvents();
    }
};

TEST_F(FileList, OpensAFileFromTheDriveItWasCataloguedOn) {
    MapDrives();
    const QString file = PutFile("driveE/Rock/SONG.mp3");  // case differs from the catalogue
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"1 Music", "rock"}));
    // Mouse events need a point inside the row, in the coordinates of the viewport, which is also
    // the widget that gets them.
    const QPoint row = Files()->visualRect(Files()->model()->index(0, 0)).center();
    QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, row);
    QTest::mouseDClick(Files()->viewport(), Qt::LeftButton, {}, row);
    // One click and one double click together must open the file once, not twice.
    ASSERT_EQ(m_desktop.Opened().size(), 1u);
    // Canonical paths resolve symbolic links, so a temporary folder reached through a link still
    // compares equal.
    EXPECT_EQ(QFileInfo(OpenedPath()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    EXPECT_TRUE(m_messages.Messages().empty());
}

TEST_F(FileList, FindsTheFileOnAnotherCdDrive) {
    MapDrives();
    // The file exists on F: alone, while the catalogue has it on e:, so it is found by trying the
    // same path below another drive's root.
    const QString file = PutFile("driveF/rock/Song.MP3");
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"1 Music", "rock"}));
    const auto located = CQV2View::LocateOnCdDrive("e:\\rock\\Song.MP3");
    ASSERT_TRUE(located);
    // The comparison ignores the case of the drive letter.
    EXPECT_EQ(QString::fromStdString(located->root).toUpper(), "F:\\");
    SelectRow(0);
    Files()->OpenSelectedFile();
    EXPECT_EQ(QFileInfo(OpenedPath()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
}

TEST_F(FileList, NeverLeavesTheDriveRoot) {
    MapDrives();
    // The file lies right beside driveE, so e:\..\outside.txt would name an existing file. The
    // refusal therefore cannot come from the file being absent.
    PutFile("outside.txt");
    EXPECT_FALSE(CQV2View::LocateOnCdDrive("e:\\..\\outside.txt"));
    EXPECT_FALSE(CQV2View::LocateOnCdDrive("e:\\..\\..\\outside.txt"));
}

TEST_F(FileList, AsksForTheCdUntilCancelled) {
    MapDrives();
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"2 Backup", "docs"}));
    // Neither drive holds the file. OK makes the program look again and, as it still finds
    // nothing, ask again; Cancel ends the loop. That makes two equal prompts.
    m_messages.Answer({MsgAnswer::Ok, MsgAnswer::Cancel});
    Files()->OpenSelectedFile();
    const std::string prompt = "Please, insert CD 2 and then press OK.";
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{prompt, prompt}));
    EXPECT_EQ(m_messages.Messages()[0].buttons, MsgButtons::OkCancel);
    EXPECT_TRUE(m_desktop.Opened().empty());
}

TEST_F(FileList, OpensOnceTheCdIsInserted) {
    MapDrives();
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"2 Backup", "docs"}));
    int prompts = 0;
    // The fixture's prepared answers cannot change the disk in the middle of a prompt, so this
    // sink takes their place for one call.
    auto previous = SetMessageSink([&](const std::string&, MsgIcon, MsgButtons) {
        ++prompts;
        PutFile("driveF/docs/letter.doc");  // the user inserts the CD
        return MsgAnswer::Ok;
    });
    Files()->OpenSelectedFile();
    // Put back before the checks: the lambda refers to locals of this test, and a failing ASSERT
    // would return with it still installed.
    SetMessageSink(std::move(previous));
    EXPECT_EQ(prompts, 1);
    ASSERT_EQ(m_desktop.Opened().size(), 1u);
    EXPECT_TRUE(OpenedPath().endsWith("driveF/docs/letter.doc"));
}

TEST_F(FileList, DesktopFailureAndEmptyList) {
    MapDrives();
    PutFile("driveE/readme.txt");
    Start({StandardCatalogue()});
    // The file is found on the drive, so the error below comes from the desktop refusing to open
    // it and not from the search.
    m_desktop.Succeed(false);
    Files()->OpenSelectedFile();  // no selection: the first row
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"File Opening Failed"}));
    EXPECT_EQ(m_messages.Messages()[0].icon, MsgIcon::Error);

    // Texts() gathers every message so far; without clearing, the first error would still be in
    // the list compared below.
    m_messages.Clear();
    ClickItem(TreeItem({"7 Photos"}));
    Files()->OpenSelectedFile();
    EXPECT_EQ(m_messages.Texts(), (std::vector<std::string>{"Please select one more time.Selection Failed"}));
}

TEST_F(FileList, TitledTrackOpensAsItsTrackFile) {
    MapDrives();
    // The disc holds Track03.cda while the catalogue says "03 Song.cda". A title exists in the
    // catalogue alone, so opening has to go back from the leading 03 to the track's file name.
    const QString track = PutFile("driveE/Track03.cda");
    Start({AudioCatalogue()});
    // 44 bytes divided by 1048576 is about 0.00004, shown as 0.000 MB.
    ASSERT_EQ(FileRows().at(2), "03 Song|0.000 MB|CDA");
    SelectRow(2);
    Files()->OpenSelectedFile();
    ASSERT_EQ(m_desktop.Opened().size(), 1u);
    EXPECT_EQ(QFileInfo(OpenedPath()).canonicalFilePath(), QFileInfo(track).canonicalFilePath());
}

TEST_F(FileList, RenamesAudioTracks) {
    Start({AudioCatalogue()});
    const CQVDisc& disc = Doc()->Discs()[0];
    // Takes a record number, which is one more than the row number passed to RenameRow.
    auto nameOf = [&disc](std::size_t i) { return disc.m_files[i].m_strFileName.str(); };

    // The typed text is the title alone. The number 05 comes from the old name and .cda is kept,
    // giving "05 Blue.cda".
    RenameRow(3, "Blue");  // Track05
    EXPECT_EQ(nameOf(4), "05 Blue.cda");
    EXPECT_EQ(FileRows().at(3), "05 Blue|0.000 MB|CDA");
    EXPECT_TRUE(Doc()->IsModified());
    // A number typed along with the title is not doubled, and the next rename, without one, gets
    // it back from the current name.
    RenameRow(3, "05 Green");
    EXPECT_EQ(nameOf(4), "05 Green.cda");
    RenameRow(3, "Green");
    EXPECT_EQ(nameOf(4), "05 Green.cda");
    RenameRow(1, "New title");  // 02 Old title
    EXPECT_EQ(nameOf(2), "02 New title.cda");
    EXPECT_EQ(FileRows().at(1), "02 New title|0.000 MB|CDA");
    // The current disc shares the records: the catalogue has the new names.
    EXPECT_EQ(Doc()->m_pCurrentDisc.m_files[4].m_strFileName.str(), "05 Green.cda");
}

TEST_F(FileList, NamesShowThroughTheCodecAndNewTitlesGoBackToIt) {
    // The catalogue holds one byte per letter, \xe9 for é, while the rows are compared as UTF-8,
    // where it is \xc3\xa9. A hex escape swallows every hex digit after it, so a letter from a to
    // f directly behind one needs a split literal.
    Start({WriteCatalogue("latin.qvd", {MakeDisc("1", "L", {}, {{"e:\\", "Caf\xe9.txt", "1"},
                                                               {"e:\\", "Track02.cda", "44"}})})});
    EXPECT_EQ(FileRows().at(0), "Caf\xc3\xa9|0.000 MB|TXT");
    RenameRow(1, QString::fromUtf8("D\xc3\xa9j\xc3\xa0 vu"));
    // The way back: the typed UTF-8 title is stored in single bytes again, behind the track
    // number.
    EXPECT_EQ(Doc()->Discs()[0].m_files[1].m_strFileName.str(), "02 D\xe9j\xe0 vu.cda");
    EXPECT_EQ(FileRows().at(1), "02 D\xc3\xa9j\xc3\xa0 vu|0.000 MB|CDA");
}

TEST_F(FileList, OnlyAudioTracksAreRenamed) {
    Start({AudioCatalogue()});
    SelectRow(4);  // cover.jpg
    PressKey(Files(), Qt::Key_F2);
    EXPECT_EQ(OpenEditor(Files()), nullptr);
    // An empty edit renames nothing, nor does one that leaves the text as it was.
    Doc()->SetModifiedFlag(false);
    // "Track01" is what the row already shows. Taken as a new title it would become "01
    // Track01.cda" and mark the document as modified.
    for (const char* typed : {"", "Track01"}) {
        RenameRow(0, typed);
        EXPECT_EQ(Doc()->Discs()[0].m_files[1].m_strFileName.str(), "Track01.cda") << typed;
        EXPECT_EQ(FileRows().at(0), "Track01|0.000 MB|CDA") << typed;
        EXPECT_FALSE(Doc()->IsModified()) << typed;
    }
}

// A dot in first place starts no extension, so .profile has an empty type. Otherwise the last dot
// splits the name: .config.bak gives .config and BAK.
TEST_F(FileList, DotFilesShowTheirWholeName) {
    Start({WriteCatalogue("dots.qvd", {MakeDisc("1", "Home", {}, {{"e:\\", ".profile", "5"},
                                                                 {"e:\\", ".config.bak", "5"}})})});
    EXPECT_EQ(FileRows(), (std::vector<std::string>{".profile|0.000 MB|", ".config|0.000 MB|BAK"}));
    EXPECT_EQ(Doc()->Discs()[0].m_files[0].m_strFileName.str(), ".profile");
}

TEST_F(FileList, HeaderClicksSortWithTheEngravedMark) {
    // 9961472 bytes are 9.5 MB and 10485760 are 10 MB. Compared as text, "9.500" would come above
    // "10.000", so the order below shows that sizes are compared as numbers.
    Start({WriteCatalogue("sizes.qvd", {MakeDisc("1", "S", {}, {{"e:\\", "b.txt", "9961472"},
                                                               {"e:\\", "A.doc", "10485760"},
                                                               {"e:\\", "c.bin", "1048576"}})})});
    CSortHeader* header = Files()->SortHeader();
    EXPECT_EQ(header->SortColumn(), 0);
    EXPECT_FALSE(header->SortUp());
    // The columns exist when the file list sets its mark: it shows from the start.
    EXPECT_TRUE(header->ShowsMark(0));

    ClickHeader(1);  // Size: first click descending, upward mark
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"A|10.000 MB|DOC", "b|9.500 MB|TXT", "c|1.000 MB|BIN"}));
    EXPECT_EQ(header->SortColumn(), 1);
    EXPECT_TRUE(header->SortUp());
    ClickHeader(1);
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"c|1.000 MB|BIN", "b|9.500 MB|TXT", "A|10.000 MB|DOC"}));
    EXPECT_FALSE(header->SortUp());

    // Each column keeps its own direction: this first click on the names is descending, although
    // Size has just been turned to ascending.
    ClickHeader(0);  // names, ignoring case
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"c|1.000 MB|BIN", "b|9.500 MB|TXT", "A|10.000 MB|DOC"}));
    ClickHeader(0);
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"A|10.000 MB|DOC", "b|9.500 MB|TXT", "c|1.000 MB|BIN"}));
    ClickHeader(2);
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"b|9.500 MB|TXT", "A|10.000 MB|DOC", "c|1.000 MB|BIN"}));
    EXPECT_EQ(header->SortColumn(), 2);

    // Rows keep their records: the row shown is the record acted on.
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Files()->FileForRow(row)->DisplayName(), FileRows()[static_cast<std::size_t>(row)].substr(0, 1));

    // A new catalogue resets the states: the next click is descending again.
    Frame()->MenuAction(cmd::kFileNew)->trigger();
    // The states are kept as text under "column" plus the number. at() throws on a missing key, so
    // a reset must leave the entry in place.
    EXPECT_EQ(Files()->m_sortState.at("column2"), "false");
}

TEST_F(FileList, RefilledRowsKeepTheMarkedOrder) {
    // In disc order b comes before a, and y before x, so an unsorted refill would fail the checks
    // below.
    Start({WriteCatalogue("two.qvd", {MakeDisc("1", "S", {"\tdocs"}, {{"e:\\", "b.txt", "1048576"},
                                                                      {"e:\\", "a.txt", "3145728"},
                                                                      {"e:\\", "c.txt", "2097152"},
                                                                      {"e:\\docs\\", "y.doc", "1"},
                                                                      {"e:\\docs\\", "x.doc", "3000000"}})})});
    ClickItem(TreeItem({"1 S"}));
    ClickHeader(1);  // Size, largest first
    ASSERT_EQ(FileRows().front().substr(0, 1), "a");
    ClickItem(TreeItem({"1 S", "docs"}));
    // 3000000 / 1048576 is 2.861. The new folder's rows arrive already sorted by size, without
    // another click.
    EXPECT_EQ(FileRows(), (std::vector<std::string>{"x|2.861 MB|DOC", "y|0.000 MB|DOC"}));
    EXPECT_TRUE(Files()->SortHeader()->ShowsMark(1));
    ClickItem(TreeItem({"1 S"}));
    EXPECT_EQ(FileRows().front().substr(0, 1), "a");

    // Another catalogue comes in disc order, and the mark goes back to where it starts.
    Frame()->MenuAction(cmd::kFileNew)->trigger();
    EXPECT_TRUE(Files()->SortHeader()->ShowsMark(0));
    EXPECT_FALSE(Files()->SortHeader()->ShowsMark(1));
}

TEST_F(FileList, ColumnsFitTheirTextsUnderAWideFont) {
    // The application font is shared by all tests in the process. The destructor restores it even
    // when an ASSERT leaves the test early.
    struct FontGuard {
        QFont before = QApplication::font();
        ~FontGuard() { QApplication::setFont(before); }
    } guard;
    QFont wide = guard.before;
    wide.setPointSizeF(guard.before.pointSizeF() * 1.8);
    // Set before Start, so that the columns are measured with the wide font from the beginning.
    QApplication::setFont(wide);
    // 4294967295, the largest unsigned 32-bit value, is a hair under 4096 MB and rounds to
    // 4096.000, which makes a wide size text.
    Start({WriteCatalogue("wide.qvd", {MakeDisc("1", "W", {}, {{"e:\\", "image.iso", "41405071"},
                                                              {"e:\\", "notes.MPEG", "4294967295"}})})});
    ClickItem(TreeItem({"1 W"}));
    ASSERT_EQ(FileRows(), (std::vector<std::string>{"image|39.487 MB|ISO", "notes|4096.000 MB|MPEG"}));
    const QFontMetrics metrics = Files()->fontMetrics();
    // Qt's common style keeps this margin plus one pixel on both sides of an item's text; in a
    // narrower column the text would be cut short with dots.
    const int margins = 2 * (Files()->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Files()) + 1);
    for (int row = 0; row < 2; ++row)
        for (int column : {1, 2}) {
            const QString text = Files()->model()->index(row, column).data().toString();
            EXPECT_GE(Files()->columnWidth(column), metrics.horizontalAdvance(text) + margins) << text.toStdString();
        }

    // A sorted column keeps room for its caption before the mark takes any.
    ClickHeader(2);
    CSortHeader* header = Files()->SortHeader();
    ASSERT_TRUE(header->ShowsMark(2));
    const QRect section(header->sectionViewportPosition(2), 0, header->sectionSize(2), header->height());
    // TextRect is the room left for the caption once the mark has its place.
    EXPECT_GE(header->TextRect(section, 2).width(), header->fontMetrics().horizontalAdvance("Type"));
}

TEST_F(FileList, SortKeepsTheSelectionOnItsRow) {
    Start({WriteCatalogue("sel.qvd", {MakeDisc("1", "S", {}, {{"e:\\", "a.txt", "1"}, {"e:\\", "b.txt", "2"},
                                                             {"e:\\", "c.txt", "3"}})})});
    SelectRow(0);  // a
    ClickHeader(0);  // descending: c b a
    const QModelIndexList selected = Files()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    // Descending order moves a.txt from row 0 to row 2. A selection that stayed on row 0 would now
    // point at c.txt.
    EXPECT_EQ(selected[0].row(), 2);
    EXPECT_EQ(Files()->FileForRow(2)->m_strFileName.str(), "a.txt");
}

TEST_F(FileList, RevealFileSelectsFolderAndRow) {
    Start({StandardCatalogue()});
    CQVDisc& disc = Doc()->Discs()[0];
    const CQVFileData& concert = disc.m_files[2];
    Doc()->SetCurrentDisc(disc);
    Tree()->RevealFile(Tree()->FindDiscItem("1"), concert);
    EXPECT_EQ(Tree()->SelectedItem(), TreeItem({"1 Music", "rock", "live"}));
    const QModelIndexList selected = Files()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1);
    // Compares addresses, not names: the row must lead to the document's own record and not to a
    // copy.
    EXPECT_EQ(Files()->FileForRow(selected[0].row()), &concert);
}

TEST_F(FileList, FileForRowFallsBackToTheTexts) {
    Start({StandardCatalogue()});
    ClickItem(TreeItem({"1 Music", "rock"}));
    const CQVFileData* other = Files()->FileForRow(1);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_strFileName.str(), "Other.ogg");
    // A negative row, as when nothing is selected, gives the first row's record, while a row past
    // the end gives null.
    EXPECT_EQ(Files()->FileForRow(-1)->m_strFileName.str(), "Song.MP3");
    EXPECT_EQ(Files()->FileForRow(5), nullptr);
}

TEST_F(FileList, ContextMenuNeedsDiscs) {
    Start();
    bool shown = false;
    // The menu runs its own event loop inside sendEvent, so the check has to be queued beforehand;
    // it then runs while the menu is open.
    QTimer::singleShot(0, [&shown] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            shown = true;
            popup->close();
        }
    });
    QContextMenuEvent empty(QContextMenuEvent::Mouse, QPoint(5, 5), Files()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Files()->viewport(), &empty);
    EXPECT_FALSE(shown);

    Frame()->MenuAction(cmd::kFileNew)->trigger();
    // The first program is destroyed before Start builds the next one.
    m_app.reset();
    Start({StandardCatalogue()});
    QStringList texts;
    QTimer::singleShot(0, [&texts] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* a : menu->actions())
                if (!a->isSeparator()) texts.append(a->text());
            // Without this the menu's loop would not end and sendEvent below would not return.
            menu->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), Files()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(Files()->viewport(), &event);
    EXPECT_EQ(texts, (QStringList{"&View and Edit Attached Categories", "&Open File", "&CD Info", "Rename Audio File"}));
}

TEST_F(FileList, FileIconsComeFromTheType) {
    Start({StandardCatalogue()});
    const QVariant icon = Files()->model()->index(0, 0).data(Qt::DecorationRole);
    ASSERT_TRUE(icon.canConvert<QIcon>());
    // An invalid QVariant means no icon: the Size column has none.
    EXPECT_EQ(Files()->model()->index(0, 1).data(Qt::DecorationRole), QVariant());
    for (const char* name : {"song.mp3", "photo.JPG", "noextension", "odd.zzzqqq", ".profile"})
        EXPECT_FALSE(platform::FileIcon(name).isNull()) << name;
    // One icon per extension, whatever the case of the name.
    EXPECT_EQ(platform::FileIcon("a.TXT").cacheKey(), platform::FileIcon("b.txt").cacheKey());
}

}  // namespace
}  // namespace qv2::test
