#pragma once
// The connection to one friend's chat server, for sending. It greets with the
// user's name and chat port, waits for the friend's server to accept, then sends
// each message as one line. Messages given before that wait in order; when the
// server refuses or the connection fails, they are reported undelivered. A later
// message connects again.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTimer>

class CChatLink : public QObject {
    Q_OBJECT
public:
    static constexpr int kConnectTimeoutMs = 10'000;

    CChatLink(QString ownName, QString ownPort, QString address, quint16 port, QObject* parent = nullptr);

    // Text must be chat text (qv2::chat::IsChatText) of at most kMaxLineBytes.
    void Send(const QString& text);
    const QString& Address() const { return m_address; }
    quint16 Port() const { return m_port; }

signals:
    void delivered(const QString& text);
    void failed(const QString& reason, const QStringList& undelivered);

private:
    void Connect();
    void OnConnected();
    void OnReadyRead();
    void OnClosed(const QString& reason);
    void Flush();

    QString m_ownName;
    QString m_ownPort;
    QString m_address;
    quint16 m_port;
    QTcpSocket m_socket;
    QTimer m_timeout;
    QByteArray m_reply;
    QStringList m_pending;
    bool m_bAccepted = false;
};
