#pragma once
// Runs a slow request (a server, the CD drive) on a thread of its own while the
// window waits for it in a local event loop: the window keeps painting, shows a busy
// cursor, and Cancel ends the wait. The request keeps what it works on alive itself,
// so a cancelled one can finish later without touching the window.
#include <QObject>

#include <atomic>
#include <functional>
#include <memory>

class QEventLoop;

namespace qv2::cddb {

class CRequestWait : public QObject {
    Q_OBJECT
public:
    using Job = std::function<void(const std::atomic<bool>& cancel)>;

    explicit CRequestWait(QObject* parent = nullptr);
    ~CRequestWait() override;

    // Starts the job on a worker thread and returns when it has ended or the wait
    // was cancelled (false). An exception of the job is thrown here.
    bool Run(Job job);
    // Ends the current wait; the job is told through its cancel flag.
    void Cancel();
    bool IsWaiting() const { return m_pLoop != nullptr; }

signals:
    void waitingChanged(bool waiting);

private:
    struct CState;
    std::shared_ptr<CState> m_pState;
    QEventLoop* m_pLoop = nullptr;
};

}  // namespace qv2::cddb
