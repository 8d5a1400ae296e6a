#pragma once
// The list page of the settings dialog without its window: working copies of the
// remembered search texts and borrower names, the list chosen for editing, and how
// the copies go back into the settings map.
#include <string>
#include <vector>

#include "core/Settings.h"

namespace qv2::settings {

inline constexpr const char* kSearchList = "Search";
inline constexpr const char* kLendList = "Lend";
inline constexpr const char* kNotInListText = "CDialogSheetActiveList::OnButtonRemove() #Something really weird.";
inline constexpr const char* kListMissingText = "Severe Error with Active List settings";

class CActiveLists {
public:
    CActiveLists() = default;
    CActiveLists(StringList search, StringList lend) : m_search(std::move(search)), m_lend(std::move(lend)) {}
    // Copies of "SearchCombo" and "LendCombo", in order; a missing list is empty.
    static CActiveLists FromSettings(const CSettingsMap& settings);

    // "Search" or "Lend"; any other text chooses no list.
    void Choose(std::string listName) { m_chosen = std::move(listName); }
    const std::string& Chosen() const { return m_chosen; }
    // The chosen copy in its order; empty when no list is chosen.
    StringList ChosenEntries() const;

    // Removes, for each text, the first equal entry of the chosen copy. Returns the
    // texts that were not in it (the others are removed all the same).
    std::vector<std::string> Remove(const std::vector<std::string>& texts);
    void RemoveAll();

    const StringList& Search() const { return m_search; }
    const StringList& Lend() const { return m_lend; }

    // OK: both lists of the map become the copies.
    void ApplyTo(CSettingsMap& settings) const;
    // Save: each list of the map that exists becomes its copy. Returns how many of
    // the two were missing (each is worth a message; it is not created).
    int StoreInto(CSettingsMap& settings) const;

private:
    StringList* ChosenList();

    StringList m_search;
    StringList m_lend;
    std::string m_chosen;
};

}  // namespace qv2::settings
