// The shared sortable list and its header, driven through header clicks.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>

#include "widgets/SortableList.h"

namespace {

// The values tell the sort kinds apart: as plain text, 9 would rank above 12 and 9.500 MB above
// 10.000 MB. One column each is sorted as text, as an integer and by its leading number.
class SortableList : public ::testing::Test {
protected:
    void SetUp() override {
        m_list.setColumnCount(3);
        m_list.setHeaderLabels({"Name", "Nr", "Size"});
        m_list.SetColumnKinds({qv2::listui::kSortText, qv2::listui::kSortInteger, qv2::listui::kSortLeadingNumber});
        // All three columns start at "false", so the first click on any of them sorts descending.
        qv2::listui::ResetSortState(m_list.m_sortState, 3);
        for (auto [name, nr, size] : {std::tuple{"cherry", "1", "9.500 MB"}, std::tuple{"apple", "12", "10.000 MB"},
                                      std::tuple{"Banana", "9", "0.500 MB"}}) {
            auto* item = new QTreeWidgetItem(&m_list, {name, nr, size});
            // The extra data is tied to the name, which lets a test see whether a row moved as a
            // whole.
            item->setData(0, Qt::UserRole, QString("data of ") + name);
        }
        m_list.resize(600, 300);
        m_list.show();
        // The header needs its real geometry before ClickHeader can aim at it; a fatal failure
        // here skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_list));
    }
    void ClickHeader(int column) {
        QHeaderView* header = m_list.header();
        // The middle of the section is well away from its edges, where a press would start a
        // column resize instead of a sort.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    QStringList Column(int c) const {
        QStringList texts;
        for (int i = 0; i < m_list.topLevelItemCount(); ++i) texts.append(m_list.topLevelItem(i)->text(c));
        return texts;
    }
    CSortableList m_list;
};

TEST_F(SortableList, FirstClickSortsDescendingWithTheUpwardMark) {
    EXPECT_EQ(m_list.SortHeader()->SortColumn(), 0);
    EXPECT_FALSE(m_list.SortHeader()->SortUp());
    ClickHeader(1);
    // Integer order puts 12 before 9; as text, descending, 9 would come first.
    EXPECT_EQ(Column(1), (QStringList{"12", "9", "1"}));
    EXPECT_EQ(m_list.SortHeader()->SortColumn(), 1);
    EXPECT_TRUE(m_list.SortHeader()->SortUp());
    // State keys count from one, so column 1 is kept under "column2".
    EXPECT_EQ(m_list.m_sortState.at("column2"), "true");
    ClickHeader(1);
    EXPECT_EQ(Column(1), (QStringList{"1", "9", "12"}));
    EXPECT_FALSE(m_list.SortHeader()->SortUp());
    // Directions are kept per column: column 0 has not been clicked yet, so it starts descending
    // although column 1 has just turned ascending. Letter case is folded, or Banana would land
    // after apple.
    ClickHeader(0);
    EXPECT_EQ(Column(0), (QStringList{"cherry", "Banana", "apple"}));
    ClickHeader(2);
    EXPECT_EQ(Column(2), (QStringList{"10.000 MB", "9.500 MB", "0.500 MB"}));
}

TEST_F(SortableList, RowsKeepTheirDataAndSelection) {
    m_list.topLevelItem(1)->setSelected(true);  // apple
    ClickHeader(0);
    ClickHeader(0);  // apple Banana cherry
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_list.topLevelItem(i)->data(0, Qt::UserRole).toString(), "data of " + m_list.topLevelItem(i)->text(0));
    ASSERT_EQ(m_list.selectedItems().size(), 1);
    EXPECT_EQ(m_list.selectedItems()[0]->text(0), "apple");
}

TEST_F(SortableList, EmptyListAndColumnsWithoutStateDoNotSort) {
    // Without its state entry the column ignores the click: the rows stay in insertion order and
    // the sorted column stays 0.
    m_list.m_sortState.erase("column3");
    ClickHeader(2);
    EXPECT_EQ(Column(0), (QStringList{"cherry", "apple", "Banana"}));
    EXPECT_EQ(m_list.SortHeader()->SortColumn(), 0);
    m_list.clear();
    ClickHeader(0);
    EXPECT_EQ(m_list.topLevelItemCount(), 0);
}

TEST_F(SortableList, NoMarkBeforeTheFirstClick) {
    // The columns came after the list was made: column 0 is the sorted one, unmarked.
    CSortHeader* header = m_list.SortHeader();
    EXPECT_EQ(header->SortColumn(), 0);
    EXPECT_FALSE(header->ShowsMark(0));
    auto firstColumn = [header] {
        // Pending repaints are handled first, so the picture shows the current mark.
        QApplication::processEvents();
        return header->grab().toImage().copy(0, 0, header->sectionSize(0), header->height());
    };
    const QImage before = firstColumn();
    ClickHeader(1);
    EXPECT_TRUE(header->ShowsMark(1));
    EXPECT_EQ(firstColumn(), before);
    ClickHeader(0);
    EXPECT_TRUE(header->ShowsMark(0));
    EXPECT_NE(firstColumn(), before);
}

TEST_F(SortableList, TheMarkIsDrawnInTheSortedColumnOnly) {
    CSortHeader* header = m_list.SortHeader();
    auto grab = [header] {
        QApplication::processEvents();
        return header->grab().toImage();
    };
    const int right = header->sectionViewportPosition(1) + header->sectionSize(1);
    const QRect markArea(right - header->sectionSize(1) / 2, 0, header->sectionSize(1) / 2, header->height());
    // With column 0 marked, the right half of column 1 gives the unmarked picture that the two
    // marks are compared with.
    header->SetSortMark(0, false);
    const QImage none = grab().copy(markArea);
    header->SetSortMark(1, true);
    const QImage up = grab().copy(markArea);
    header->SetSortMark(1, false);
    const QImage down = grab().copy(markArea);
    EXPECT_NE(none, up);
    EXPECT_NE(none, down);
    EXPECT_NE(up, down);
    EXPECT_EQ(header->SetSortMark(2, true), 1);  // returns the previous column
}

}  // namespace
