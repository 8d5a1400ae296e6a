/*
 * Looks settings up by a linear scan and changes them through a short-lived index from Batch, so a
 * replaced entry keeps its place and a new one goes to the end. Reads treat a missing key and an
 * entry of the wrong kind alike, as empty or nullopt.
 */
#include "Settings.h"

namespace qv2 {

const CSettingValue* CSettingsMap::Find(std::string_view key) const {
    for (const auto& [k, v] : m_entries)
        if (k == key) return &v;
    return nullptr;
}

void CSettingsMap::Set(std::string key, CSettingValue value) { Batch().Set(std::move(key), std::move(value)); }

StringList CSettingsMap::List(std::string_view key) const {
    const CSettingValue* v = Find(key);
    return v && v->kind == CSettingValue::Kind::List ? v->list : StringList{};
}

void CSettingsMap::SetList(std::string key, StringList items) {
    Set(std::move(key), CSettingValue::MakeList(std::move(items)));
}

std::optional<std::string> CSettingsMap::MapValue(std::string_view key, std::string_view subKey) const {
    const CSettingValue* v = Find(key);
    if (!v || v->kind != CSettingValue::Kind::Map) return std::nullopt;
    for (const auto& [k, value] : v->map)
        if (k == subKey) return value;
    return std::nullopt;
}

void CSettingsMap::SetMapValue(std::string key, std::string subKey, std::string value) {
    CSettingValue& entry = Batch().Slot(std::move(key));
    // A slot just added has the default kind List, so this turns new entries into maps too; an
    // existing list under the key is dropped.
    if (entry.kind != CSettingValue::Kind::Map) entry = CSettingValue::MakeMap({});
    CKeyedEntries<std::string>(entry.map).Set(std::move(subKey), std::move(value));
}

std::string CSettingsMap::ActiveCddbSite() const {
    return MapValue(kCddbKey, kCddbActiveKey).value_or(std::string());
}

void CSettingsMap::EnsureDefaults() {
    // One entry under any key is enough to skip all three defaults.
    if (!m_entries.empty()) return;
    SetList(kSearchComboKey, {});
    SetList(kLendComboKey, {});
    SetMapValue(kCddbKey, kCddbActiveKey, kDefaultCddbSite);
}

}  // namespace qv2
