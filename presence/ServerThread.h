#pragma once
// The owner of one chat window. Each chat command makes a new one, which opens its
// window modeless with the main window as owner; earlier windows stay open. The
// owner goes when its window does. (It keeps the name and the two start-up
// operations of a thread object, but nothing runs on a thread of its own.)
#include <QObject>
#include <QPointer>

class CDialogServer;
class QWidget;

class CServerThread : public QObject {
    Q_OBJECT
public:
    explicit CServerThread(QObject* parent = nullptr) : QObject(parent) {}

    bool InitInstance() { return true; }
    int ExitInstance() { return 0; }

    // Makes the chat window without a parent, gives it m_pParentWnd as owner and
    // shows it.
    void OpenChat();
    CDialogServer* ChatWindow() const;

    QWidget* m_pParentWnd = nullptr;

private:
    QPointer<CDialogServer> m_pChatWindow;
};
