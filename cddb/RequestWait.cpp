/*
 * Runs a job on a detached thread and holds the caller in a local event loop until the job sets
 * its done flag or Cancel quits the loop. Worker and window both hold the CState through a shared
 * pointer, so it outlives whichever side leaves first.
 */
#include "cddb/RequestWait.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <exception>
#include <thread>

namespace qv2::cddb {

struct CRequestWait::CState {
    std::atomic<bool> cancel{false};
    std::atomic<bool> done{false};
    std::exception_ptr error;  // written before done is set
};

CRequestWait::CRequestWait(QObject* parent) : QObject(parent) {}

CRequestWait::~CRequestWait() {
    if (m_pState) m_pState->cancel = true;
}

bool CRequestWait::Run(Job job) {
    auto state = std::make_shared<CState>();
    m_pState = state;
    std::thread([state, job = std::move(job)] {
        try {
            job(state->cancel);
        } catch (...) {
            state->error = std::current_exception();
        }
        // Release pairs with the acquire loads below, so a caller that sees done also sees the
        // stored exception.
        state->done.store(true, std::memory_order_release);
    }).detach();

    if (!state->done.load(std::memory_order_acquire)) {
        QEventLoop loop;
        QTimer poll;
        // The worker only sets a flag; the window looks at it between its events.
        connect(&poll, &QTimer::timeout, &loop, [&loop, state] {
            if (state->done.load(std::memory_order_acquire)) loop.quit();
        });
        poll.start(10);
        m_pLoop = &loop;
        QApplication::setOverrideCursor(Qt::BusyCursor);
        emit waitingChanged(true);
        loop.exec();
        QApplication::restoreOverrideCursor();
        m_pLoop = nullptr;
        emit waitingChanged(false);
    }
    if (m_pState == state) m_pState.reset();
    // Still unset means the wait was cancelled; an exception the job throws later is not reported.
    if (!state->done.load(std::memory_order_acquire)) return false;
    if (state->error) std::rethrow_exception(state->error);
    return true;
}

void CRequestWait::Cancel() {
    if (!m_pLoop || !m_pState) return;
    m_pState->cancel = true;
    m_pLoop->quit();
}

}  // namespace qv2::cddb
