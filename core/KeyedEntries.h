#pragma once
// Replace-or-append on a list of (key, value) entries that keeps the order in which
// the keys first came, as the settings of a catalogue do. An index over the list
// makes each step take logarithmic time, so a file with many keys reads in one pass.
#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv2 {

template <class Value>
class CKeyedEntries {
public:
    using Entry = std::pair<std::string, Value>;

    // Indexes the entries as they stand; the list must not change behind its back.
    explicit CKeyedEntries(std::vector<Entry>& entries) : m_entries(entries), m_index(KeyLess{&entries}) {
        for (std::size_t i = 0; i < entries.size(); ++i) m_index.insert(i);
    }
    CKeyedEntries(const CKeyedEntries&) = delete;
    CKeyedEntries& operator=(const CKeyedEntries&) = delete;

    // The value of the entry with this key; a new entry with an empty value at the
    // end when there is none.
    Value& Slot(std::string key) {
        m_entries.emplace_back(std::move(key), Value{});
        const auto [at, added] = m_index.insert(m_entries.size() - 1);
        if (!added) m_entries.pop_back();
        return m_entries[*at].second;
    }
    void Set(std::string key, Value value) { Slot(std::move(key)) = std::move(value); }

private:
    // Orders positions in the list by their keys.
    struct KeyLess {
        const std::vector<Entry>* entries;
        bool operator()(std::size_t a, std::size_t b) const {
            return std::string_view((*entries)[a].first) < std::string_view((*entries)[b].first);
        }
    };

    std::vector<Entry>& m_entries;
    std::set<std::size_t, KeyLess> m_index;
};

}  // namespace qv2
