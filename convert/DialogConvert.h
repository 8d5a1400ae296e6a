#pragma once
// The converter: reads a catalogue of another disc cataloguer (a CdCat catalogue or
// a CSV listing), shows what it found, and on OK hands the discs and categories to
// the document. The reading runs on a thread of its own, so a large catalogue keeps
// the window responsive and can be cancelled; nothing of a file that cannot be read
// is kept.
#include <QDialog>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "core/DiscList.h"

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThread;

class CDialogConvert : public QDialog {
    Q_OBJECT
public:
    explicit CDialogConvert(QWidget* parent = nullptr);
    ~CDialogConvert() override;

    // Reads the file and shows what it holds; OK is enabled once it has been read.
    void ReadFile(const QString& path);
    bool IsReading() const { return m_pReader != nullptr; }

    // After OK: the converted discs (in the order the document takes them over) and
    // category names.
    std::unique_ptr<CDiscList> TakeResult() { return std::move(m_pResult); }

    QLineEdit* FileEdit() const { return m_pFileEdit; }
    QPushButton* BrowseButton() const { return m_pBrowse; }
    QPushButton* OkButton() const { return m_pOk; }
    QLabel* FoundLabel() const { return m_pFound; }

public slots:
    void reject() override;

private:
    void OnButtonBrowse();
    void OnReadingDone();
    void StopReading();

    QLineEdit* m_pFileEdit = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QPushButton* m_pOk = nullptr;
    QProgressBar* m_pProgress = nullptr;
    QLabel* m_pFound = nullptr;

    // Shared with the reading thread.
    struct Reading {
        std::atomic<bool> cancel{false};
        std::atomic<std::uint64_t> done{0};
        std::atomic<std::uint64_t> total{0};
        std::unique_ptr<CDiscList> result;
        std::string error;
    };
    std::shared_ptr<Reading> m_pReading;
    QThread* m_pReader = nullptr;
    std::unique_ptr<CDiscList> m_pResult;
};
