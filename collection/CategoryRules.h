#pragma once
// The rules that keep category names consistent: every name attached to a disc or a
// file is a name of the catalogue's list, and renaming or deleting a category walks
// every disc and every file. Names are exact, case-sensitive texts, except in the
// duplicate test of renaming.
#include <string>
#include <vector>

#include "core/CategoryList.h"

class CDiscList;

namespace qv2::categories {

// A new category is refused when a listed name equals it exactly (Rock and rock are
// two categories).
bool IsListed(const std::vector<std::string>& names, const std::string& name);
// A rename is refused when the new name is empty or equals a name of the catalogue
// in any letter case, the old name included.
bool IsRenameRefused(const std::vector<std::string>& allNames, const std::string& newName);

// Appends the name unless the list holds it already; true when it was appended.
bool AttachOnce(std::vector<std::string>& attached, const std::string& name);
// Removes the first equal name; false when there is none.
bool RemoveFirst(std::vector<std::string>& names, const std::string& name);
// Replaces the first equal name; false when there is none.
bool ReplaceFirst(std::vector<std::string>& names, const std::string& oldName, const std::string& newName);
// The same for the compact list of a file record.
bool AttachOnce(CategoryList& attached, const std::string& name);
bool RemoveFirst(CategoryList& names, const std::string& name);

// Renames the category in the catalogue's list and in every disc and file that holds
// it (the first equal name of each list).
void RenameEverywhere(CDiscList& catalogue, const std::string& oldName, const std::string& newName);
// Removes each name from every disc and every file (the first equal name of each
// list, when present). The catalogue's own list is left to the caller.
void RemoveFromDiscsAndFiles(CDiscList& catalogue, const std::vector<std::string>& names);

}  // namespace qv2::categories
