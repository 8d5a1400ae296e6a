#pragma once
// A command from a window to its owner, delivered at once (the sender waits until it
// is handled), as the scan window tells the commands panel about a saved disc.
#include <QEvent>

class QObject;

namespace qv2 {

class CCommandEvent : public QEvent {
public:
    CCommandEvent(int command, QObject* sender);
    static QEvent::Type EventType();

    int Command() const { return m_command; }
    QObject* Sender() const { return m_sender; }

private:
    int m_command;
    QObject* m_sender;
};

// Sends the command to the owner and returns once it has been handled.
void SendCommand(QObject* owner, int command, QObject* sender);

}  // namespace qv2
