/*
 * Creates the chat window, ties this object's deletion to the window's, and shows it last because
 * setParent hides a widget.
 */
#include "presence/ServerThread.h"

#include "presence/DialogServer.h"

void CServerThread::OpenChat() {
    m_pChatWindow = new CDialogServer(nullptr);
    if (m_pParentWnd) m_pChatWindow->setParent(m_pParentWnd, Qt::Window);
    connect(m_pChatWindow, &QObject::destroyed, this, &QObject::deleteLater);
    m_pChatWindow->show();
}

CDialogServer* CServerThread::ChatWindow() const { return m_pChatWindow; }
