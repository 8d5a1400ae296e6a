#include "shell/MainFrame.h"

#include <QCloseEvent>
#include <QDir>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollArea>
#include <QSplitter>

#include <algorithm>
#include <iterator>
#include <string_view>

#include "collection/CategoriesView.h"
#include "collection/CommandsView.h"
#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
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
    // The commands panel scrolls up and down, so that its form's height never holds the
    // window at its own.
    auto* commandsScroller = new QScrollArea(m_splitter);
    commandsScroller->setObjectName("commandsScroller");
    commandsScroller->setFrameShape(QFrame::NoFrame);
    commandsScroller->setWidgetResizable(true);
    commandsScroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    commandsScroller->setWidget(m_commands);
    int column = 0;
    for (QWidget* pane : std::initializer_list<QWidget*>{commandsScroller, m_tree, m_files, m_categories}) {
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
    if (total >= fixed + widths[2]) {
        widths[2] = total - fixed;
        return widths;
    }
    // A small window: the file list, the pane the user reads, keeps two fifths (up to its
    // own width); the other panes share the rest in their proportions.
    widths[2] = std::max(total - fixed, std::min(widths[2], total * 2 / 5));
    const int rest = std::max(0, total - widths[2]);
    widths[0] = std::max(kPaneMinimumWidth, rest * kPaneWidths[0] / fixed);
    widths[1] = std::max(kPaneMinimumWidth, rest * kPaneWidths[1] / fixed);
    widths[3] = std::max(kPaneMinimumWidth, rest - widths[0] - widths[1]);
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

QAction* CMainFrame::AddItem(QMenu* menu, const qv2::cmd::CCommand& command) {
    // The text after the tab is the shortcut text the menu shows; keys are accelerators.
    if (command.separatorBefore) menu->addSeparator();
    QAction* action = menu->addAction(QString::fromLatin1(command.text));
    action->setData(command.id);
    if (command.picture) action->setIcon(qv2::pictures::Picture(command.picture));
    connect(action, &QAction::triggered, this, [this, id = command.id] { emit this->command(id); });
    m_menuActions.push_back(action);
    return action;
}

void CMainFrame::AddAccelerator(const qv2::cmd::CCommand& command) {
    auto* action = new QAction(this);
    action->setData(command.id);
    action->setShortcuts(command.keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, id = command.id] { emit this->command(id); });
    addAction(action);
    m_accelerators.push_back(action);
}

void CMainFrame::BuildPictureMenu() {
    menuBar()->clear();
    m_menuActions.clear();
    m_recentActions.clear();
    for (QAction* action : m_accelerators) delete action;
    m_accelerators.clear();
    m_fileMenu = nullptr;
    m_recentPlaceholder = nullptr;

    std::vector<std::pair<std::string_view, QMenu*>> menus;
    for (const qv2::cmd::CCommand& command : qv2::cmd::CommandTable()) {
        if (command.menu) {
            auto found = std::find_if(menus.begin(), menus.end(),
                                      [&command](const auto& menu) { return menu.first == command.menu; });
            if (found == menus.end()) {
                menus.emplace_back(command.menu, menuBar()->addMenu(QString::fromLatin1(command.menu)));
                found = std::prev(menus.end());
            }
            QAction* item = AddItem(found->second, command);
            if (command.id == qv2::cmd::kFileMru1) {
                m_fileMenu = found->second;
                m_recentPlaceholder = item;
                m_recentPlaceholder->setEnabled(false);
            }
        }
        if (!command.keys.isEmpty()) AddAccelerator(command);
    }

    for (QMenu* menu : menuBar()->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    UpdateCommandStates();
}

void CMainFrame::SetRecentFiles(const QStringList& files) {
    if (!m_fileMenu || !m_recentPlaceholder) return;
    for (QAction* action : m_recentActions) {
        m_fileMenu->removeAction(action);
        std::erase(m_menuActions, action);
        delete action;
    }
    m_recentActions.clear();
    m_recentPlaceholder->setVisible(files.isEmpty());
    // The entries go where the placeholder stands.
    const QList<QAction*> items = m_fileMenu->actions();
    const qsizetype placeholder = items.indexOf(m_recentPlaceholder);
    QAction* before = placeholder + 1 < items.size() ? items[placeholder + 1] : nullptr;
    for (int i = 0; i < files.size() && i < qv2::cmd::kRecentFileCount; ++i) {
        const int id = qv2::cmd::kFileMru1 + i;
        // A "&" in the path is part of the name, not a mnemonic.
        const QString shown = QDir::toNativeSeparators(files[i]).replace('&', "&&");
        auto* action = new QAction(QString("&%1 %2").arg(i + 1).arg(shown), m_fileMenu);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
        m_fileMenu->insertAction(before, action);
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
        const qv2::cmd::CCommand* command = qv2::cmd::FindCommand(action->data().toInt());
        if (command && command->enabled) action->setEnabled(qv2::cmd::IsEnabled(*command, *m_pDocument));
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
