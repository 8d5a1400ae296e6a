#include "widgets/SortHeader.h"

#include <QMouseEvent>
#include <QPainter>

CSortHeader::CSortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
}

int CSortHeader::SetSortMark(int column, bool up) {
    const int previous = m_nSortColumn;
    m_nSortColumn = column;
    m_bSortUp = up ? 1 : 0;
    if (column >= 0 && column < count()) m_ownerDrawn.insert(column);
    viewport()->update();
    return previous;
}

bool CSortHeader::ShowsMark(int column) const { return column == m_nSortColumn && m_ownerDrawn.contains(column); }

void CSortHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_nPressedSection = logicalIndexAt(event->position().toPoint());
    QHeaderView::mousePressEvent(event);
}

void CSortHeader::mouseReleaseEvent(QMouseEvent* event) {
    m_nPressedSection = -1;
    QHeaderView::mouseReleaseEvent(event);
    viewport()->update();
}

void CSortHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!rect.isValid()) return;
    painter->save();
    const QPalette& pal = palette();
    painter->fillRect(rect, pal.button());
    // Section edges, so the columns read as buttons.
    painter->setPen(pal.light().color());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    painter->setPen(pal.dark().color());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());

    const int w = qMax(1, fontMetrics().horizontalAdvance(QLatin1Char(' ')));
    const bool sorted = ShowsMark(logicalIndex);
    QRect textRect = rect.adjusted(2 * w, 0, -2 * w - (sorted ? 6 * w : 0), 0);
    if (logicalIndex == m_nPressedSection) textRect.translate(1, 2);

    if (textRect.width() > 0 && model()) {
        QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().left(254);
        const QVariant align = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        Qt::Alignment horizontal = align.isValid() ? Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask
                                                   : defaultAlignment() & Qt::AlignHorizontal_Mask;
        if (!horizontal) horizontal = Qt::AlignLeft;
        text = fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
        painter->setPen(pal.buttonText().color());
        painter->drawText(textRect, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text);
    }

    if (sorted) {
        // The triangle lives in the 6w reserved at the right, scaled by 2w.
        const int size = qMin(2 * w, rect.height() / 2);
        const int left = rect.right() - 2 * w - 6 * w + (6 * w - size) / 2;
        const int top = rect.center().y() - size / 2;
        const QPoint a(left, top + size), b(left + size, top + size), c(left + size / 2, top);
        const QPoint d(left, top), e(left + size, top), f(left + size / 2, top + size);
        const QPen lit(pal.light().color(), 1), shaded(pal.dark().color(), 1);
        if (m_bSortUp) {
            painter->setPen(shaded);
            painter->drawLine(c, a);  // upper left edge in shadow
            painter->setPen(lit);
            painter->drawLine(a, b);  // base and right edge catch the light
            painter->drawLine(b, c);
        } else {
            painter->setPen(shaded);
            painter->drawLine(d, e);  // top edge and left edge in shadow
            painter->drawLine(d, f);
            painter->setPen(lit);
            painter->drawLine(e, f);
        }
    }
    painter->restore();
}
