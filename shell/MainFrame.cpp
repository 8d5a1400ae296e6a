#include "shell/MainFrame.h"

#include <QCloseEvent>

#include <algorithm>
#include <iterator>
#include <QDir>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>

#include "collection/CategoriesView.h"
#include "collection/CommandsView.h"
#include "shell/CommandIds.h"
#include "shell/QV2Doc.h"
#include "views/LeftView.h"
#include "views/QV2View.h"
#include "widgets/Pictures.h"

namespace {
constexpr int kPaneWidths[] = {255, 200, 320, 165};
constexpr int kPaneHeight = 100;
// Below this a pane is too narrow to use; the user may drag it down to here.
constexpr int kPaneMinimumWidth = 30;
}  // namespace

CMainFrame::CMainFrame(CQV2Doc* document, QWidget* parent) : QMainWindow(parent), m_pDocument(document) {
    setObjectName("CMainFrame");
    setWindowIcon(qv2::pictures::AppIcon());
    setAcceptDrops(true);
}

bool CMainFrame::OnCreateClient() {
    if (m_splitter) return true;  // created once
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_commands = new CCommandsView(m_pDocument, m_splitter);
    m_tree = new CLeftView(m_pDocument, m_splitter);
    m_files = new CQV2View(m_pDocument, m_splitter);
    m_categories = new CCategoriesView(m_pDocument, m_splitter);
    int column = 0;
    for (QWidget* pane : std::initializer_list<QWidget*>{m_commands, m_tree, m_files, m_categories}) {
        m_splitter->addWidget(pane);
        // An explicit minimum, so the splitter never widens a pane to what its texts
        // need in the machine's font: the frame decides the widths.
        pane->setMinimumWidth(kPaneMinimumWidth);
        pane->resize(kPaneWidths[column++], kPaneHeight);
    }
    // Panes keep their widths; the file list takes what the window adds.
    for (int i = 0; i < 4; ++i) m_splitter->setStretchFactor(i, i == 2 ? 1 : 0);
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_bUserSizedPanes = true; });
    m_splitter->installEventFilter(this);
    m_pDocument->AddView(m_commands);
    m_pDocument->AddView(m_tree);
    m_pDocument->AddView(m_files);
    m_pDocument->AddView(m_categories);
    setCentralWidget(m_splitter);
    return true;
}

QList<int> CMainFrame::InitialPaneWidths(int total) {
    QList<int> widths(std::begin(kPaneWidths), std::end(kPaneWidths));
    const int fixed = widths[0] + widths[1] + widths[3];
    widths[2] = std::max(widths[2], total - fixed);
    return widths;
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event) {
    // The initial widths hold until the user moves a splitter bar; the window may be
    // resized a few times on its way to maximised.
    if (watched == m_splitter && event->type() == QEvent::Resize && !m_bUserSizedPanes) {
        const int handles = (m_splitter->count() - 1) * m_splitter->handleWidth();
        m_splitter->setSizes(InitialPaneWidths(m_splitter->width() - handles));
    }
    return QMainWindow::eventFilter(watched, event);
}

QAction* CMainFrame::AddItem(QMenu* menu, int id, const char* text, int picture) {
    // The text after the tab is the shortcut text the menu shows; keys are accelerators.
    QAction* action = menu->addAction(QString::fromLatin1(text));
    action->setData(id);
    if (picture) action->setIcon(qv2::pictures::Picture(picture));
    connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
    m_menuActions.push_back(action);
    return action;
}

