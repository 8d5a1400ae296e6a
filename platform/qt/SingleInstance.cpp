#include "platform/qt/SingleInstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace qv2::platform {

namespace {

constexpr char kTag[] = "QV2-OPEN";
constexpr int kTagSize = sizeof kTag - 1;
constexpr char kAnswer[] = "OK\n";

// Only a process of this user may hand over a path, and only to a program of this
// user: another user's socket at our name is no running QV2 of ours.
bool PeerIsThisUser(qintptr descriptor) {
    ucred credentials{};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0) return false;
    return credentials.uid == ::getuid();
}

}  // namespace

QByteArray HandOffMessage(const QString& path) {
    const QByteArray utf8 = path.toUtf8();
    QByteArray message(kTag, kTagSize);
    char length[4];
    qToBigEndian(static_cast<quint32>(utf8.size()), length);
    message.append(length, 4);
    message.append(utf8);
    return message;
}

CSingleInstance::CSingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(socketPath.isEmpty() ? DefaultSocketPath() : std::move(socketPath)) {}

CSingleInstance::~CSingleInstance() = default;

QString CSingleInstance::DefaultSocketPath() {
    // One program per display: a program on another display is not one the user sees.
    const QString platform = QGuiApplication::platformName();
    QString display = platform == "wayland" ? qEnvironmentVariable("WAYLAND_DISPLAY")
                      : platform == "xcb"   ? qEnvironmentVariable("DISPLAY")
                                            : platform;
    for (QChar& c : display)
        if (!c.isLetterOrNumber() && c != '.' && c != '-') c = '_';
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return QDir(runtime).filePath("qv2-instance-" + display);
    return QDir(QDir::tempPath()).filePath(QString("qv2-instance-%1-%2").arg(::getuid()).arg(display));
}

bool CSingleInstance::HandOff(const QString& path, int timeoutMs) {
    if (path.toUtf8().size() > kMaxHandOffPath) return false;
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(timeoutMs)) return false;  // nobody serves: a stale socket or none
    if (!PeerIsThisUser(socket.socketDescriptor())) return false;
    socket.write(HandOffMessage(path));
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    QByteArray answer;
    while (answer.size() < 3 && socket.waitForReadyRead(timeoutMs)) answer += socket.readAll();
    if (answer.startsWith(kAnswer)) return true;
    // No answer yet, but the line is open: the running program is busy (a long load or a
    // request to a server) and reads the path when it is free. Starting a second program
    // now would open the catalogue twice.
    return answer.isEmpty() && socket.state() == QLocalSocket::ConnectedState;
}

bool CSingleInstance::Listen() {
    if (Listening()) return true;
    // The server binds beside the name and renames into place, which would replace
    // whatever is there: look first. A program that answers serves; a socket of ours
    // that nobody answers on was left by a program that ended without removing it;
    // anything else at the name is not ours to replace.
    const QByteArray name = QFile::encodeName(m_socketPath);
    struct stat st {};
    if (::lstat(name.constData(), &st) == 0) {
        if (!S_ISSOCK(st.st_mode) || st.st_uid != ::getuid()) return false;
        QLocalSocket probe;
        probe.connectToServer(m_socketPath);
        if (probe.waitForConnected(1000)) return false;
        QLocalServer::removeServer(m_socketPath);
    }
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) return false;
    connect(server.get(), &QLocalServer::newConnection, this, &CSingleInstance::OnNewConnection);
    m_server = std::move(server);
    return true;
}

bool CSingleInstance::Listening() const { return m_server && m_server->isListening(); }

void CSingleInstance::OnNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!PeerIsThisUser(socket->socketDescriptor())) {
            socket->abort();
            continue;
        }
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { OnReadyRead(socket); });
        if (socket->bytesAvailable() > 0) OnReadyRead(socket);
    }
}

void CSingleInstance::OnReadyRead(QLocalSocket* socket) {
    // The socket buffers what has come; the message is taken once it is whole.
    if (socket->bytesAvailable() < kTagSize + 4) return;
    const QByteArray head = socket->peek(kTagSize + 4);
    const quint32 length = qFromBigEndian<quint32>(head.constData() + kTagSize);
    if (head.left(kTagSize) != QByteArray(kTag, kTagSize) || length > static_cast<quint32>(kMaxHandOffPath)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < kTagSize + 4 + static_cast<qint64>(length)) return;
    socket->read(kTagSize + 4);
    const QByteArray utf8 = socket->read(length);
    const QString path = QString::fromUtf8(utf8);
    // A path that does not survive the round trip through UTF-8 is no path we sent.
    if (path.toUtf8() != utf8 || path.contains(QChar(0))) {
        socket->abort();
        return;
    }
    socket->write(kAnswer);
    socket->flush();
    socket->disconnectFromServer();
    emit openRequested(path);
}

}  // namespace qv2::platform
