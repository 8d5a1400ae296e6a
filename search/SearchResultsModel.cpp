#include "search/SearchResultsModel.h"

#include <QIcon>

#include <algorithm>

#include "platform/qt/FileIcons.h"
#include "widgets/Pictures.h"
#include "widgets/ScreenText.h"
#include "widgets/SortKinds.h"

namespace {

namespace listui = qv2::listui;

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

}  // namespace

CSearchResultsModel::CSearchResultsModel(QObject* parent) : QAbstractTableModel(parent) {}

void CSearchResultsModel::SetKind(Kind kind) {
    if (m_kind == kind) return;
    beginResetModel();
    m_kind = kind;
    m_hits.clear();
    m_rows.clear();
    endResetModel();
    emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void CSearchResultsModel::InsertAtTop(std::vector<qv2::search::CSearchHit>& hits) {
    if (hits.empty()) return;
    const int count = static_cast<int>(hits.size());
    beginInsertRows({}, 0, count - 1);
    for (auto& hit : hits) {
        m_rows.push_front(static_cast<std::uint32_t>(m_hits.size()));
        m_hits.push_back(std::move(hit));
    }
    endInsertRows();
    hits.clear();
}

void CSearchResultsModel::Clear() {
    if (m_rows.empty()) return;
    beginResetModel();
    m_hits.clear();
    m_rows.clear();
    endResetModel();
}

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
    const CQVFileData* record = hit->Record();
    if (!record) return {};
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
    return m_kind == Kind::Discs ? kDiscColumns[column].kind : kFileColumns[column].kind;
}

void CSearchResultsModel::SortRows(int column, bool ascending) {
    const int kind = ColumnKind(column);
    if (kind == 0) return;
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<std::uint32_t> beforeHits;
    beforeHits.reserve(static_cast<std::size_t>(before.size()));
    for (const QModelIndex& index : before) beforeHits.push_back(m_rows[static_cast<std::size_t>(index.row())]);

    struct Key {
        std::string text;
        std::uint32_t hit;
    };
    std::vector<Key> keys;
    keys.reserve(m_rows.size());
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        keys.push_back({CellText(static_cast<int>(row), column), m_rows[row]});
    const int signedKind = ascending ? kind : -kind;
    std::stable_sort(keys.begin(), keys.end(),
                     [signedKind](const Key& a, const Key& b) { return listui::SortsBefore(a.text, b.text, signedKind); });
    std::vector<int> rowOfHit(m_hits.size());
    for (std::size_t row = 0; row < keys.size(); ++row) {
        m_rows[row] = keys[row].hit;
        rowOfHit[keys[row].hit] = static_cast<int>(row);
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

int CSearchResultsModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) return 0;
    switch (m_kind) {
        case Kind::Discs: return 3;
        case Kind::Files: return 4;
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
            const ColumnSpec& spec = m_kind == Kind::Discs ? kDiscColumns[column] : kFileColumns[column];
            return QVariant::fromValue(spec.alignment | Qt::AlignVCenter);
        }
        case Qt::DecorationRole: {
            if (column != 0) return {};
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
    const ColumnSpec& spec = m_kind == Kind::Discs ? kDiscColumns[section] : kFileColumns[section];
    if (role == Qt::DisplayRole) return QString::fromLatin1(spec.heading);
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(spec.alignment | Qt::AlignVCenter);
    return {};
}
