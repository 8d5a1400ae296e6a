#pragma once
// The local chat server: friends connect to it to send messages. A connection must
// greet first; it is accepted only when an open chat window knows the sender as a
// friend at that address and port. A peer that sends anything but chat lines, sends
// too much or too fast, or does not greet in time is dropped with a note; nothing
// it sends can block the window. The program has one server, which every chat
// window shares.
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

#include <functional>
#include <string>
#include <vector>

#include "presence/ChatProtocol.h"

class CChatServer : public QObject {
    Q_OBJECT
public:
    static constexpr quint16 kDefaultPort = 4306;
    // Connections open at once; further ones are closed at once.
    static constexpr int kMaxPeers = 32;
    // Lines a peer may send in a window of ten seconds.
    static constexpr std::size_t kMaxLinesPer10s = 40;
    static constexpr int kGreetingTimeoutMs = 10'000;

    explicit CChatServer(QObject* parent = nullptr);
    ~CChatServer() override;

    // The program's server, made on first use; it lives as long as the application.
    static CChatServer& Program();

    bool Listen(quint16 port, const QHostAddress& address = QHostAddress::Any);
    bool IsListening() const { return m_server.isListening(); }
    quint16 Port() const { return m_server.serverPort(); }
    QString ErrorText() const { return m_server.errorString(); }

    // Whether a greeting from that address is a friend the owner knows. A greeting is
    // accepted when the check of any owner passes; a check ends with its owner.
    using PeerCheck = std::function<bool(const qv2::chat::Greeting& greeting, const std::string& address)>;
    void AddPeerCheck(QObject* owner, PeerCheck check);

    // The IPv4 text of an address, also when it comes IPv4-mapped in IPv6.
    static std::string AddressText(const QHostAddress& address);

signals:
    void messageReceived(const QString& name, const QString& text);
    // A peer was refused or dropped; `peer` is its address and, once greeted, name.
    void peerDropped(const QString& peer, const QString& reason);

private:
    class Peer;
    void OnNewConnection();
    bool IsKnown(const qv2::chat::Greeting& greeting, const std::string& address) const;

    QTcpServer m_server;
    struct Check {
        QPointer<QObject> owner;
        PeerCheck check;
    };
    std::vector<Check> m_checks;
    int m_nPeers = 0;
};
