#pragma once
// The scan window (dialog 130, "Scan New Discs"): the CD-ROM drives, the folder tree of
// the scanned disc, a progress bar and four running values. Start Scan walks the chosen
// drive; Save Disc fills the new disc record and tells the owner (command 32829). The
// window is modeless and frees itself once closed, never while one of its handlers
// runs; its destruction is reported to the owner with command 32827.
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "platform/sys/Drives.h"
#include "scan/DiscWalk.h"

class QLabel;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace qv2 {
class CIconButton;
}

class CDialogScan : public QDialog, private qv2::scan::IWalkListener {
    Q_OBJECT
public:
    CDialogScan(QWidget* owner, std::string discNumber);
    ~CDialogScan() override;

    // The handlers of the window.
    void OnInitDialog();
    void FillDriveList();
    void OnClickDriveList();
    void OnButtonStartScan();
    void OnButtonAbortScan();
    void OnEndLabelEditTree(const QString& newText);
    void OnOK();
    void OnCancel();

    // What the owner reads after Save.
    const std::shared_ptr<CQVDisc>& GetDisc() const { return m_pDisc; }
    bool HasAudio() const { return m_bAudio; }
    // The drive of the scanned disc; before a walk, the chosen drive. A click in the
    // drive list after the walk does not move the scanned disc to another drive.
    const std::string& GetDrive() const { return m_bScanned ? m_strScannedRoot : m_strDriveRoot; }

    bool IsWalking() const { return m_walk.IsRunning(); }
    bool IsScanned() const { return m_bScanned; }
    const std::string& DiscName() const { return m_strDiscName; }
    const std::string& DiscNumber() const { return m_strDiscNumber; }
    const qv2::scan::CDiscWalk& Walk() const { return m_walk; }

    // The controls, for the owner's tests.
    qv2::CIconButton* StartButton() const { return m_pStart; }
    qv2::CIconButton* AbortButton() const { return m_pAbort; }
    qv2::CIconButton* SaveButton() const { return m_pSave; }
    QTreeWidget* Tree() const { return m_pTree; }
    QListWidget* DriveList() const { return m_pDrives; }
    QProgressBar* Progress() const { return m_pProgress; }
    QLabel* FolderLabel() const { return m_pFolder; }
    QLabel* FileLabel() const { return m_pFile; }
    QLabel* FilesLabel() const { return m_pFiles; }
    QLabel* SizeLabel() const { return m_pSize; }
    // The folders of the last walk that could not be read; hidden when there are none.
    QLabel* UnreadableLabel() const { return m_pUnreadable; }
    QLabel* StateLabel() const { return m_pState; }

    static constexpr const char* kAbortedText = "Scan aborted.";

    void done(int result) override;

private:
    class CTree;
    friend class CTree;

    // The walk's calls.
    void OnFolderAdded(qv2::scan::CFolderTree::ItemId parent, qv2::scan::CFolderTree::ItemId item) override;
    void PumpEvents() override;
    void OnFileRecorded() override;

    void BuildControls();
    void ShowTexts();
    void ShowUnreadableFolders();
    void SetValuesPainted(bool painted);
    void SelectDefaultDrive();
    void ClearWalkResults();
    void CloseAndFree(int result);

    // Window state.
    std::string m_strDriveRoot;   // "E:\", empty when no drive is chosen
    std::string m_strScannedRoot; // the drive of the last walk
    std::string m_strDiscNumber;
    std::string m_strDiscName = "Untitled";
    std::shared_ptr<CQVDisc> m_pDisc;
    qv2::scan::CDiscWalk m_walk;  // records, counters, tree and shown values of the walk
    qv2::drives::CDriveTable m_drives;
    bool m_bScanned = false;
    bool m_bAudio = false;
    bool m_bCloseRequested = false;
    int m_nCloseResult = QDialog::Rejected;
    bool m_bClosed = false;
    bool m_bWalkAborted = false;  // Abort Scan stopped the running walk
    QElapsedTimer m_paintClock;  // of the running walk
    qint64 m_lastPainted = 0;
    std::vector<QTreeWidgetItem*> m_treeItems;  // by walk tree item

    QPointer<QWidget> m_pOwner;
    qv2::CIconButton* m_pStart = nullptr;
    qv2::CIconButton* m_pAbort = nullptr;
    qv2::CIconButton* m_pSave = nullptr;
    QTreeWidget* m_pTree = nullptr;
    QListWidget* m_pDrives = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pFolder = nullptr;
    QLabel* m_pFile = nullptr;
    QLabel* m_pFiles = nullptr;
    QLabel* m_pSize = nullptr;
    QLabel* m_pUnreadable = nullptr;
    QLabel* m_pState = nullptr;
};
