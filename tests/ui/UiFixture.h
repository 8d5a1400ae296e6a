/*
 * Builds catalogues on disk, starts the whole application over them and drives its panes with
 * synthetic mouse and key events. A test first writes a catalogue into the temporary folder, then
 * passes its path to Start, and afterwards reads the tree and the file rows back as plain strings.
 * The accessors for the window, document and panes go through m_app, so they work only after
 * Start. File dialogs never open: a replacement chooser hands out the paths queued by ChooseFile,
 * in order, until TearDown restores the previous one.
 */
#pragma once
// A started main window over fixture catalogues, with message boxes, the desktop and
// the file dialogs answered by the test.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSettings>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/CatalogueFiles.h"
#include "platform/qt/FileDialogs.h"
#include "shell/MainFrame.h"
#include "shell/QV2App.h"
#include "shell/QV2Doc.h"
#include "tests/support/DesktopRecorder.h"
#include "tests/support/MessageRecorder.h"
#include "views/FileRowsModel.h"
#include "views/LeftView.h"
#include "views/QV2View.h"
#include "widgets/SortHeader.h"

namespace qv2::test {

// The size is text, as the record keeps it. The folder starts with its drive, because MakeDisc
// cuts the drive from the part before the first backslash.
struct FileSpec {
    std::string folder;  // "e:\docs\"
    std::string name;
    std::string size;
};

// A disc with its tree lines (depth in tabs) and files.
inline std::shared_ptr<CQVDisc> MakeDisc(const std::string& number, const std::string& name,
                                         const std::vector<std::string>& folderLines,
                                         const std::vector<FileSpec>& files = {}) {
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = number;
    disc->m_strName = name;
    disc->m_strLocation = "home";
    disc->m_strSavedAt = "March 05 2003";
    // The disc's own line has no tabs, so a folder line with one tab stands directly below the
    // disc and a line with two tabs below that folder. The line end matters, since the tree leaves
    // out text after the last one.
    disc->m_strTree = number + " " + name + "\r\n";
    for (const auto& line : folderLines) disc->m_strTree += line + "\r\n";
    for (const auto& f : files) {
        CQVFileData record;
        record.m_strFolder = f.folder;
        record.m_strDrive = f.folder.substr(0, f.folder.find('\\'));
        record.m_strFileName = f.name;
        record.m_strSize = f.size;
        disc->m_files.push_back(std::move(record));
    }
    return disc;
}

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        QSettings(QSettings::NativeFormat, QSettings::UserScope, "QV2", "QV2").clear();
        // The function holds a pointer to this fixture, so TearDown must put the old chooser back
        // before the fixture goes away.
        m_previousChooser = platform::SetFileChooser([this](platform::FileDialogKind, const QString&) {
            // A dialog for which no answer is queued fails the test and gets an empty path,
            // instead of blocking the run.
            if (m_chosenPaths.empty()) {
                ADD_FAILURE() << "unexpected file dialog";
                return QString();
            }
            QString path = m_chosenPaths.front();
            m_chosenPaths.pop_front();
            return path;
        });
    }
    void TearDown() override {
        // The application goes first, so a file dialog asked for while it closes still meets this
        // test's chooser.
        m_app.reset();
        platform::SetFileChooser(std::move(m_previousChooser));
        ::setenv("QV2_DRIVES", "", 1);
    }

    // Writes a catalogue into the test folder and returns its path.
    QString WriteCatalogue(const QString& name, const std::vector<std::shared_ptr<CQVDisc>>& discs,
                           std::vector<std::string> categories = {}) {
        CDiscList list;
        for (const auto& d : discs) list.Append(d);
        list.m_pCategories = std::move(categories);
        list.EnsureSettings();
        const QString path = m_dir.filePath(name);
        SaveCatalogueFile(list, path.toStdString());
        return path;
    }
    QString WriteBytes(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // EXPECT rather than ASSERT, because ASSERT only compiles in functions that return
        // nothing. The file closes when it leaves scope, so its bytes are written before the
        // caller uses the path.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // The standard fixture: discs 1, 2 and 7 with folders and files.
    QString StandardCatalogue() {
        // The sizes are easy to follow in megabytes: 1048576 is 1024 * 1024, 524288 is half of
        // that and 2097152 twice. The edge cases are a size of 0, a name without an extension,
        // files directly in the disc's root and a disc without folders or files.
        return WriteCatalogue(
            "standard.qvd",
            {MakeDisc("1", "Music", {"\trock", "\t\tlive", "\tjazz"},
                      {{"e:\\rock\\", "Song.MP3", "1048576"},
                       {"e:\\rock\\", "Other.ogg", "524288"},
                       {"e:\\rock\\live\\", "Concert.mp3", "2097152"},
                       {"e:\\jazz\\", "Blue.flac", "0"},
                       {"e:\\", "readme.txt", "100"},
                       {"e:\\", "autorun", "10"}}),
             MakeDisc("2", "Backup", {"\tdocs"}, {{"e:\\docs\\", "letter.doc", "2048"}}),
             MakeDisc("7", "Photos", {})});
    }

    // Frame() has a window only after InitInstance, so the order of these steps is fixed. A failed
    // check leaves Start but not the test that called it.
    void Start(const QStringList& arguments = {}) {
        m_app = std::make_unique<CQV2App>();
        ASSERT_TRUE(m_app->InitInstance(arguments));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Frame()));
        QApplication::processEvents();
        Activate();
    }
    void Activate() {
        Frame()->activateWindow();
        // Shortcuts need an active window; this sets it within Qt without waiting for the window
        // system.
        QApplication::setActiveWindow(Frame());
    }

    CMainFrame* Frame() const { return m_app->MainFrame(); }
    CQV2Doc* Doc() const { return m_app->Document(); }
    CLeftView* Tree() const { return Frame()->TreePane(); }
    CQV2View* Files() const { return Frame()->FilePane(); }

    // The tree as lines, every disc opened: depth in tabs, then the label shown.
    std::vector<std::string> TreeLines() const {
        // Walks the tree depth first with a stack of its own. Items are pushed last to first so
        // that they come off in screen order: 1 Music, rock, live, jazz, then 2 Backup.
        std::vector<std::string> lines;
        std::vector<std::pair<QTreeWidgetItem*, int>> pending;
        for (int i = Tree()->topLevelItemCount() - 1; i >= 0; --i) {
            // Folder items wait until their disc is opened, so without this call they would be
            // missing from the lines.
            Tree()->EnsureFolderItems(Tree()->topLevelItem(i));
            pending.push_back({Tree()->topLevelItem(i), 0});
        }
        while (!pending.empty()) {
            auto [item, depth] = pending.back();
            pending.pop_back();
            lines.push_back(std::string(static_cast<std::size_t>(depth), '\t') + item->text(0).toStdString());
            for (int i = item->childCount() - 1; i >= 0; --i) pending.push_back({item->child(i), depth + 1});
        }
        return lines;
    }
    // The file rows as "name|size|type".
    std::vector<std::string> FileRows() const {
        std::vector<std::string> rows;
        // Reads the model and not the screen, so rows scrolled out of view are included, in their
        // current sort order.
        auto* model = Files()->model();
        for (int r = 0; r < model->rowCount(); ++r) {
            std::string row;
            for (int c = 0; c < 3; ++c) {
                if (c) row += "|";
                row += model->index(r, c).data().toString().toStdString();
            }
            rows.push_back(row);
        }
        return rows;
    }
    // The item at a tree path of labels ("1 Music", "rock"); a disc's folder items are
    // built on the way, as opening the disc builds them.
    QTreeWidgetItem* TreeItem(std::initializer_list<const char*> labels) const {
        // A null item stands for the top level, so the first label is looked up among the discs.
        // The first child with the label wins; a label that is not found gives null, as does an
        // empty path.
        QTreeWidgetItem* item = nullptr;
        for (const char* label : labels) {
            if (item) Tree()->EnsureFolderItems(item);
            QTreeWidgetItem* next = nullptr;
            const int count = item ? item->childCount() : Tree()->topLevelItemCount();
            for (int i = 0; i < count && !next; ++i) {
                QTreeWidgetItem* child = item ? item->child(i) : Tree()->topLevelItem(i);
                if (child->text(0) == QString::fromUtf8(label)) next = child;
            }
            if (!next) return nullptr;
            item = next;
        }
        return item;
    }
    // Clicks an item as the user does.
    void ClickItem(QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        // An item scrolled out of view has its centre outside the viewport, and the click would
        // miss it.
        Tree()->scrollToItem(item);
        const QRect rect = Tree()->visualItemRect(item);
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void ClickRow(int row) {
        const QRect rect = Files()->visualRect(Files()->model()->index(row, 0));
        QTest::mouseClick(Files()->viewport(), Qt::LeftButton, {}, rect.center());
    }
    void ClickHeader(int column) {
        auto* header = Files()->header();
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    // A key as the user presses it in the main window (accelerators included).
    void PressKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QTest::keyClick(target, key, modifiers);
    }
    // The line edit of an open item editor.
    QLineEdit* OpenEditor(QAbstractItemView* view) const {
        // A closed editor is deleted later and may still be a child here, so only a visible one
        // counts.
        for (QLineEdit* edit : view->viewport()->findChildren<QLineEdit*>())
            if (edit->isVisible()) return edit;
        return nullptr;
    }
    // Edits a disc label through the real editor, as the user does.
    void EditLabel(QTreeWidgetItem* item, const QString& text, bool cancel = false) {
        // A click on the selected item would start the delayed in-place edit itself.
        if (!item->isSelected()) ClickItem(item);
        Tree()->editItem(item);
        QLineEdit* editor = OpenEditor(Tree());
        ASSERT_NE(editor, nullptr);
        editor->setText(text);
        QTest::keyClick(editor, cancel ? Qt::Key_Escape : Qt::Key_Return);
        // Return commits through a queued call, so the label is applied only once the pending
        // events have run.
        QApplication::processEvents();
    }
    void ChooseFile(const QString& path) { m_chosenPaths.push_back(path); }

    QTemporaryDir m_dir;
    MessageRecorder m_messages;
    DesktopRecorder m_desktop;
    std::unique_ptr<CQV2App> m_app;
    std::deque<QString> m_chosenPaths;
    platform::FileChooser m_previousChooser;
};

}  // namespace qv2::test
