/*
 * Sends chat texts over one TCP connection, opened by the first text and again by a later one once
 * it has closed. Texts wait in m_pending while the greeting goes out and the answer comes in;
 * acceptance flushes them. Refusal, timeout and socket errors all end in OnClosed, which hands the
 * unsent texts back through failed.
 */
#include "presence/ChatLink.h"

#include <utility>

#include "presence/ChatProtocol.h"

CChatLink::CChatLink(QString ownName, QString ownPort, QString address, quint16 port, QObject* parent)
    : QObject(parent), m_ownName(std::move(ownName)), m_ownPort(std::move(ownPort)), m_address(std::move(address)),
      m_port(port) {
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] { OnClosed("the friend's chat server does not answer"); });
    connect(&m_socket, &QTcpSocket::connected, this, &CChatLink::OnConnected);
    connect(&m_socket, &QTcpSocket::readyRead, this, &CChatLink::OnReadyRead);
    connect(&m_socket, &QTcpSocket::errorOccurred, this, [this] { OnClosed(m_socket.errorString()); });
}

void CChatLink::Send(const QString& text) {
    m_pending.append(text);
    if (m_socket.state() == QAbstractSocket::UnconnectedState)
        Connect();
    else if (m_bAccepted)
        Flush();
}

void CChatLink::Connect() {
    m_bAccepted = false;
    // What is left of an earlier connection's answer would otherwise be read as the start of the
    // new one.
    m_reply.clear();
    // Stopped only by acceptance or OnClosed, so it limits the wait for the answer as well as the
    // connect.
    m_timeout.start(kConnectTimeoutMs);
    m_socket.connectToHost(m_address, m_port);
}

void CChatLink::OnConnected() {
    const qv2::chat::Greeting greeting{m_ownName.toStdString(), m_ownPort.toStdString()};
    m_socket.write(QByteArray::fromStdString(qv2::chat::GreetingLine(greeting)));
}

void CChatLink::OnReadyRead() {
    m_reply += m_socket.readAll();
    if (m_bAccepted) return;  // the server says nothing more
    const qsizetype end = m_reply.indexOf('\n');
    if (end < 0) {
        // The answer may come in pieces: up to 16 bytes without a newline are waited on, the 17th
        // ends the link.
        if (m_reply.size() > 16) OnClosed("the friend's chat server answered what no chat server says");
        return;
    }
    const QByteArray answer = m_reply.left(end).trimmed();
    if (answer == qv2::chat::kAccepted) {
        m_timeout.stop();
        m_bAccepted = true;
        Flush();
    } else if (answer == qv2::chat::kRefused) {
        OnClosed("the friend's chat program does not know you at this address and port");
    } else {
        OnClosed("the friend's chat server answered what no chat server says");
    }
}

void CChatLink::Flush() {
    for (const QString& text : std::as_const(m_pending)) {
        m_socket.write(text.toUtf8() + '\n');
        emit delivered(text);
    }
    m_pending.clear();
}

void CChatLink::OnClosed(const QString& reason) {
    m_timeout.stop();
    m_bAccepted = false;
    m_socket.abort();
    // With nothing queued, a close goes unreported.
    if (m_pending.isEmpty()) return;
    // The queue is emptied before the signal goes out, so a slot that calls Send directly starts a
    // fresh queue and connection.
    emit failed(reason, std::exchange(m_pending, {}));
}
