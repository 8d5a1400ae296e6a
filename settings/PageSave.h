#pragma once
// "Save" on a page of the settings dialog: the whole catalogue goes to its file at
// once, through the catalogue writer (a full new file renamed over the old one), and
// the document's modified flag and title stay as they are.
#include <functional>
#include <string>

#include "core/CatalogueStorage.h"

namespace qv2::settings {

inline constexpr const char* kSaveDocumentFirstText = "Please, save your document first.";

// Writes the catalogue to the file and tells the user when that fails; true when written.
using CatalogueWriter = std::function<bool(const CDiscList& discs, const std::string& path)>;

// Tells the user when the catalogue has no file yet or cannot be written; true when
// the file was written.
bool SaveCatalogueNow(ICatalogueStorage& storage, const CDiscList& discs, const std::string& path);

}  // namespace qv2::settings
