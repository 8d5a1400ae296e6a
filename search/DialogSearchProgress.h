#pragma once
// The small window of a running search (dialog 180): the disc and the file being
// examined, a bar with one step per disc, and "CANCEL SEARCH". Its cancel (the button,
// Escape or the close box) tells the result window and closes.
#include <QDialog>

#include <string>

class QLabel;
class QProgressBar;
class QPushButton;

namespace qv2::search {
struct CSearchProgress;
}

class CDialogSearchProgress : public QDialog {
    Q_OBJECT
public:
    explicit CDialogSearchProgress(QWidget* owner);

    // The range of the bar: 0 to n, one step per disc.
    void SetDiscCount(int count);
    // Advances the bar one step and shows the disc.
    void ShowDisc(const std::string& number, const std::string& name);
    void ShowFile(const std::string& name);
    // Shows where the search is: range, steps, disc and file.
    void ShowProgress(const qv2::search::CSearchProgress& progress);

    QLabel* DiscName() const { return m_pDiscName; }
    QLabel* DiscNumber() const { return m_pDiscNumber; }
    QLabel* FileName() const { return m_pFileName; }
    QProgressBar* Bar() const { return m_pBar; }
    QPushButton* CancelButton() const { return m_pCancel; }

signals:
    // Command 32826 to the result window.
    void cancelSearch();

public slots:
    void reject() override;

private:
    QLabel* m_pDiscName;
    QLabel* m_pDiscNumber;
    QLabel* m_pFileName;
    QProgressBar* m_pBar;
    QPushButton* m_pCancel;
    bool m_bCancelled = false;
};
