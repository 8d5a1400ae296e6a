// The result list of the search windows: rows over hits, newest at the top, texts of
// the columns, header-click sorting that keeps the selection on its rows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "search/SearchResultsList.h"
#include "widgets/SortHeader.h"

namespace {

using qv2::search::CSearchHit;
using Kind = CSearchResultsModel::Kind;

// Exercises the result list together with its model: making columns for disc or file hits,
// inserting batches, and sorting through simulated header clicks. Each test makes the columns
// first, which fixes whether rows show discs or files. Hits built from Disc() then go in through
// InsertAtTop(), and most tests compare the cell texts read back, so content and order are checked
// together. Hits share ownership of their disc, which is what lets rows outlive the catalogue
// entry.
std::shared_ptr<CQVDisc> Disc(const std::string& number, const std::string& name,
                              const std::vector<std::pair<std::string, std::string>>& files = {}) {
    auto disc = std::make_shared<CQVDisc>();
    disc->m_strNumber = number;
    disc->m_strName = name;
    disc->m_strLocation = "home";
    for (const auto& [fileName, size] : files) {
        CQVFileData record;
        record.m_strFolder = "e:\\music\\";
        record.m_strFileName = fileName;
        record.m_strSize = size;
        disc->m_files.push_back(std::move(record));
    }
    return disc;
}

std::vector<std::string> Rows(const CSearchResultsModel& model) {
    std::vector<std::string> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        std::string row;
        for (int c = 0; c < model.columnCount(); ++c) {
            if (c) row += "|";
            row += model.index(r, c).data().toString().toStdString();
        }
        rows.push_back(row);
    }
    return rows;
}

class ResultList : public ::testing::Test {
protected:
    void ClickHeader(int column) {
        auto* header = m_list.header();
        // Aims at the middle of the section, since a press near its edge would start resizing the
        // column instead of sorting.
        const int x = header->sectionViewportPosition(column) + header->sectionSize(column) / 2;
        // The click goes to the viewport because a header, like other Qt scroll areas, receives
        // its mouse events there.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    }
    void Insert(std::vector<CSearchHit> hits) { m_list.Rows()->InsertAtTop(hits); }

    CSearchResultsList m_list;
};

TEST_F(ResultList, DiscRowsShowNameNumberAndLocationNewestFirst) {
    m_list.MakeColumns(Kind::Discs);
    auto d1 = Disc("1", "Disc 1"), d2 = Disc("2", "Disc 2"), d3 = Disc("3", "Disc 3");
    d2->m_strLocation = "Anna";
    // Hits arrive in batches, in the order the search found them.
    Insert({{d1}, {d2}});
    // The first batch leaves 2 above 1, and this one goes on top of both, giving 3, 2, 1. A hit
    // without a file index, as here, stands for the disc itself.
    Insert({{d3}});
    const CSearchResultsModel& model = *m_list.Rows();
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "CD Name");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "CD Number");
    EXPECT_EQ(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Location");
    EXPECT_EQ(Rows(model), (std::vector<std::string>{"Disc 3|3|home", "Disc 2|2|Anna", "Disc 1|1|home"}));
    EXPECT_EQ(m_list.columnWidth(0), 200);
    // The keys count columns from 1, while the model's column numbers start at 0.
    EXPECT_EQ(m_list.m_sortState, (qv2::listui::SortState{{"column1", "false"}, {"column2", "false"}, {"column3", "false"}}));
}

TEST_F(ResultList, FileRowsSplitNameAndTypeAndOutliveTheirDisc) {
    m_list.MakeColumns(Kind::Files);
    auto disc = Disc("12", "Songs", {{"song.mp3", "3145728"}, {"song.mp3.bak", "1572864"}, {"README", "10"}});
    Insert({{disc, 0}, {disc, 1}, {disc, 2}});
    // The disc leaves the catalogue (deleted, or the catalogue cleared): its rows stay.
    std::weak_ptr<CQVDisc> watch = disc;
    // From here on the hits in the list are the only owners, as a weak_ptr does not keep the disc
    // alive. It expires at Clear() only if the model lets go of every hit.
    disc.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(Rows(*m_list.Rows()),
              (std::vector<std::string>{"README|12|0.000 MB|", "song.mp3|12|1.500 MB|BAK", "song|12|3.000 MB|MP3"}));
    m_list.Rows()->Clear();
    EXPECT_EQ(m_list.Rows()->rowCount(), 0);
    EXPECT_TRUE(watch.expired());
}

