#pragma once
// One object per scan. Its thread does no work: it runs an event loop until the owner
// ends the scan. It holds the scan window, which StartScan opens on the window thread.
#include <QPointer>
#include <QThread>

#include <memory>
#include <string>

class CDialogScan;
class CQVDisc;
class QWidget;

class CScanThread : public QThread {
    Q_OBJECT
public:
    explicit CScanThread(QObject* parent = nullptr);
    ~CScanThread() override;

    bool InitInstance() { return true; }
    int ExitInstance() { return 0; }

    // Opens the scan window, owned by m_pOwner, for the disc m_strProposedNumber.
    void StartScan();
    std::shared_ptr<CQVDisc> GetDisc() const;
    bool HasAudio() const;
    std::string GetDrive() const;
    CDialogScan* ScanDialog() const { return m_pScanDialog.data(); }

    // Ends the idle thread and waits for it; returns its exit code.
    int StopThread();

    QWidget* m_pOwner = nullptr;
    QPointer<CDialogScan> m_pScanDialog;
    std::string m_strProposedNumber;

protected:
    void run() override;

private:
    int m_nExitCode = 0;
};
