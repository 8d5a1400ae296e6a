/*
 * Lays out two independent choices, the format and the discs, and reads the answers straight from
 * the radio buttons. Each pair of buttons has its own group box as parent, which is what keeps the
 * pairs apart: radio buttons exclude only siblings under the same parent. The dialog just records
 * the choice; the path and the writing are left to its caller.
 */
#include "export/DialogExport.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
constexpr int kLongestLabelShown = 50;  // characters
}

CDialogExport::CDialogExport(std::size_t discCount, const QString& currentDiscLabel, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle("Export");

    auto* format = new QGroupBox("Format", this);
    m_pCsv = new QRadioButton("CSV table, one row per file (for a spreadsheet)", format);
    m_pHtml = new QRadioButton("HTML page with a find field (for a web browser)", format);
    m_pCsv->setChecked(true);
    auto* formatLayout = new QVBoxLayout(format);
    formatLayout->addWidget(m_pCsv);
    formatLayout->addWidget(m_pHtml);

    auto* discs = new QGroupBox("Discs", this);
    m_pWhole = new QRadioButton(QString("The whole catalogue (%1 %2)").arg(discCount).arg(discCount == 1 ? "disc" : "discs"),
                                discs);
    // A disc label of any length: the dialog stays within the screen, the tooltip
    // shows the whole label.
    const QFontMetrics metrics(font());
    // The limit is a pixel width of 50 average characters, so a label of wide letters is cut
    // sooner than one of narrow letters.
    const QString shownLabel =
        metrics.elidedText(currentDiscLabel, Qt::ElideRight, metrics.averageCharWidth() * kLongestLabelShown);
    m_pCurrent = new QRadioButton(currentDiscLabel.isEmpty() ? QString("The current disc (none is selected)")
                                                             : "The current disc: " + shownLabel,
                                  discs);
    // An empty or short label comes back unchanged from the eliding and needs no tooltip.
    if (shownLabel != currentDiscLabel) m_pCurrent->setToolTip(currentDiscLabel);
    // Disabled without a current disc, so the user cannot move the choice away from the whole
    // catalogue.
    m_pCurrent->setEnabled(!currentDiscLabel.isEmpty());
    m_pWhole->setChecked(true);
    auto* discsLayout = new QVBoxLayout(discs);
    discsLayout->addWidget(m_pWhole);
    discsLayout->addWidget(m_pCurrent);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // Only the text changes: the button keeps its accept role, so the accepted signal below still
    // fires for it.
    buttons->button(QDialogButtonBox::Ok)->setText("Export...");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(format);
    layout->addWidget(discs);
    layout->addWidget(buttons);
}

qv2::exporting::Format CDialogExport::Format() const {
    // One button of the pair is checked from the constructor on, so testing one is enough.
    return m_pHtml->isChecked() ? qv2::exporting::Format::Html : qv2::exporting::Format::Csv;
}

bool CDialogExport::CurrentDiscOnly() const { return m_pCurrent->isChecked(); }
