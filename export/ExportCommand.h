#pragma once
// File, Export... of the main window: the export dialog, the file dialog, then the
// export written atomically under a progress window that can cancel it.
class CQV2Doc;

namespace qv2::exporting {

inline constexpr const char* kReplacesCatalogueMessage =
    "An export cannot replace the open catalogue. Please, choose another file.";

void RunExportCommand(CQV2Doc& doc);

}  // namespace qv2::exporting
