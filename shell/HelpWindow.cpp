/*
 * Keeps at most one guide window on record and reuses it. ShowHelpWindow creates the window when
 * Current holds none, then has ShowGuide load or scroll the text before bringing it to the front.
 * Closing the window deletes it, which clears the shared QPointer, so a later request builds a new
 * one.
 */
#include "shell/HelpWindow.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace qv2 {

namespace {
QPointer<CHelpWindow>& Current() {
    static QPointer<CHelpWindow> window;
    return window;
}
}  // namespace

CHelpWindow::CHelpWindow(QWidget* parent) : QDialog(parent), m_pBrowser(new QTextBrowser(this)) {
    setWindowTitle("QV2 Help");
    setModal(false);
    setAttribute(Qt::WA_DeleteOnClose);
    // The guide never keeps the program running once its main window has gone.
    setAttribute(Qt::WA_QuitOnClose, false);
    // Links between sections move inside the guide; addresses outside it go to the desktop.
    m_pBrowser->setOpenLinks(true);
    m_pBrowser->setOpenExternalLinks(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    // The Close button has the reject role, so its click arrives as rejected.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pBrowser, 1);
    layout->addWidget(buttons);
    resize(760, 640);
}

void CHelpWindow::ShowGuide(const QString& guidePath, const QString& section) {
    QUrl source = QUrl::fromLocalFile(guidePath);
    if (!section.isEmpty()) source.setFragment(section);
    // With the fragments removed, equal addresses mean the guide is already loaded, so scrolling
    // to the section is enough.
    if (m_pBrowser->source().adjusted(QUrl::RemoveFragment) == source.adjusted(QUrl::RemoveFragment) &&
        !section.isEmpty())
        m_pBrowser->scrollToAnchor(section);
    else
        m_pBrowser->setSource(source);
}

CHelpWindow* ShowHelpWindow(const QString& guidePath, const QString& section) {
    QPointer<CHelpWindow>& window = Current();
    if (!window) {
        window = new CHelpWindow;
        // The window has no parent that would delete it, so its deletion is tied to the
        // application's end.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, window.data(), &QObject::deleteLater);
    }
    window->ShowGuide(guidePath, section);
    window->show();
    window->raise();
    window->activateWindow();
    return window.data();
}

CHelpWindow* OpenHelpWindow() { return Current().data(); }

}  // namespace qv2
