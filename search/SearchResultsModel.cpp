/*
 * Feeds search hits to a Qt table view. Hits are moved in batches into m_hits, where they keep
 * their arrival order, and m_rows maps each visible row to an index there, so inserting at the top
 * or sorting only touches small integers. The kind selects the column table and has to be set
 * before hits arrive, because changing it empties the model. CellText builds a cell's text on
 * demand, and both the display and the sort go through it, so rows are ordered by the text the
 * user sees.
 */
#include "search/SearchResultsModel.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPalette>

#include <algorithm>

#include "platform/qt/FileIcons.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"
#include "widgets/SortKinds.h"
#include "widgets/SortOrder.h"

namespace {

namespace listui = qv2::listui;

// The position in an array is the column number, so the entries must stay in step with the cases
// in CellText, and the array lengths with columnCount().
struct ColumnSpec {
    const char* heading;
    Qt::Alignment alignment;
    int kind;
};

constexpr ColumnSpec kDiscColumns[] = {
    {"CD Name", Qt::AlignLeft, listui::kSortText},
    {"CD Number", Qt::AlignRight, listui::kSortInteger},
    {"Location", Qt::AlignRight, listui::kSortText},
};
constexpr ColumnSpec kFileColumns[] = {
    {"File Name", Qt::AlignLeft, listui::kSortText},
    {"Nr", Qt::AlignHCenter, listui::kSortInteger},
    {"Size", Qt::AlignRight, listui::kSortLeadingNumber},
    {"Type", Qt::AlignRight, listui::kSortText},
};

constexpr ColumnSpec kCopyColumns[] = {
    {"Group", Qt::AlignRight, listui::kSortInteger},
    {"File Name", Qt::AlignLeft, listui::kSortText},
    {"Size", Qt::AlignRight, listui::kSortLeadingNumber},
    {"Nr", Qt::AlignHCenter, listui::kSortInteger},
    {"Folder", Qt::AlignLeft, listui::kSortText},
};

// Does no range check; callers must keep the column below columnCount(). Kind::None would fall
// through to the file columns, but it has zero columns, so a checked column never gets that far.
const ColumnSpec& Column(CSearchResultsModel::Kind kind, int column) {
    switch (kind) {
        case CSearchResultsModel::Kind::Discs: return kDiscColumns[column];
        case CSearchResultsModel::Kind::Copies: return kCopyColumns[column];
        default: return kFileColumns[column];
    }
}

}  // namespace

CSearchResultsModel::CSearchResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

