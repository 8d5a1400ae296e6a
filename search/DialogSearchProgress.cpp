/*
 * Shows how far a running search has come and passes the user's wish to stop it on to the search
 * window. That window sets the range with SetDiscCount and then sends whole snapshots to
 * ShowProgress, so no step depends on an earlier one. Cancelling goes through reject, which emits
 * the signal and hides the window but does not destroy it.
 */
#include "search/DialogSearchProgress.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include "search/SearchEngine.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ScreenText.h"

namespace {

QLabel* TextField(QWidget* parent, const char* id) {
    // The window has a fixed size: a long name is shortened, not cut.
    auto* label = new qv2::CElidedLabel(parent);
    label->setObjectName(id);
    // Otherwise a name containing something like <b> could be taken for markup.
    label->setTextFormat(Qt::PlainText);
    label->setMinimumWidth(260);
    return label;
}

}  // namespace

CDialogSearchProgress::CDialogSearchProgress(QWidget* owner) : QDialog(owner) {
    setObjectName("180");
    setWindowTitle("Search Deamon");
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("CD Name", this), 0, 0);
    m_pDiscName = TextField(this, "1069");
    grid->addWidget(m_pDiscName, 0, 1);
    grid->addWidget(new QLabel("CD Number", this), 1, 0);
    m_pDiscNumber = TextField(this, "1106");
    grid->addWidget(m_pDiscNumber, 1, 1);
    m_pFileName = TextField(this, "1040");
    grid->addWidget(m_pFileName, 2, 0, 1, 2);
    m_pBar = new QProgressBar(this);
    m_pBar->setObjectName("1110");
    m_pBar->setTextVisible(false);
    // A range of 0 to 0 shows a busy bar until the number of discs is known.
    m_pBar->setRange(0, 0);
    grid->addWidget(m_pBar, 3, 0, 1, 2);
    m_pCancel = new QPushButton("CANCEL SEARCH", this);
    m_pCancel->setObjectName("2");
    m_pCancel->setAutoDefault(false);
    grid->addWidget(m_pCancel, 4, 0, 1, 2, Qt::AlignHCenter);
    connect(m_pCancel, &QPushButton::clicked, this, &CDialogSearchProgress::reject);
    setFixedSize(sizeHint());
}

void CDialogSearchProgress::SetDiscCount(int count) {
    // At least 1, because an empty catalogue would otherwise turn the bar back into a busy one.
    m_pBar->setRange(0, std::max(count, 1));
    m_pBar->setValue(0);
}

void CDialogSearchProgress::ShowDisc(const std::string& number, const std::string& name) {
    // Starts again at 0 after the end: with a maximum of 3, the step after 3 shows 0.
    m_pBar->setValue(m_pBar->value() + 1 > m_pBar->maximum() ? 0 : m_pBar->value() + 1);
    m_pDiscNumber->setText(qv2::ToScreenText(number));
    m_pDiscName->setText(qv2::ToScreenText(name));
}

void CDialogSearchProgress::ShowFile(const std::string& name) { m_pFileName->setText(qv2::ToScreenText(name)); }

void CDialogSearchProgress::ShowProgress(const qv2::search::CSearchProgress& progress) {
    // SetDiscCount also puts the bar back to 0, so it is called only when the range really
    // changes.
    if (m_pBar->maximum() != std::max(progress.discCount, 1)) SetDiscCount(progress.discCount);
    // QProgressBar ignores a value outside its range; 12 steps of 10 therefore show as 10.
    m_pBar->setValue(std::min(progress.discSteps, m_pBar->maximum()));
    m_pDiscNumber->setText(qv2::ToScreenText(progress.discNumber));
    m_pDiscName->setText(qv2::ToScreenText(progress.discName));
    ShowFile(progress.fileName);
}

void CDialogSearchProgress::reject() {
    // The search window destroys this window once its search has stopped.
    if (!m_bCancelled) {
        m_bCancelled = true;
        emit cancelSearch();
    }
    QDialog::reject();
}
