/*
 * Takes incoming chat connections and turns their bytes into messageReceived and peerDropped
 * signals. OnNewConnection wraps an accepted socket in a Peer, which feeds the bytes to a line
 * reader, has the first line checked as a greeting through IsKnown and emits the later lines as
 * messages. The checks come from AddPeerCheck and count only while their owners live. A Peer is a
 * child of the server and counts itself in m_nPeers, so it must go before the server's members do.
 */
#include "presence/ChatServer.h"

#include <QCoreApplication>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace chat = qv2::chat;

// One connection: greeting first, then lines of text, under the server's limits.
class CChatServer::Peer : public QObject {
public:
    Peer(CChatServer& server, QTcpSocket* socket)
        : QObject(&server),
          m_server(server),
          m_socket(socket),
          m_address(AddressText(socket->peerAddress())),
          m_flood(kMaxLinesPer10s, std::chrono::seconds(10)) {
        // The socket now dies with the peer, unless Drop hands it to the server first.
        socket->setParent(this);
        // Never more than one line's worth is held for a peer.
        socket->setReadBufferSize(static_cast<qint64>(chat::kMaxLineBytes) + 2);
        connect(socket, &QTcpSocket::readyRead, this, &Peer::OnReadyRead);
        connect(socket, &QTcpSocket::disconnected, this, &Peer::OnDisconnected);
        m_greetingTimer.setSingleShot(true);
        connect(&m_greetingTimer, &QTimer::timeout, this, [this] { Drop("it did not greet in time"); });
        m_greetingTimer.start(kGreetingTimeoutMs);
        ++m_server.m_nPeers;
    }
    ~Peer() override { --m_server.m_nPeers; }

private:
    QString Who() const {
        const QString address = QString::fromStdString(m_address);
        return m_greeting ? QString::fromStdString(m_greeting->name) + " (" + address + ")" : address;
    }

    void OnReadyRead() {
        if (m_bDone) return;
        // One read may not empty the socket, so the loop goes on until nothing is left or the peer
        // is dropped.
        while (m_socket->bytesAvailable() > 0 && !m_bDone) {
            const QByteArray bytes = m_socket->read(8192);
            switch (m_reader.Feed(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())))) {
                case chat::CLineReader::Fault::TooLong: return Drop("it sent a line longer than 4096 bytes");
                case chat::CLineReader::Fault::NotText: return Drop("it sent something that is no chat text");
                case chat::CLineReader::Fault::None: break;
            }
            for (const std::string& line : m_reader.TakeLines()) {
                // Greet may have dropped the peer on an earlier line of this batch; the rest is
                // then discarded.
                if (m_bDone) return;
                // The greeting passes the gate too, so it uses up one of the 40 lines.
                if (!m_flood.Admit(std::chrono::steady_clock::now()))
                    return Drop("it sent too many messages too fast");
                if (!m_greeting)
                    Greet(line);
                else
                    emit m_server.messageReceived(QString::fromStdString(m_greeting->name), QString::fromStdString(line));
            }
        }
    }

    void Greet(const std::string& line) {
        std::optional<chat::Greeting> greeting = chat::ParseGreeting(line);
        if (!greeting) return Drop("it did not greet as a chat program does");
        m_greetingTimer.stop();
        // Stored before the check, so that Who() can give the name when Drop reports a refusal.
        m_greeting = std::move(greeting);
        if (!m_server.IsKnown(*m_greeting, m_address)) {
            m_socket->write(QByteArray(chat::kRefused) + '\n');
            return Drop("it is no friend who is online at this address and port");
        }
        m_socket->write(QByteArray(chat::kAccepted) + '\n');
    }

    void OnDisconnected() {
        if (m_bDone) return;
        // A connection that ends between two lines is a normal end and is not reported.
        if (m_reader.HasPartialLine()) return Drop("it closed the connection in the middle of a message");
        m_bDone = true;
        deleteLater();
    }

    void Drop(const QString& reason) {
        if (m_bDone) return;
        m_bDone = true;
        emit m_server.peerDropped(Who(), reason);
        // The socket outlives the peer long enough to send a refusal, and no longer.
        QTcpSocket* socket = m_socket;
        socket->disconnect(this);
        // Held by the server, so that a program ending meanwhile still frees it.
        socket->setParent(&m_server);
        // Connected before disconnectFromHost, which may close at once. When the socket is closed
        // already, no signal follows and the timer below frees it.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QTimer::singleShot(2000, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        socket->disconnectFromHost();
        // Not deleted directly, because Drop runs inside a signal of the peer's own socket or
        // timer.
        deleteLater();
    }

    CChatServer& m_server;
    QTcpSocket* m_socket;
    std::string m_address;
    chat::CLineReader m_reader;
    chat::CFloodGate m_flood;
    std::optional<chat::Greeting> m_greeting;
    QTimer m_greetingTimer;
    bool m_bDone = false;
};

CChatServer::CChatServer(QObject* parent) : QObject(parent) {
    connect(&m_server, &QTcpServer::newConnection, this, &CChatServer::OnNewConnection);
}

CChatServer::~CChatServer() {
    // Peers count themselves out of this server, so they go while it is whole.
    const QObjectList peers = children();
    // The list is a copy, because each deletion takes an entry out of children().
    qDeleteAll(peers);
}

CChatServer& CChatServer::Program() {
    static QPointer<CChatServer> server;
    // The QPointer turns null when the application deletes the server, so this never returns a
    // dead one.
    if (!server) server = new CChatServer(QCoreApplication::instance());
    return *server;
}

bool CChatServer::Listen(quint16 port, const QHostAddress& address) {
    // A server that listens already keeps its port and address and ignores the arguments; Port()
    // tells the real port.
    if (m_server.isListening()) return true;
    return m_server.listen(address, port);
}

void CChatServer::AddPeerCheck(QObject* owner, PeerCheck check) {
    m_checks.push_back({owner, std::move(check)});
}

bool CChatServer::IsKnown(const chat::Greeting& greeting, const std::string& address) const {
    return std::any_of(m_checks.begin(), m_checks.end(),
                       [&](const Check& c) { return c.owner && c.check && c.check(greeting, address); });
}

std::string CChatServer::AddressText(const QHostAddress& address) {
    bool isIpv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIpv4);
    return isIpv4 ? QHostAddress(ipv4).toString().toStdString() : address.toString().toStdString();
}

void CChatServer::OnNewConnection() {
    // One newConnection signal may stand for several waiting sockets, so the loop takes them all.
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        m_checks.erase(std::remove_if(m_checks.begin(), m_checks.end(), [](const Check& c) { return !c.owner; }),
                       m_checks.end());
        if (m_nPeers >= kMaxPeers) {
            emit peerDropped(QString::fromStdString(AddressText(socket->peerAddress())), "too many peers are connected");
            socket->disconnectFromHost();
            socket->deleteLater();
            continue;
        }
        new Peer(*this, socket);
    }
}
