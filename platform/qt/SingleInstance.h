#pragma once
// One running program per user and display. A program that starts while another runs
// hands its catalogue path to the running one over a local socket and ends; the
// running one opens it. The socket lives in the user's runtime folder (or the
// temporary folder, with the user id in its name); it accepts only this user's
// processes, and a socket left behind by a program that crashed is taken over.
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QLocalSocket;

namespace qv2::platform {

class CSingleInstance : public QObject {
    Q_OBJECT
public:
    // `socketPath` empty: the per-user default (DefaultSocketPath).
    explicit CSingleInstance(QString socketPath = {}, QObject* parent = nullptr);
    ~CSingleInstance() override;

    static QString DefaultSocketPath();
    const QString& SocketPath() const { return m_socketPath; }

    // Hands a catalogue path (absolute; empty: only come to the front) to the running
    // program; true when it took it, or holds it unanswered because it is busy, and
    // this program should end.
    bool HandOff(const QString& path, int timeoutMs = 5000);
    // Serves later starts from now on; a socket nobody answers on is replaced. False
    // when another program serves (or the socket cannot be made).
    bool Listen();
    bool Listening() const;

signals:
    // A later start handed over a path (empty: come to the front).
    void openRequested(const QString& path);

private:
    void OnNewConnection();
    void OnReadyRead(QLocalSocket* socket);

    QString m_socketPath;
    std::unique_ptr<QLocalServer> m_server;
};

// The bytes of one hand-off: a tag, the length of the path (4 bytes, big-endian) and
// the path in UTF-8. The running program answers "OK\n".
QByteArray HandOffMessage(const QString& path);
inline constexpr int kMaxHandOffPath = 64 * 1024;

}  // namespace qv2::platform
