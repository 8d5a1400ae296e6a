#pragma once
// The rows of the file list: one row per file record of the current disc in the
// selected folder. Rows refer to records of the disc's shared list, so a row always
// shows (and acts on) its own record, and texts are made only for the rows on screen.
#include <QAbstractTableModel>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/FileList.h"

class CFileRowsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { kNameColumn = 0, kSizeColumn = 1, kTypeColumn = 2, kColumnCount = 3 };
    using Records = CFileList::Records;
    // Called with the edited row and the new label (catalogue bytes); the model never
    // changes a label by itself.
    using EditHandler = std::function<void(int row, const std::string& label)>;

    explicit CFileRowsModel(QObject* parent = nullptr);

    void SetEditHandler(EditHandler handler) { m_onEdited = std::move(handler); }
    void SetRows(std::shared_ptr<Records> records, std::vector<std::uint32_t> rows, bool subfolder);
    void Clear();

    const std::shared_ptr<Records>& RecordList() const { return m_records; }
    CQVFileData* Record(int row) const;
    // The texts of a row as the columns show them (catalogue bytes).
    std::string NameText(int row) const;
    std::string SizeText(int row) const;
    std::string TypeText(int row) const;
    // Sorts the rows by one column (1 integer, 2 text, 5 leading number); selections
    // and the current row move with their rows.
    void SortRows(int column, int kind, bool ascending);
    // The row's texts changed (its record was renamed).
    void RowChanged(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    std::shared_ptr<Records> m_records;
    std::vector<std::uint32_t> m_rows;  // indexes into m_records
    bool m_bSubfolder = false;
    EditHandler m_onEdited;
};
