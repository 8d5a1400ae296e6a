/*
 * Carries a command to its owner as a custom Qt event, handled before SendCommand returns.
 */
#include "ScanCommand.h"

#include <QCoreApplication>

namespace qv2 {

CCommandEvent::CCommandEvent(int command, QObject* sender)
    : QEvent(EventType()), m_command(command), m_sender(sender) {}

QEvent::Type CCommandEvent::EventType() {
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void SendCommand(QObject* owner, int command, QObject* sender) {
    if (!owner) return;
    // sendEvent does not take ownership, so the event can live on the stack.
    CCommandEvent event(command, sender);
    QCoreApplication::sendEvent(owner, &event);
}

}  // namespace qv2
