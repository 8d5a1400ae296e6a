#pragma once
// A list header that draws a small engraved triangle in the sorted column: up after a
// descending sort, down after an ascending one.
#include <QHeaderView>
#include <QSet>

class CSortHeader : public QHeaderView {
    Q_OBJECT
public:
    explicit CSortHeader(QWidget* parent = nullptr);

    // Makes the column the sorted one with the given mark; returns the previous column.
    int SetSortMark(int column, bool up);
    int SortColumn() const { return m_nSortColumn; }
    bool SortUp() const { return m_bSortUp != 0; }
    // True when the column draws the mark: it is the sorted one and existed when it
    // was made so (a column created later shows no mark before its first click).
    bool ShowsMark(int column) const;

    // Where a section draws its text: the mark's room is taken only where the text
    // still fits beside it, so a column wide enough for its text never elides it.
    QRect TextRect(const QRect& section, int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int SpaceWidth() const;
    QString HeaderText(int logicalIndex) const;

    int m_nSortColumn = -1;
    int m_bSortUp = 0;
    int m_nPressedSection = -1;
    QSet<int> m_ownerDrawn;  // columns that have been marked once; never removed
};
