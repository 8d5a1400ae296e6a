#include "PageSave.h"

#include <exception>

#include "core/Messages.h"

namespace qv2::settings {

bool SaveCatalogueNow(ICatalogueStorage& storage, const CDiscList& discs, const std::string& path) {
    if (path.empty()) {
        ShowMessage(kSaveDocumentFirstText, MsgIcon::Information);
        return false;
    }
    try {
        storage.Save(discs, path);
    } catch (const std::exception& error) {
        // The old file is still whole: the writer renames only a complete new file.
        ShowMessage("Failed to save document " + path + ".\n" + error.what(), MsgIcon::Error);
        return false;
    }
    return true;
}

}  // namespace qv2::settings
