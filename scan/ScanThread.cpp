/*
 * Keeps a scan's window together with its idle event-loop thread. StartScan makes the window, the
 * getters read it through a QPointer that turns null once the window is deleted, and the
 * destructor ends the thread before it deals with the window.
 */
#include "ScanThread.h"

#include "scan/DialogScan.h"

CScanThread::CScanThread(QObject* parent) : QThread(parent) {}

CScanThread::~CScanThread() {
    StopThread();
    if (CDialogScan* dialog = m_pScanDialog.data()) {
        // A walking window finishes its walk first and then frees itself.
        if (dialog->IsWalking()) {
            dialog->OnCancel();
        } else {
            delete dialog;
        }
    }
}

void CScanThread::run() {
    if (InitInstance()) m_nExitCode = exec();
    ExitInstance();
}

int CScanThread::StopThread() {
    if (isRunning()) {
        quit();
        wait();
    }
    return m_nExitCode;
}

void CScanThread::StartScan() {
    // A second call while the window exists changes nothing, so the owner and number must be set
    // beforehand.
    if (m_pScanDialog) return;
    m_pScanDialog = new CDialogScan(m_pOwner, m_strProposedNumber);
    m_pScanDialog->show();
}

std::shared_ptr<CQVDisc> CScanThread::GetDisc() const {
    return m_pScanDialog ? m_pScanDialog->GetDisc() : nullptr;
}

bool CScanThread::HasAudio() const { return m_pScanDialog && m_pScanDialog->HasAudio(); }

std::string CScanThread::GetDrive() const { return m_pScanDialog ? m_pScanDialog->GetDrive() : std::string(); }
