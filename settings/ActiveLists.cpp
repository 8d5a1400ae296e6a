/*
 * Holds the remembered search and borrower lists as working copies, so edits leave the settings
 * map alone until they are written back. Choose names the list that the editing methods act on;
 * without a valid name they do nothing. ApplyTo and StoreInto are the two ways back, and they
 * differ in how they treat a list the map lacks.
 */
#include "ActiveLists.h"

#include <algorithm>

namespace qv2::settings {

CActiveLists CActiveLists::FromSettings(const CSettingsMap& settings) {
    return CActiveLists(settings.List(kSearchComboKey), settings.List(kLendComboKey));
}

StringList* CActiveLists::ChosenList() {
    if (m_chosen == kSearchList) return &m_search;
    if (m_chosen == kLendList) return &m_lend;
    return nullptr;
}

// Returns a separate list, so the caller may sort it for display without disturbing the remembered
// order.
StringList CActiveLists::ChosenEntries() const {
    if (m_chosen == kSearchList) return m_search;
    if (m_chosen == kLendList) return m_lend;
    return {};
}

// Compares exact bytes and takes out one entry per text: from {a, b, a}, the texts {a, a, a} leave
// {b} and return one a. With no list chosen the result is empty as well, so callers check Chosen()
// first.
std::vector<std::string> CActiveLists::Remove(const std::vector<std::string>& texts) {
    std::vector<std::string> missing;
    StringList* list = ChosenList();
    if (!list) return missing;
    for (const std::string& text : texts) {
        const auto found = std::find(list->begin(), list->end(), text);
        if (found == list->end()) {
            missing.push_back(text);
        } else {
            list->erase(found);
        }
    }
    return missing;
}

void CActiveLists::RemoveAll() {
    if (StringList* list = ChosenList()) list->clear();
}

void CActiveLists::ApplyTo(CSettingsMap& settings) const {
    settings.SetList(kSearchComboKey, m_search);
    settings.SetList(kLendComboKey, m_lend);
}

int CActiveLists::StoreInto(CSettingsMap& settings) const {
    int missing = 0;
    for (const auto& [key, copy] : {std::pair{kSearchComboKey, &m_search}, std::pair{kLendComboKey, &m_lend}}) {
        const CSettingValue* value = settings.Find(key);
        // A value of another kind under the key counts as missing too and is not overwritten.
        if (value && value->kind == CSettingValue::Kind::List) {
            settings.SetList(key, *copy);
        } else {
            ++missing;
        }
    }
    return missing;
}

}  // namespace qv2::settings
