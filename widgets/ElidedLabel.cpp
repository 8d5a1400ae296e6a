/*
 * Draws a label that may be narrower than its text. The size hints give the layout a small width,
 * IsElided compares the whole text with the room received, and both painting and the tooltip
 * follow that one test, so the tooltip appears just when the text is cut.
 */
#include "widgets/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace qv2 {

namespace {
constexpr int kShortestShown = 4;  // characters
}

CElidedLabel::CElidedLabel(QWidget* parent) : QLabel(parent) {
    // It takes the room its row offers, in every form layout.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Markup in the text stays literal, so the width measured in IsElided is that of the
    // characters drawn.
    setTextFormat(Qt::PlainText);
}

QSize CElidedLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    const QMargins margins = contentsMargins();
    // With 7 px characters and no margins the limit is 28 px: a hint of 200 becomes 28, a hint of
    // 20 stays 20.
    size.setWidth(std::min(size.width(), fontMetrics().averageCharWidth() * kShortestShown + margins.left() +
                                             margins.right() + 2 * margin()));
    return size;
}

QSize CElidedLabel::sizeHint() const {
    QSize size = QLabel::sizeHint();
    size.setWidth(minimumSizeHint().width());
    return size;
}

bool CElidedLabel::IsElided() const {
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    return fontMetrics().horizontalAdvance(text()) > area.width();
}

void CElidedLabel::paintEvent(QPaintEvent* event) {
    // A text that fits is a plain label's, with its selection.
    if (!IsElided()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
    style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), shown, foregroundRole());
}

bool CElidedLabel::event(QEvent* event) {
    // A tooltip set by the owner wins and goes to QLabel; only an empty one is replaced by the
    // whole text.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        if (IsElided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

}  // namespace qv2
