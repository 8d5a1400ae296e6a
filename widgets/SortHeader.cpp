/*
 * Paints the header sections itself, with a sort triangle beside the text of the sorted column.
 * SetSortMark stores column and direction, ShowsMark decides whether a section carries the mark,
 * and TextRect divides its width between text and mark for paintSection. The mouse handlers record
 * the pressed section, whose text is drawn slightly shifted. Sorting the rows is left to others.
 */
#include "widgets/SortHeader.h"

#include <QMouseEvent>
#include <QPainter>

CSortHeader::CSortHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    // Qt's own indicator stays off, since paintSection draws the triangle.
    setSortIndicatorShown(false);
}

// Returns the column marked before. A column out of range, such as -1, takes the mark away. The
// model must already have its columns: only a column that exists at the call is entered in
// m_ownerDrawn, which ShowsMark requires.
int CSortHeader::SetSortMark(int column, bool up) {
    const int previous = m_nSortColumn;
    m_nSortColumn = column;
    m_bSortUp = up ? 1 : 0;
    if (column >= 0 && column < count()) m_ownerDrawn.insert(column);
    viewport()->update();
    return previous;
}

int CSortHeader::SpaceWidth() const { return qMax(1, fontMetrics().horizontalAdvance(QLatin1Char(' '))); }

QString CSortHeader::HeaderText(int logicalIndex) const {
    if (!model()) return {};
    return model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString().left(254);
}

QRect CSortHeader::TextRect(const QRect& section, int logicalIndex) const {
    const int w = SpaceWidth();
    QRect textRect = section.adjusted(2 * w, 0, -2 * w, 0);
    if (!ShowsMark(logicalIndex)) return textRect;
    // With w = 4 and a section of 100 the text area is 84: a text of 50 leaves 34, so the mark
    // gets its full 24; a text of 70 leaves it 14.
    const int spare = textRect.width() - fontMetrics().horizontalAdvance(HeaderText(logicalIndex));
    // The text comes first: the mark gets its 6w, or what the text leaves, or nothing.
    const int markRoom = qBound(0, spare, 6 * w);
    return textRect.adjusted(0, 0, -markRoom, 0);
}

bool CSortHeader::ShowsMark(int column) const { return column == m_nSortColumn && m_ownerDrawn.contains(column); }

void CSortHeader::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) m_nPressedSection = logicalIndexAt(event->position().toPoint());
    QHeaderView::mousePressEvent(event);
}

void CSortHeader::mouseReleaseEvent(QMouseEvent* event) {
    // Cleared before the base class handles the release, so a slot run by the click already sees
    // the section unpressed.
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

    const int w = SpaceWidth();
    const bool sorted = ShowsMark(logicalIndex);
    QRect textRect = TextRect(rect, logicalIndex);
    // Recovers the room TextRect kept for the mark; taken before the pressed shift, which would
    // make it a pixel smaller.
    const int markRoom = rect.right() - 2 * w - textRect.right();
    if (logicalIndex == m_nPressedSection) textRect.translate(1, 2);

    if (textRect.width() > 0 && model()) {
        QString text = HeaderText(logicalIndex);
        const QVariant align = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        Qt::Alignment horizontal = align.isValid() ? Qt::Alignment(align.toInt()) & Qt::AlignHorizontal_Mask
                                                   : defaultAlignment() & Qt::AlignHorizontal_Mask;
        if (!horizontal) horizontal = Qt::AlignLeft;
        text = fontMetrics().elidedText(text, Qt::ElideRight, textRect.width());
        painter->setPen(pal.buttonText().color());
        painter->drawText(textRect, int(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), text);
    }

    if (sorted) {
        // The triangle lives in the room left at the right (6w when the text allows),
        // scaled by 2w; with less room it moves into the right margin.
        const int size = qMin(2 * w, rect.height() / 2);
        // With w = 4, right edge 99 and room 24, a triangle of 8 starts at 75, centred between 67
        // and 91; with room 5 it starts at 90, in the margin.
        const int left = markRoom >= size ? rect.right() - 2 * w - markRoom + (markRoom - size) / 2
                                           : rect.right() - size - 1;
        const int top = rect.center().y() - size / 2;
        // a, b and c form the triangle pointing up, d, e and f the one pointing down.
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
