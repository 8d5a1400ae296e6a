/*
 * Implements the tests and changes on category names, for single lists and for the whole
 * catalogue. AttachOnce keeps a name from entering a list twice, which is why removing or
 * replacing the first match is enough. The two walks at the end apply these steps to every disc
 * and each of its files.
 */
#include "collection/CategoryRules.h"

#include <algorithm>

#include "core/DiscList.h"
#include "core/TextRules.h"

namespace qv2::categories {

bool IsListed(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// With Rock and Jazz listed, "rock" is refused but "Rock Ballads" passes. The empty name is tested
// first, so it is refused even when the list is empty.
bool IsRenameRefused(const std::vector<std::string>& allNames, const std::string& newName) {
    if (newName.empty()) return true;
    return std::any_of(allNames.begin(), allNames.end(),
                       [&](const std::string& name) { return EqualsIgnoreCase(name, newName); });
}

bool AttachOnce(std::vector<std::string>& attached, const std::string& name) {
    if (IsListed(attached, name)) return false;
    attached.push_back(name);
    return true;
}

namespace {

// For the lists of discs and of the catalogue (vectors) and of file records (CategoryList).
template <typename List>
bool RemoveFirstOf(List& names, const std::string& name) {
    const auto it = std::find(names.begin(), names.end(), name);
    if (it == names.end()) return false;
    names.erase(it);
    return true;
}

// Writes over the name in place, so the order of the list stays the same.
template <typename List>
bool ReplaceFirstOf(List& names, const std::string& oldName, const std::string& newName) {
    const auto it = std::find(names.begin(), names.end(), oldName);
    if (it == names.end()) return false;
    *it = newName;
    return true;
}

}  // namespace

bool RemoveFirst(std::vector<std::string>& names, const std::string& name) { return RemoveFirstOf(names, name); }

bool ReplaceFirst(std::vector<std::string>& names, const std::string& oldName, const std::string& newName) {
    return ReplaceFirstOf(names, oldName, newName);
}

bool AttachOnce(CategoryList& attached, const std::string& name) {
    if (IsListed(attached.Vector(), name)) return false;
    attached.push_back(name);
    return true;
}

bool RemoveFirst(CategoryList& names, const std::string& name) { return RemoveFirstOf(names, name); }

// Names are the only link between a category and its records, so each list holding the old name
// must change with the catalogue's.
void RenameEverywhere(CDiscList& catalogue, const std::string& oldName, const std::string& newName) {
    ReplaceFirst(catalogue.m_pCategories, oldName, newName);
    for (const auto& disc : catalogue) {
        ReplaceFirst(disc->m_categories, oldName, newName);
        for (CQVFileData& file : disc->m_files)
            if (!file.m_categories.empty()) ReplaceFirstOf(file.m_categories, oldName, newName);
    }
}

// Lists that lack a name are left unchanged, since RemoveFirst just returns false for them. Discs
// are walked once, however many names are passed.
void RemoveFromDiscsAndFiles(CDiscList& catalogue, const std::vector<std::string>& names) {
    for (const auto& disc : catalogue) {
        for (const std::string& name : names) RemoveFirst(disc->m_categories, name);
        for (CQVFileData& file : disc->m_files) {
            if (file.m_categories.empty()) continue;
            for (const std::string& name : names) RemoveFirstOf(file.m_categories, name);
        }
    }
}

}  // namespace qv2::categories
