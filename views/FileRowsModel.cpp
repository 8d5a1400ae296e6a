/*
 * Serves the file list from a shared list of records and a vector of indexes into it, so sorting
 * and choosing a folder change only the indexes and never move a record. SetRows replaces both at
 * once, and the cell texts are then made on demand through Record, which turns a row into its
 * record. Edits are not stored here: setData passes them to the handler, and RowChanged tells the
 * views once a record has a new text.
 */
#include "views/FileRowsModel.h"

#include <algorithm>
#include <numeric>

#include "platform/qt/FileIcons.h"
#include "widgets/ScreenText.h"
#include "widgets/SortKinds.h"
#include "widgets/SortOrder.h"

CFileRowsModel::CFileRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void CFileRowsModel::SetRows(std::shared_ptr<Records> records, std::vector<std::uint32_t> rows, bool subfolder) {
    // A reset makes the views drop their selection and indexes, which belong to the old rows.
    beginResetModel();
    m_records = std::move(records);
    m_rows = std::move(rows);
    m_bSubfolder = subfolder;
    endResetModel();
}

void CFileRowsModel::Clear() {
    beginResetModel();
    m_records.reset();
    m_rows.clear();
    endResetModel();
}

CQVFileData* CFileRowsModel::Record(int row) const {
    // Both steps are checked, the row against the indexes and the index against the records, since
    // the list is shared and could be shorter than when the rows were chosen. The pointer lasts
    // only as long as that list keeps its records in place.
    if (!m_records || row < 0 || static_cast<std::size_t>(row) >= m_rows.size()) return nullptr;
    const std::uint32_t index = m_rows[static_cast<std::size_t>(row)];
    return index < m_records->size() ? &(*m_records)[index] : nullptr;
}

std::string CFileRowsModel::NameText(int row) const {
    const CQVFileData* record = Record(row);
    return record ? record->DisplayName() : std::string();
}

std::string CFileRowsModel::SizeText(int row) const {
    const CQVFileData* record = Record(row);
    return record ? record->SizeText() : std::string();
}

std::string CFileRowsModel::TypeText(int row) const {
    const CQVFileData* record = Record(row);
    return record ? record->Type() : std::string();
}

void CFileRowsModel::RowChanged(int row) {
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void CFileRowsModel::SortRows(int column, int kind, bool ascending) {
    const std::size_t count = m_rows.size();
    // The texts are made once for each row here, not again for each comparison.
    std::vector<std::string> keys(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int row = static_cast<int>(i);
        keys[i] = column == kNameColumn ? NameText(row) : column == kSizeColumn ? SizeText(row) : TypeText(row);
    }
    // order[i] is the old row that moves to place i. For the names b, c, a sorted ascending it is
    // 2, 0, 1, and newRowOf below is the reverse map 1, 2, 0: old row 0 moves to row 1.
    const std::vector<std::size_t> order = qv2::listui::SortedOrder(keys, kind, ascending);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::uint32_t> sorted(count);
    std::vector<int> newRowOf(count);
    for (std::size_t i = 0; i < count; ++i) {
        sorted[i] = m_rows[order[i]];
        newRowOf[order[i]] = static_cast<int>(i);
    }
    m_rows = std::move(sorted);
    // Views keep their selection and current row as persistent indexes. They must be moved to the
    // new rows between the two layout signals, or a selection would stay at its place and point to
    // another file.
    const QModelIndexList before = persistentIndexList();
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& old : before)
        after.append(index(newRowOf[static_cast<std::size_t>(old.row())], old.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

int CFileRowsModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows below a row, so a valid parent gets 0.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int CFileRowsModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : kColumnCount; }

QVariant CFileRowsModel::data(const QModelIndex& index, int role) const {
    // An invalid index has row -1, for which Record gives null and the cell stays empty.
    const CQVFileData* record = Record(index.row());
    if (!record) return {};
    switch (role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            switch (index.column()) {
                case kNameColumn: return qv2::ToScreenText(record->DisplayName());
                case kSizeColumn: return QString::fromStdString(record->SizeText());
                case kTypeColumn: return qv2::ToScreenText(record->Type());
            }
            break;
        case Qt::DecorationRole:
            if (index.column() == kNameColumn) return qv2::platform::FileIcon(record->m_strFileName.view(), m_bSubfolder);
            break;
        case Qt::TextAlignmentRole:
            if (index.column() != kNameColumn) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            break;
        default: break;
    }
    return {};
}

QVariant CFileRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal) return {};
    if (role == Qt::DisplayRole) {
        switch (section) {
            case kNameColumn: return QStringLiteral("File Name");
            case kSizeColumn: return QStringLiteral("Size");
            case kTypeColumn: return QStringLiteral("Type");
        }
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant((section == kNameColumn ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CFileRowsModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // Only audio tracks are renamed in place.
    if (index.column() == kNameColumn && TypeText(index.row()) == "CDA") f |= Qt::ItemIsEditable;
    return f;
}

bool CFileRowsModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !m_onEdited) return false;
    m_onEdited(index.row(), qv2::ToCatalogueBytes(value.toString()));
    // False, because the model has stored nothing itself.
    return false;
}
