#pragma once
// The main window: four panes side by side (commands panel, disc tree, file list,
// categories panel), the picture menu and the accelerators. Commands go out through
// the command signal; the application carries them out.
#include <QMainWindow>

#include <vector>

class CQV2Doc;
class CCommandsView;
class CLeftView;
class CQV2View;
class CCategoriesView;
class QAction;
class QMenu;
class QSplitter;

namespace qv2::cmd {
struct CCommand;
}

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    explicit CMainFrame(CQV2Doc* document, QWidget* parent = nullptr);

    // Creates the splitter and the four panes, registered with the document in order.
    bool OnCreateClient();
    // The main menu with pictures (menu 128) and the accelerators (table 128), made
    // from the command table (shell/CommandTable.h).
    void BuildPictureMenu();
    // The recent-file entries of the File menu; "Recent File" greyed when empty.
    void SetRecentFiles(const QStringList& files);

    QSplitter* Splitter() const { return m_splitter; }
    CCommandsView* CommandsPane() const { return m_commands; }
    CLeftView* TreePane() const { return m_tree; }
    CQV2View* FilePane() const { return m_files; }
    CCategoriesView* CategoriesPane() const { return m_categories; }
    // The menu item or accelerator of a command (menu items first).
    QAction* MenuAction(int id) const;
    QAction* AcceleratorAction(int id) const;
    const std::vector<QAction*>& Accelerators() const { return m_accelerators; }

    // The widths of the four panes at the start: 255, 200, 320 and 165 pixels, the
    // file list taking what a wider window adds.
    static QList<int> InitialPaneWidths(int total);

    // Brings the enabled state of the menu items up to date (as before a menu opens).
    void UpdateCommandStates();

signals:
    void command(int id);
    void filesDropped(const QStringList& paths);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QAction* AddItem(QMenu* menu, const qv2::cmd::CCommand& command);
    void AddAccelerator(const qv2::cmd::CCommand& command);

    CQV2Doc* m_pDocument;
    QSplitter* m_splitter = nullptr;
    CCommandsView* m_commands = nullptr;
    CLeftView* m_tree = nullptr;
    CQV2View* m_files = nullptr;
    CCategoriesView* m_categories = nullptr;
    std::vector<QAction*> m_menuActions;
    std::vector<QAction*> m_accelerators;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentPlaceholder = nullptr;
    std::vector<QAction*> m_recentActions;
    bool m_bUserSizedPanes = false;
};
