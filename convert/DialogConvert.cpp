/*
 * Lets the user pick a listing, reads it on a worker thread and holds the resulting disc list.
 * ReadFile starts the thread and a timer that shows its progress; OnReadingDone collects the
 * outcome, while StopReading cancels and waits. Thread and dialog share one Reading: progress and
 * the cancel flag pass through it during the work, and the result and error are looked at only
 * once the thread has ended. OK is enabled only when a reading has brought a result.
 */
#include "convert/DialogConvert.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>

#include "convert/DiscBuilder.h"
#include "convert/ListingError.h"
#include "convert/ListingFile.h"
#include "platform/qt/FileDialogs.h"

namespace {

QString Counted(std::size_t n, const char* one, const char* many) {
    return QString::number(n) + ' ' + QString::fromLatin1(n == 1 ? one : many);
}

}  // namespace

CDialogConvert::CDialogConvert(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Convert Old Files");
    setModal(true);

    auto* intro = new QLabel(
        "Reads a catalogue of another disc cataloguer, a CdCat catalogue (.hcf) or a CSV listing "
        "with a header row, and adds its discs and categories to this empty catalogue.",
        this);
    intro->setWordWrap(true);

    m_pFileEdit = new QLineEdit(this);
    m_pFileEdit->setReadOnly(true);
    m_pFileEdit->setPlaceholderText("No file chosen");
    m_pBrowse = new QPushButton("&Browse...", this);
    connect(m_pBrowse, &QPushButton::clicked, this, &CDialogConvert::OnButtonBrowse);

    m_pProgress = new QProgressBar(this);
    // In thousandths, as the timer in ReadFile computes them.
    m_pProgress->setRange(0, 1000);
    m_pProgress->setTextVisible(false);
    m_pProgress->hide();

    m_pFound = new QLabel(this);
    m_pFound->setWordWrap(true);
    m_pFound->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_pFound->setMinimumHeight(m_pFound->fontMetrics().lineSpacing() * 3);
    m_pFound->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    m_pOk->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The dialog's own reject, so that Cancel also stops a running reading.
    connect(buttons, &QDialogButtonBox::rejected, this, &CDialogConvert::reject);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel("File:", this));
    fileRow->addWidget(m_pFileEdit, 1);
    fileRow->addWidget(m_pBrowse);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addSpacing(6);
    layout->addLayout(fileRow);
    layout->addWidget(m_pProgress);
    layout->addWidget(m_pFound);
    layout->addStretch(1);
    layout->addWidget(buttons);
    resize(520, sizeHint().height());
}

// The thread must have ended by now, since destroying a QThread that still runs aborts the
// program.
CDialogConvert::~CDialogConvert() { StopReading(); }

void CDialogConvert::OnButtonBrowse() {
    const QString path = qv2::platform::GetOpenListingPath(this);
    if (!path.isEmpty()) ReadFile(path);
}

void CDialogConvert::ReadFile(const QString& path) {
    StopReading();
    // The earlier result goes first: should the new file fail, the old discs must not remain on
    // offer.
    m_pResult.reset();
    m_pOk->setEnabled(false);
    m_pFileEdit->setText(path);
    m_pFound->setText("Reading...");
    m_pProgress->setValue(0);
    m_pProgress->show();
    m_pBrowse->setEnabled(false);

    auto reading = std::make_shared<Reading>();
    m_pReading = reading;
    const std::string file = QFile::encodeName(path).toStdString();
    // The thread holds its own share of Reading and its own copy of the path. It must touch no
    // widget, as these belong to the GUI thread.
    m_pReader = QThread::create([reading, file] {
        try {
            reading->result = std::make_unique<CDiscList>(qv2::convert::ReadListingFile(
                file, nullptr, [&reading](std::uint64_t done, std::uint64_t total) {
                    reading->done = done;
                    reading->total = total;
                    // False asks the reading to stop, once StopReading has set the flag.
                    return !reading->cancel.load();
                }));
        } catch (const qv2::convert::ListingCancelled&) {
            reading->error.clear();
        } catch (const std::exception& error) {
            // No exception may leave the thread's function, so the text is kept for OnReadingDone
            // to show.
            reading->error = error.what();
        }
    });
    // A child of the thread object, so deleting m_pReader ends the polling too.
    auto* poll = new QTimer(m_pReader);
    poll->setInterval(100);
    connect(poll, &QTimer::timeout, this, [this, reading] {
        const std::uint64_t total = reading->total;
        // Waits for a total, as dividing by 0 must not happen; 300 of 1200 gives 250.
        if (total) m_pProgress->setValue(static_cast<int>(reading->done * 1000 / total));
    });
    // The signal comes from the worker, but the dialog lives in the GUI thread, so the slot is
    // queued and runs there.
    connect(m_pReader, &QThread::finished, this, &CDialogConvert::OnReadingDone);
    m_pReader->start();
    poll->start();
}

void CDialogConvert::OnReadingDone() {
    // A finished signal queued before StopReading ran can still arrive when the reader is gone.
    if (!m_pReader) return;
    // The signal is sent just before the thread has fully ended, so the delete has to wait for it.
    m_pReader->wait();
    delete m_pReader;
    m_pReader = nullptr;
    const std::shared_ptr<Reading> reading = std::move(m_pReading);
    m_pProgress->hide();
    m_pBrowse->setEnabled(true);

    if (!reading->result) {
        m_pFound->setText(reading->error.empty()
                              ? QString("The reading was cancelled.")
                              : "This file cannot be converted:\n" + QString::fromStdString(reading->error));
        return;
    }
    const qv2::convert::ConvertedSummary found = qv2::convert::Summarize(*reading->result);
    m_pFound->setText("Found " + Counted(found.discs, "disc", "discs") + ", " +
                      Counted(found.files, "file", "files") + " and " +
                      Counted(found.categories, "category", "categories") + ".");
    m_pResult = std::move(reading->result);
    m_pOk->setEnabled(true);
    m_pOk->setDefault(true);
}

void CDialogConvert::StopReading() {
    if (!m_pReader) return;
    m_pReading->cancel = true;
    // Blocks the dialog until the reading notices the flag at its next progress call or ends by
    // itself.
    m_pReader->wait();
    delete m_pReader;
    m_pReader = nullptr;
    m_pReading.reset();
}

void CDialogConvert::reject() {
    StopReading();
    m_pResult.reset();
    QDialog::reject();
}
