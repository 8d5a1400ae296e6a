#pragma once
// The settings map that travels inside the catalogue file: key -> a string list or a
// string map. Entries keep their order; the three the program uses come first.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "KeyedEntries.h"

namespace qv2 {

inline constexpr const char* kSearchComboKey = "SearchCombo";
inline constexpr const char* kLendComboKey = "LendCombo";
inline constexpr const char* kCddbKey = "CDDB";
inline constexpr const char* kCddbActiveKey = "active";
// The central server of the CDDB site list.
inline constexpr const char* kDefaultCddbSite = "gnudb.gnudb.org (Central Server)";

using StringList = std::vector<std::string>;
using StringMap = std::vector<std::pair<std::string, std::string>>;  // in file order

struct CSettingValue {
    enum class Kind { List, Map };
    Kind kind = Kind::List;
    StringList list;  // when kind is List
    StringMap map;    // when kind is Map

    static CSettingValue MakeList(StringList items) { return {Kind::List, std::move(items), {}}; }
    static CSettingValue MakeMap(StringMap entries) { return {Kind::Map, {}, std::move(entries)}; }
    bool operator==(const CSettingValue&) const = default;
};

class CSettingsMap {
public:
    using Entry = std::pair<std::string, CSettingValue>;

    bool empty() const noexcept { return m_entries.empty(); }
    std::size_t size() const noexcept { return m_entries.size(); }
    const std::vector<Entry>& Entries() const noexcept { return m_entries; }
    void clear() { m_entries.clear(); }

    const CSettingValue* Find(std::string_view key) const;
    // Replaces the entry of the same key in place, or appends a new one.
    void Set(std::string key, CSettingValue value);
    // For many Set steps in a row (reading a file): one index serves them all. The
    // map must not be changed otherwise while the batch lives.
    CKeyedEntries<CSettingValue> Batch() { return CKeyedEntries<CSettingValue>(m_entries); }

    // A list entry's items; empty when the key is missing or holds a map.
    StringList List(std::string_view key) const;
    void SetList(std::string key, StringList items);
    // One value of a map entry; nullopt when missing.
    std::optional<std::string> MapValue(std::string_view key, std::string_view subKey) const;
    void SetMapValue(std::string key, std::string subKey, std::string value);

    // The remembered search texts, borrower names and the active CDDB site.
    StringList SearchTexts() const { return List(kSearchComboKey); }
    StringList BorrowerNames() const { return List(kLendComboKey); }
    std::string ActiveCddbSite() const;

    // Adds the three default entries when the map is empty.
    void EnsureDefaults();

    bool operator==(const CSettingsMap&) const = default;

private:
    std::vector<Entry> m_entries;
};

}  // namespace qv2
