/*
 * Owns the catalogue document and its window, joins them by signals, and guards each switch to
 * another catalogue with the document's save question. InitInstance builds both and opens the
 * first catalogue; after that, menu commands, dropped files and hand-offs from later starts lead
 * to OnOpenDocument through SaveModified. Name changes come back from the document as titleChanged
 * and fileUsed, which refresh the caption and the recent list. Hand-offs wait in a queue and are
 * opened one per timer call.
 */
#include "shell/QV2App.h"

#include <QApplication>
#include <QTimer>

#include "platform/qt/FileDialogs.h"
#include "platform/qt/SingleInstance.h"
#include "shell/AboutDlg.h"
#include "shell/CommandTable.h"
#include "shell/MainFrame.h"
#include "shell/ProductInfo.h"
#include "shell/QV2Doc.h"

CQV2App::CQV2App() = default;

CQV2App::~CQV2App() {
    // The panes refer to the document: the window goes first.
    m_pMainFrame.reset();
    m_pDocument.reset();
}

bool CQV2App::InitInstance(const QStringList& arguments, bool show) {
    m_recentFiles.ReadList();
    m_pDocument = std::make_unique<CQV2Doc>();
    m_pMainFrame = std::make_unique<CMainFrame>(m_pDocument.get());
    m_pDocument->SetMainWindow(m_pMainFrame.get());
    m_pDocument->SetCommandRunner([this](int id) { return qv2::cmd::RunCommand(id, *this); });
    if (!m_pMainFrame->OnCreateClient()) return false;
    connect(m_pMainFrame.get(), &CMainFrame::command, this, &CQV2App::OnCommand);
    // After the drop has ended: the question whether to save must not hold up the
    // program the files were dragged from.
    connect(m_pMainFrame.get(), &CMainFrame::filesDropped, this, &CQV2App::OnFilesDropped, Qt::QueuedConnection);
    // Connected before the first catalogue is opened below, so a file from the command line also
    // reaches the recent list.
    connect(m_pDocument.get(), &CQV2Doc::titleChanged, this, &CQV2App::UpdateCaption);
    connect(m_pDocument.get(), &CQV2Doc::fileUsed, this, [this](const QString& path) {
        m_recentFiles.Add(path);
        m_pMainFrame->SetRecentFiles(m_recentFiles.Files());
    });

    m_pMainFrame->BuildPictureMenu();
    m_pMainFrame->SetRecentFiles(m_recentFiles.Files());

    // The command line: one optional catalogue to open.
    const QString file = arguments.isEmpty() ? QString() : arguments.front();
    if (file.isEmpty()) {
        m_pDocument->OnNewDocument();
    } else if (!m_pDocument->OnOpenDocument(file)) {
        return false;
    }

    // Replaces the "QV2 - Untitled" or "QV2 - file name" that titleChanged has just set; the
    // start-up caption stays until the document next emits that signal.
    m_pMainFrame->setWindowTitle(QString::fromLatin1(qv2::product::kMainCaption));
    if (show) m_pMainFrame->showMaximized();
    return true;
}

void CQV2App::UpdateCaption() {
    m_pMainFrame->setWindowTitle(QString::fromLatin1(qv2::product::kAppTitle) + " - " + m_pDocument->GetTitle());
}

void CQV2App::OnCommand(int id) { qv2::cmd::RunCommand(id, *this); }

void CQV2App::OnFileNew() {
    if (!m_pDocument->SaveModified()) return;
    m_pDocument->OnNewDocument();
}

// The file is chosen before the save question, so cancelling the file dialog leaves a modified
// catalogue without any question.
void CQV2App::OnFileOpen() {
    const QString path = qv2::platform::GetOpenCataloguePath(m_pMainFrame.get());
    if (path.isEmpty()) return;
    OpenDocumentFile(path);
}

bool CQV2App::OpenDocumentFile(const QString& path) {
    if (!m_pDocument->SaveModified()) return false;
    return m_pDocument->OnOpenDocument(path);
}

void CQV2App::OnOpenRecentFile(int index) {
    if (index < 0 || index >= m_recentFiles.Files().size()) return;
    // Copied, because saving in SaveModified can emit fileUsed and change the list; the index may
    // then mean another file, so the removal below searches by path.
    const QString path = m_recentFiles.Files()[index];
    if (!m_pDocument->SaveModified()) return;
    if (!m_pDocument->OnOpenDocument(path)) {
        // A recent file that no longer opens leaves the list.
        m_recentFiles.Remove(static_cast<int>(m_recentFiles.Files().indexOf(path)));
        m_pMainFrame->SetRecentFiles(m_recentFiles.Files());
    }
}

void CQV2App::OnAppAbout() {
    CAboutDlg dialog(m_pMainFrame.get());
    dialog.exec();
}

// QWidget::close sends a close event, which the window can refuse; quitting directly would skip
// that.
void CQV2App::OnAppExit() { m_pMainFrame->close(); }

void CQV2App::OnFilesDropped(const QStringList& paths) {
    if (paths.isEmpty()) return;
    m_pMainFrame->activateWindow();
    OpenDocumentFile(paths.front());
}

void CQV2App::AcceptHandOffs(qv2::platform::CSingleInstance& channel) {
    connect(&channel, &qv2::platform::CSingleInstance::openRequested, this, &CQV2App::OnHandOff);
}

void CQV2App::OnHandOff(const QString& path) {
    m_handedOff.append(path);
    // One pending timer serves the whole queue: of three paths arriving together, the first starts
    // it and the others are only appended.
    if (m_bHandOffScheduled) return;
    m_bHandOffScheduled = true;
    QTimer::singleShot(0, this, &CQV2App::OpenHandedOff);
}

void CQV2App::OpenHandedOff() {
    // A dialog, a message box or a menu is in the middle of something: the catalogue
    // must not change under it. Try again when it has closed.
    if (!m_pMainFrame || QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        QTimer::singleShot(250, this, &CQV2App::OpenHandedOff);
        return;
    }
    m_bHandOffScheduled = false;
    // A hand-off that arrives while the save question is open can start a second timer, which may
    // later find the queue already emptied.
    if (m_handedOff.isEmpty()) return;
    const QString path = m_handedOff.takeFirst();
    BringToFront();
    if (!path.isEmpty()) OpenDocumentFile(path);
    if (!m_handedOff.isEmpty()) {
        m_bHandOffScheduled = true;
        QTimer::singleShot(0, this, &CQV2App::OpenHandedOff);
    }
}

void CQV2App::BringToFront() {
    // Clears only the minimized bit, so a window that was maximized before comes back maximized.
    if (m_pMainFrame->isMinimized()) m_pMainFrame->setWindowState(m_pMainFrame->windowState() & ~Qt::WindowMinimized);
    m_pMainFrame->show();
    m_pMainFrame->raise();
    m_pMainFrame->activateWindow();
}
