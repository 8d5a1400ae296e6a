#pragma once
// The application: start-up, the standard document commands (new, open, recent files,
// save, exit) and the About box.
#include <QObject>
#include <QStringList>

#include <memory>

#include "platform/qt/RecentFiles.h"

namespace qv2::platform {
class CSingleInstance;
}

class CQV2Doc;
class CMainFrame;

class CQV2App : public QObject {
    Q_OBJECT
public:
    CQV2App();
    ~CQV2App() override;

    // Start-up with the program's arguments (without the program name); false ends
    // the program. The window is shown unless `show` is false (benchmarks).
    bool InitInstance(const QStringList& arguments, bool show = true);

    CQV2Doc* Document() const { return m_pDocument.get(); }
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }
    qv2::platform::CRecentFileList& RecentFiles() { return m_recentFiles; }

    // Runs a command number through its row of the command table.
    void OnCommand(int id);
    void OnFileNew();
    void OnFileOpen();
    // Asks to save a modified catalogue, then opens the file; false when it was not opened.
    bool OpenDocumentFile(const QString& path);
    void OnOpenRecentFile(int index);
    void OnAppAbout();
    void OnAppExit();
    void OnFilesDropped(const QStringList& paths);

    // Later starts of the program hand their catalogue to this one through the channel.
    void AcceptHandOffs(qv2::platform::CSingleInstance& channel);
    // A handed-over catalogue (empty: none) is opened as File Open does, once no modal
    // window or menu is up, and the window comes to the front.
    void OnHandOff(const QString& path);

private:
    void UpdateCaption();
    void OpenHandedOff();
    void BringToFront();

    std::unique_ptr<CQV2Doc> m_pDocument;
    std::unique_ptr<CMainFrame> m_pMainFrame;
    qv2::platform::CRecentFileList m_recentFiles;
    QStringList m_handedOff;
    bool m_bHandOffScheduled = false;
};