void CMainFrame::AddAccelerator(int id, const QKeySequence& keys) {
    auto* action = new QAction(this);
    action->setData(id);
    action->setShortcut(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
    addAction(action);
    m_accelerators.push_back(action);
}

void CMainFrame::BuildPictureMenu() {
    namespace cmd = qv2::cmd;
    menuBar()->clear();
    m_menuActions.clear();
    m_recentActions.clear();
    for (QAction* action : m_accelerators) delete action;
    m_accelerators.clear();

    m_fileMenu = menuBar()->addMenu("&File");
    AddItem(m_fileMenu, cmd::kFileNew, "&New\tCtrl+N", 272);
    AddItem(m_fileMenu, cmd::kFileOpen, "&Open...\tCtrl+O", 268);
    AddItem(m_fileMenu, cmd::kFileSave, "&Save\tCtrl+S", 267);
    AddItem(m_fileMenu, cmd::kFileSaveAs, "Save &As...");
    m_fileMenu->addSeparator();
    AddItem(m_fileMenu, cmd::kConvertOldFiles, "Convert Old Files\tCtrl+A", 301);
    m_fileMenu->addSeparator();
    m_recentPlaceholder = AddItem(m_fileMenu, cmd::kFileMru1, "Recent File");
    m_recentPlaceholder->setEnabled(false);
    m_exitSeparator = m_fileMenu->addSeparator();
    AddItem(m_fileMenu, cmd::kAppExit, "E&xit");

    QMenu* operations = menuBar()->addMenu("&Operations");
    AddItem(operations, cmd::kCdScan, "CD Scan\tCtrl+Y", 282);
    AddItem(operations, cmd::kFindGaps, "Find Gapes\tCtrl+G", 283);
    AddItem(operations, cmd::kDeleteCd, "Delete CD\tDel", 285);
    AddItem(operations, cmd::kCddb, "CDDB\tCtrl+D", 280);
    AddItem(operations, cmd::kCdInfo, "CD Info", 288);

    QMenu* options = menuBar()->addMenu("&Options");
    AddItem(options, cmd::kSettings, "QV2 Settings", 266);

    QMenu* view = menuBar()->addMenu("&View");
    AddItem(view, cmd::kLargeIcons, "Large Icons", 286);
    AddItem(view, cmd::kSmallIcons, "Small Icons", 287);

    QMenu* lend = menuBar()->addMenu("&Lend");
    AddItem(lend, cmd::kLend, "CD Lend / Borrow\tCtrl+Enter", 278);
    AddItem(lend, cmd::kGetBack, "Get Back\tCtrl+B", 277);
    lend->addSeparator();
    AddItem(lend, cmd::kShowAvailable, "Show Available CDs\tCtrl+H", 273);
    AddItem(lend, cmd::kShowNotAvailable, "Show Non-Available CDs\tCtrl+Enter", 274);

    QMenu* search = menuBar()->addMenu("&Search");
    AddItem(search, cmd::kCdSearch, "CD Search\tCtrl+Q", 275);
    AddItem(search, cmd::kFileSearch, "File Search\tCtrl+Enter", 276);

    QMenu* help = menuBar()->addMenu("&Help");
    AddItem(help, cmd::kHelp, "QV2 Help", 254);
    AddItem(help, cmd::kTipsAndTricks, "Tips And Tricks", 302);
    help->addSeparator();
    AddItem(help, cmd::kAppAbout, "&About QV2...", 253);

    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);

    AddAccelerator(cmd::kConvertOldFilesKey, QKeySequence(Qt::CTRL | Qt::Key_A));
    AddAccelerator(cmd::kGetBackKey, QKeySequence(Qt::CTRL | Qt::Key_B));
    AddAccelerator(cmd::kCddb, QKeySequence(Qt::CTRL | Qt::Key_D));
    AddAccelerator(cmd::kFindGaps, QKeySequence(Qt::CTRL | Qt::Key_G));
    AddAccelerator(cmd::kShowAvailableKey, QKeySequence(Qt::CTRL | Qt::Key_H));
    AddAccelerator(cmd::kFileNew, QKeySequence(Qt::CTRL | Qt::Key_N));
    AddAccelerator(cmd::kFileOpen, QKeySequence(Qt::CTRL | Qt::Key_O));
    AddAccelerator(cmd::kCdSearchKey, QKeySequence(Qt::CTRL | Qt::Key_Q));
    AddAccelerator(cmd::kFileSave, QKeySequence(Qt::CTRL | Qt::Key_S));
    AddAccelerator(cmd::kDeleteKey, QKeySequence(Qt::Key_Delete));
    AddAccelerator(cmd::kRenameAudioFile, QKeySequence(Qt::Key_F2));
    AddAccelerator(cmd::kEnterKey, QKeySequence(Qt::CTRL | Qt::Key_Return));
    m_accelerators.back()->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)});
    AddAccelerator(cmd::kShowNotAvailableKey, QKeySequence(Qt::CTRL | Qt::Key_X));
    AddAccelerator(cmd::kCdScan, QKeySequence(Qt::CTRL | Qt::Key_Y));
    UpdateCommandStates();
}

void CMainFrame::SetRecentFiles(const QStringList& files) {
    if (!m_fileMenu) return;
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        std::erase(m_menuActions, action);
        delete action;
    }
    m_recentActions.clear();
    m_recentPlaceholder->setVisible(files.isEmpty());
    for (int i = 0; i < files.size() && i < qv2::cmd::kRecentFileCount; ++i) {
        const int id = qv2::cmd::kFileMru1 + i;
        // A "&" in the path is part of the name, not a mnemonic.
        const QString shown = QDir::toNativeSeparators(files[i]).replace('&', "&&");
        auto* action = new QAction(QString("&%1 %2").arg(i + 1).arg(shown), m_fileMenu);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
        m_fileMenu->insertAction(m_exitSeparator, action);
        m_recentActions.push_back(action);
        m_menuActions.push_back(action);
    }
}

QAction* CMainFrame::MenuAction(int id) const {
    for (QAction* action : m_menuActions)
        if (action->data().toInt() == id && action->isVisible()) return action;
    return nullptr;
}

QAction* CMainFrame::AcceleratorAction(int id) const {
    for (QAction* action : m_accelerators)
        if (action->data().toInt() == id) return action;
    return nullptr;
}

void CMainFrame::UpdateCommandStates() {
    for (QAction* action : m_menuActions) {
        const int id = action->data().toInt();
        if (id == qv2::cmd::kLargeIcons || id == qv2::cmd::kSmallIcons)
            action->setEnabled(m_pDocument->IsCommandEnabled(id));
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_pDocument->SaveModified())
        event->accept();
    else
        event->ignore();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    QStringList paths;
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile()) paths.append(url.toLocalFile());
    if (paths.isEmpty()) return;
    event->acceptProposedAction();
    emit filesDropped(paths);
}
