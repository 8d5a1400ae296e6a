#pragma once
// The catalogue document of the main window: the shared state of CCatalogueDocument,
// the panes that show it, its file name and the handlers of the document commands.
#include <QObject>
#include <QString>

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/CatalogueDocument.h"

class CView;
class QWidget;

namespace qv2 {
class IDiscTree;
class IFileList;
class ICommandsPanel;
class ICategoriesPanel;
}  // namespace qv2

class CQV2Doc : public QObject, public CCatalogueDocument {
    Q_OBJECT
public:
    explicit CQV2Doc(QObject* parent = nullptr);

    // Panes, in the order the frame created them.
    void AddView(CView* view);
    const std::vector<CView*>& Views() const { return m_views; }
    // The first pane whose widget class is the named one ("CLeftView", "CQV2View",
    // "CCommandsView", "CCategoriesView"), or none.
    CView* FindView(std::string_view className) const;
    // The panes by what they offer (shell/Panes.h), found by class name; none when the
    // frame has not created them.
    qv2::IDiscTree* DiscTree() const;
    qv2::IFileList* FileList() const;
    qv2::ICommandsPanel* CommandsPanel() const;
    qv2::ICategoriesPanel* CategoriesPanel() const;
    // Every pane rebuilds itself from the document, in order.
    void InitialUpdateAllViews();

    // The window that owns the document's dialogs and message boxes.
    void SetMainWindow(QWidget* window) { m_pMainWindow = window; }
    QWidget* MainWindow() const { return m_pMainWindow; }

    // File name and title ("Untitled" until the catalogue has a file).
    const QString& GetPathName() const { return m_pathName; }
    QString GetTitle() const;
    void SetPathName(const QString& path);

    // Empty catalogue with the default settings; panes rebuild.
    bool OnNewDocument();
    // Reads the catalogue; on failure tells the user and continues with a new,
    // untitled, empty catalogue. Panes rebuild either way.
    bool OnOpenDocument(const QString& path);
    // Writes the catalogue; tells the user when that fails.
    bool OnSaveDocument(const QString& path);
    // Writes the catalogue to the file as a save does (lock, the question about an
    // outside change, the message on failure) but leaves the modified flag, the title
    // and the recent files alone; the settings pages' "Save".
    bool WriteCatalogueFile(const QString& path);
    // File Save: to its file, or Save As when it has none.
    bool DoFileSave();
    // File Save As: asks for a file name.
    bool DoSaveAs();
    // Asks whether to save a modified catalogue; false when the user cancels.
    bool SaveModified();

    // Runs a command as the main window does (shell/CommandTable.h); false when it has
    // no row, is disabled, or no application runs the document's commands.
    bool OnCommand(int id) { return m_commandRunner && m_commandRunner(id); }
    void SetCommandRunner(std::function<bool(int)> runner) { m_commandRunner = std::move(runner); }

    // Handlers of the document commands (rows of the command table).
    void OnOptionsSettings();
    void OnFileExport();
    void OnConvertOldFiles();
    void OnCdScan();
    void OnFindGaps();
    void OnDeleteCd();
    void OnCddb();
    void OnCdInfo();
    void OnLend();
    void OnGetBack();
    void OnShowAvailable();
    void OnShowNotAvailable();
    void OnCdSearch();
    void OnFileSearch();
    void OnFindDuplicates();
    void OnEnterKey();
    void OnDeleteKey();
    void OnLargeIcons();
    void OnSmallIcons();
    void OnRenameAudioFile();
    void OnHelp();
    void OnTipsAndTricks();
    void OnChat();

signals:
    // The title or file name changed (new, open, save under a name).
    void titleChanged();
    // A catalogue file was opened or saved under this name (for the recent list).
    void fileUsed(const QString& path);

private:
    std::vector<CView*> m_views;
    QWidget* m_pMainWindow = nullptr;
    QString m_pathName;
    std::function<bool(int)> m_commandRunner;
};
