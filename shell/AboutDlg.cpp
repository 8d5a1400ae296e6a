/*
 * Shows a fixed 380 by 290 dialog whose picture and OK button are child widgets, while paintEvent
 * fills the background and draws the text directly on the dialog from y 170 down, clear of the 150
 * pixels that the picture covers.
 */
#include "shell/AboutDlg.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include "shell/ProductInfo.h"
#include "widgets/Pictures.h"

namespace {
constexpr int kWidth = 380;
constexpr int kHeight = 290;
constexpr int kBannerHeight = 150;
}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowTitle("About QV2.2");
    setFixedSize(kWidth, kHeight);
    auto* picture = new QLabel(this);
    picture->setPixmap(qv2::pictures::AboutBanner(kWidth, kBannerHeight));
    picture->setGeometry(0, 0, kWidth, kBannerHeight);
    auto* ok = new QPushButton("OK", this);
    ok->setDefault(true);
    // The left edge is 380 - 90 = 290, so the 75-pixel button ends at 365 and leaves 15 pixels on
    // the right; 11 pixels remain below it.
    ok->setGeometry(kWidth - 90, kHeight - 36, 75, 25);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void CAboutDlg::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QFont font("Verdana");
    font.setPixelSize(13);  // a 16-pixel cell
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    const auto line = [&painter](int y, const char* text) {
        painter.drawText(QRect(20, y, kWidth - 40, 20), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                         QString::fromLatin1(text));
    };
    painter.setPen(QColor(185, 0, 0));
    line(170, qv2::product::kNameAndVersion);
    line(190, qv2::product::kCredits);
    painter.setPen(QColor(0, 204, 255));
    line(221, qv2::product::kPublisherSite);
}