// A real change drops the hits, since they would otherwise be read through the wrong columns;
// setting the same kind again keeps them.
void CSearchResultsModel::SetKind(Kind kind) {
    if (m_kind == kind) return;
    beginResetModel();
    m_kind = kind;
    m_hits.clear();
    m_rows.clear();
    m_groups.clear();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

// Each hit is pushed to the front in turn, which reverses the batch: with rows {1, 0}, a batch of
// two gives {3, 2, 1, 0}. A deque makes the push cheap. No group is recorded, so this serves disc
// and file rows only.
void CSearchResultsModel::InsertAtTop(std::vector<qv2::search::CSearchHit>& hits) {
    if (hits.empty()) return;
    const int count = static_cast<int>(hits.size());
    beginInsertRows({}, 0, count - 1);
    for (auto& hit : hits) {
        // The size before the push_back is the index the hit is about to get, so these two lines
        // must keep their order.
        m_rows.push_front(static_cast<std::uint32_t>(m_hits.size()));
        m_hits.push_back(std::move(hit));
    }
    endInsertRows();
    hits.clear();
}

// m_groups grows together with m_hits and is indexed by hit, not by row, so a sort leaves it alone
// and readers go through m_rows first.
void CSearchResultsModel::AppendGroup(std::uint32_t group, std::vector<qv2::search::CSearchHit>& copies) {
    if (copies.empty()) return;
    const int first = static_cast<int>(m_rows.size());
    beginInsertRows({}, first, first + static_cast<int>(copies.size()) - 1);
    for (auto& hit : copies) {
        m_rows.push_back(static_cast<std::uint32_t>(m_hits.size()));
        m_hits.push_back(std::move(hit));
        m_groups.push_back(group);
    }
    endInsertRows();
    copies.clear();
}

void CSearchResultsModel::Clear() {
    if (m_rows.empty()) return;
    beginResetModel();
    m_hits.clear();
    m_rows.clear();
    m_groups.clear();
    endResetModel();
}

// The pointer leads into a vector: do not keep it across an insert, Clear or SetKind. A row out of
// range gives null.
const qv2::search::CSearchHit* CSearchResultsModel::Hit(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return nullptr;
    return &m_hits[m_rows[static_cast<std::size_t>(row)]];
}

std::string CSearchResultsModel::CellText(int row, int column) const {
    const qv2::search::CSearchHit* hit = Hit(row);
    if (!hit || !hit->disc) return {};
    const CQVDisc& disc = *hit->disc;
    if (m_kind == Kind::Discs) {
        switch (column) {
            case 0: return disc.m_strName;
            case 1: return disc.m_strNumber;
            case 2: return disc.m_strLocation;
            default: return {};
        }
    }
    // Disc rows are answered above because they need only the disc; the other kinds stay blank
    // without a file record.
    const CQVFileData* record = hit->Record();
    if (!record) return {};
    if (m_kind == Kind::Copies) {
        switch (column) {
            case 0: return std::to_string(m_groups[m_rows[static_cast<std::size_t>(row)]]);
            case 1: return record->m_strFileName.str();
            case 2: return qv2::search::ResultSize(record->m_strSize.view());
            case 3: return disc.m_strNumber;
            case 4: return record->m_strFolder.str();
            default: return {};
        }
    }
    switch (column) {
        case 0: return qv2::search::ResultFileName(record->m_strFileName.view());
        case 1: return disc.m_strNumber;
        case 2: return qv2::search::ResultSize(record->m_strSize.view());
        case 3: return qv2::search::ResultType(record->m_strFileName.view());
        default: return {};
    }
}

int CSearchResultsModel::ColumnKind(int column) const {
    if (column < 0 || column >= columnCount()) return 0;
    return Column(m_kind, column).kind;
}

// Sorts by permuting m_rows, then moves the persistent indexes along. With rows {2, 1, 0} and
// order {1, 2, 0} the rows become {1, 0, 2}, so an index on row 0, which showed hit 2, moves to
// row 2. Hits inserted later still go to the top, whatever the sort.
void CSearchResultsModel::SortRows(int column, bool ascending) {
    const int kind = ColumnKind(column);
    if (kind == 0) return;
    // Must come before the persistent indexes are read: selection models answer this signal by
    // making persistent indexes of their own, and those have to be moved too.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> beforeHits;
    beforeHits.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) beforeHits.push_back(m_rows[static_cast<std::size_t>(index.row())]);

    std::vector<std::string> keys;
    keys.reserve(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row) keys.push_back(CellText(static_cast<int>(row), column));
    const std::vector<std::size_t> order = listui::SortedOrder(keys, kind, ascending);
    const auto unsorted = m_rows;
    // The inverse of m_rows, from hit to new row, so each persistent index is found again without
    // a search.
    std::vector<int> rowOfHit(m_hits.size());
    for (std::size_t row = 0; row < order.size(); ++row) {
        m_rows[row] = unsorted[order[row]];
        rowOfHit[m_rows[row]] = static_cast<int>(row);
    }
    QModelIndexList after;
    after.reserve(before.size());
    for (qsizetype i = 0; i < before.size(); ++i) after.append(index(rowOfHit[beforeHits[i]], before[i].column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CSearchResultsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

// A valid parent means a cell, and cells of a table have no children, hence 0 here and in
// rowCount.
int CSearchResultsModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    switch (m_kind) {
        case Kind::Discs: return 3;
        case Kind::Files: return 4;
        case Kind::Copies: return 5;
        default: return 0;
    }
}

QVariant CSearchResultsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const int row = index.row();
    const int column = index.column();
    switch (role) {
        case Qt::DisplayRole: return qv2::ToScreenText(CellText(row, column));
        case Qt::TextAlignmentRole: {
            return QVariant::fromValue(Column(m_kind, column).alignment | Qt::AlignVCenter);
        }
        case Qt::BackgroundRole: {
            // Every other group of copies is shaded, so the groups stand apart.
            if (m_kind != Kind::Copies || m_groups[m_rows[static_cast<std::size_t>(row)]] % 2 == 1) return {};
            return QGuiApplication::palette().brush(QPalette::AlternateBase);
        }
        case Qt::DecorationRole: {
            // The icon belongs to the name, which is column 1 for copies because the group number
            // comes first.
            if (column != (m_kind == Kind::Copies ? 1 : 0)) return {};
            if (m_kind == Kind::Discs) return qv2::pictures::Picture(qv2::pictures::kDiscIcon);
            const qv2::search::CSearchHit* hit = Hit(row);
            const CQVFileData* record = hit ? hit->Record() : nullptr;
            return record ? qv2::platform::FileIcon(record->m_strFileName.view(), true) : QVariant();
        }
        default: return {};
    }
}

QVariant CSearchResultsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    const ColumnSpec& spec = Column(m_kind, section);
    if (role == Qt::DisplayRole) return QString::fromLatin1(spec.heading);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(spec.alignment | Qt::AlignVCenter);
    return {};
}
