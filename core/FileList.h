#pragma once
// The file records of a disc. Copies share the records: the current disc of the
// document and any pane that keeps a list alive see the same records as the
// catalogue disc, and a record lives as long as one list refers to it.
#include <cstddef>
#include <iterator>
#include <memory>
#include <vector>

#include "QVFileData.h"
#include "RecordMemory.h"

class CFileList {
public:
    using Records = std::vector<CQVFileData, qv2::RecordAllocator<CQVFileData>>;
    using iterator = Records::iterator;
    using const_iterator = Records::const_iterator;

    CFileList() : m_records(std::make_shared<Records>()) {}
    explicit CFileList(Records records) : m_records(std::make_shared<Records>(std::move(records))) {}
    explicit CFileList(std::vector<CQVFileData> records)
        : m_records(std::make_shared<Records>(std::make_move_iterator(records.begin()),
                                              std::make_move_iterator(records.end()))) {}

    std::size_t size() const noexcept { return m_records->size(); }
    bool empty() const noexcept { return m_records->empty(); }
    CQVFileData& operator[](std::size_t i) { return (*m_records)[i]; }
    const CQVFileData& operator[](std::size_t i) const { return (*m_records)[i]; }
    iterator begin() { return m_records->begin(); }
    iterator end() { return m_records->end(); }
    const_iterator begin() const { return m_records->begin(); }
    const_iterator end() const { return m_records->end(); }

    void push_back(CQVFileData record) { m_records->push_back(std::move(record)); }
    iterator insert(const_iterator pos, CQVFileData record) { return m_records->insert(pos, std::move(record)); }
    iterator erase(const_iterator pos) { return m_records->erase(pos); }
    void reserve(std::size_t n) { m_records->reserve(n); }

    // Drops this list's reference; other lists that share the records keep them.
    void Detach() { m_records = std::make_shared<Records>(); }
    // Refers to the records of another list from now on.
    void ShareWith(const CFileList& other) { m_records = other.m_records; }
    bool SharesWith(const CFileList& other) const noexcept { return m_records == other.m_records; }
    std::shared_ptr<Records> Share() const { return m_records; }

private:
    std::shared_ptr<Records> m_records;
};
