#pragma once
// The CDDB dialog (form 155): the user picks a site and a category, looks the audio CD
// in the drive up and sees artist, album title, year and track titles. OK hands the
// result to the caller; the site chosen here is not remembered.
#include <QDialog>

#include <string>
#include <vector>

#include "cddb/RequestWait.h"
#include "core/Settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QTreeWidget;
class QPushButton;

namespace qv2 {
class CIconButton;
}

class CDialogCddb : public QDialog {
    Q_OBJECT
public:
    enum ControlId {
        kComboSite = 1062,
        kComboCategory = 1063,
        kButtonQuery = 1064,
        // Each box does what its text says: 1067 renames the disc (option B), 1068 puts
        // the album artist and year into the disc's artist field (option A).
        kCheckReplaceName = 1067,
        kCheckReplaceArtist = 1068,
        kStaticArtist = 1069,
        kStaticTitle = 1070,
        kStaticYear = 1071,
        kListTracks = 1072,
        kStaticName = 1052,
        kStaticNumber = 1053,
    };
    static constexpr const char* kStatusNoError = "noError";
    static constexpr const char* kStatusNoData = "noData";

    explicit CDialogCddb(QWidget* parent = nullptr);
    ~CDialogCddb() override;

    // Set by the caller before the run.
    std::string m_strDrive;
    const qv2::StringMap* m_pSettings = nullptr;  // the "CDDB" map of the catalogue's settings
    std::string m_strName;
    std::string m_strNumber;

    // Filled at OK.
    std::vector<std::string> m_trackNames;
    std::string m_strStatus = kStatusNoError;

    std::string m_strSite;
    std::string m_strCategory = "automatic";
    std::string m_strArtist;
    std::string m_strTitle;
    std::string m_strYear;
    bool m_bOptionA = true;  // artist (and year) into the disc's artist field; box 1068
    bool m_bOptionB = true;  // the album title as the disc's name; box 1067

    // The opening steps run once the dialog is on screen; Opened() tells they are done.
    bool Opened() const { return m_bOpened; }
    bool Waiting() const { return m_wait.IsWaiting(); }

    QWidget* Control(int id) const;
    QTreeWidget* Tracks() const { return m_pTracks; }
    QPushButton* OkButton() const { return m_pOk; }
    QPushButton* CancelButton() const { return m_pCancel; }

    void OnInitDialog();
    void OnButtonQuery();
    void OnCheckReplaceName();
    void OnCheckReplaceArtist();
    void accept() override;
    // Cancel during a request ends the wait, and the dialog closes once the request's
    // handler has returned.
    void reject() override;

signals:
    void opened();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildControls();
    void ReadControls();
    void ShowValues();
    void SetTrackRows(const std::vector<std::string>& rows);
    void SetBusy(bool busy);
    // Runs a job on the worker, showing a transport error in a stop box; false when it
    // failed or the wait was cancelled.
    bool Wait(qv2::cddb::CRequestWait::Job job);
    bool CloseIfCancelled();

    qv2::cddb::CRequestWait m_wait;
    bool m_bOpened = false;
    bool m_bInitStarted = false;
    bool m_bRejectAfterWait = false;

    QComboBox* m_pSite = nullptr;
    QComboBox* m_pCategory = nullptr;
    qv2::CIconButton* m_pQuery = nullptr;
    QTreeWidget* m_pTracks = nullptr;
    QLabel* m_pNameLabel = nullptr;
    QLabel* m_pNumberLabel = nullptr;
    QLabel* m_pArtistLabel = nullptr;
    QLabel* m_pTitleLabel = nullptr;
    QLabel* m_pYearLabel = nullptr;
    QCheckBox* m_pReplaceName = nullptr;
    QCheckBox* m_pReplaceArtist = nullptr;
    QPushButton* m_pOk = nullptr;
    QPushButton* m_pCancel = nullptr;
    std::vector<std::pair<int, QWidget*>> m_controls;
};