TEST(ResultListColumns, SizesAndTypesFitUnderAWideFont) {
    CSearchResultsList list;
    QFont wide = list.font();
    wide.setPointSizeF(wide.pointSizeF() * 1.8);
    // Set before MakeColumns(), so that the widths chosen there can take the wide font into
    // account.
    list.setFont(wide);
    list.MakeColumns(Kind::Files);
    auto disc = Disc("12", "Big", {{"film.MPEG", "4294967295"}});
    std::vector<CSearchHit> hits{{disc, 0}};
    list.Rows()->InsertAtTop(hits);
    const QFontMetrics metrics = list.fontMetrics();
    for (int column : {2, 3}) {
        const QString text = list.Rows()->index(0, column).data().toString();
        // Strictly greater, because a cell needs some room around its text; a column exactly as
        // wide would cut it off.
        EXPECT_GT(list.columnWidth(column), metrics.horizontalAdvance(text)) << text.toStdString();
    }
}

TEST_F(ResultList, HeaderClicksSortByTheColumnsKindAndKeepTheSelection) {
    m_list.MakeColumns(Kind::Files);
    m_list.resize(600, 400);
    // Shown at a fixed size so that the header sections have a geometry ClickHeader() can aim at.
    m_list.show();
    auto a = Disc("9", "A", {{"b.txt", "10485760"}, {"a.txt", "9437184"}});
    auto b = Disc("10", "B", {{"C.txt", "1048576"}});
    Insert({{a, 0}, {a, 1}, {b, 0}});  // top: C (10), a (9), b (9)
    // Row 1 is a.txt, the middle one of the three inserted. The mark set here has to follow that
    // record through every sort below.
    m_list.selectionModel()->setCurrentIndex(m_list.Rows()->index(1, 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    ASSERT_EQ(m_list.MarkedHit()->Record()->m_strFileName.str(), "a.txt");

    struct Step {
        int column;
        std::vector<std::string> names;  // File Name column, top first
        // True goes with the first click on a column, which sorts descending, false with the
        // second.
        bool markUp;
    } steps[] = {
        {1, {"C", "a", "b"}, true},   // Nr as an integer, descending first: 10 > 9
        {1, {"a", "b", "C"}, false},  // ascending: 9 9 10, equal rows keep their order
        {2, {"b", "a", "C"}, true},   // Size by its figure: 10.000 > 9.000 > 1.000
        {2, {"C", "a", "b"}, false},
        {0, {"C", "b", "a"}, true},   // names ignoring case
    };
    // The steps build on each other and cannot be reordered: every click sorts what the last one
    // left. The second click on Nr finds C, a, b, and since a and b both have number 9, a stays
    // ahead of b.
    for (const Step& step : steps) {
        ClickHeader(step.column);
        std::vector<std::string> names;
        for (int r = 0; r < m_list.Rows()->rowCount(); ++r) names.push_back(m_list.Rows()->CellText(r, 0));
        EXPECT_EQ(names, step.names) << step.column;
        EXPECT_EQ(m_list.SortHeader()->SortColumn(), step.column);
        EXPECT_EQ(m_list.SortHeader()->SortUp(), step.markUp);
        // The selection mark and the selection move with their row.
        ASSERT_NE(m_list.MarkedHit(), nullptr);
        EXPECT_EQ(m_list.MarkedHit()->Record()->m_strFileName.str(), "a.txt");
        const QModelIndexList selected = m_list.selectionModel()->selectedRows();
        ASSERT_EQ(selected.size(), 1);
        // The view's selection and the list's own mark are two separate records of the row and
        // must agree after each sort.
        EXPECT_EQ(selected[0].row(), m_list.SelectionMarkRow());
    }
}

TEST_F(ResultList, ColumnsAreMadeOnce) {
    m_list.MakeColumns(Kind::Discs);
    auto disc = Disc("1", "A");
    Insert({{disc}});
    // Asks for another kind on purpose: the call must change nothing, as the disc row already
    // inserted would not fit file columns.
    m_list.MakeColumns(Kind::Files);
    EXPECT_EQ(m_list.Rows()->GetKind(), Kind::Discs);
    EXPECT_EQ(m_list.Rows()->rowCount(), 1);
    EXPECT_EQ(m_list.MarkedHit(), nullptr);  // no row carries the mark yet
}

}  // namespace
