#pragma once
// The rows of a search result window: one row per hit, the newest hit at the top. A row
// refers to its hit, which holds its disc, so rows stay valid whatever happens to the
// catalogue; texts are made only for the rows on screen, and hits arrive in batches so
// that 100,000 of them fill the list quickly.
#include <QAbstractTableModel>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "search/SearchEngine.h"

class CSearchResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Disc rows: CD Name, CD Number, Location. File rows: File Name, Nr, Size, Type.
    // Copy rows (the duplicate window): Group, File Name, Size, Nr, Folder.
    enum class Kind { None, Discs, Files, Copies };

    explicit CSearchResultsModel(QObject* parent = nullptr);

    // Makes the columns; once per window.
    void SetKind(Kind kind);
    Kind GetKind() const { return m_kind; }
    // Puts the hits at the top, the last of them first.
    void InsertAtTop(std::vector<qv2::search::CSearchHit>& hits);
    // Copy rows: puts the copies of one group below the rows there are.
    void AppendGroup(std::uint32_t group, std::vector<qv2::search::CSearchHit>& copies);
    void Clear();

    const qv2::search::CSearchHit* Hit(int row) const;
    // The text of a cell as catalogue bytes.
    std::string CellText(int row, int column) const;
    // The sort kind of a column (1 integer, 2 text, 5 leading number).
    int ColumnKind(int column) const;
    // Sorts the rows by a column; the selection and the current row move with them.
    void SortRows(int column, bool ascending);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    Kind m_kind = Kind::None;
    std::vector<qv2::search::CSearchHit> m_hits;  // in the order they came
    std::deque<std::uint32_t> m_rows;             // row -> index into m_hits
    std::vector<std::uint32_t> m_groups;          // copy rows: the group of each hit
};
