#pragma once
// The open and save-as file dialogs of the catalogue. Tests install a chooser that
// answers without a window.
#include <QString>

#include <functional>

class QWidget;

namespace qv2::platform {

enum class FileDialogKind { Open, SaveAs, OpenListing, ExportCsv, ExportHtml };
// Returns the chosen path, or an empty text when the user cancels.
using FileChooser = std::function<QString(FileDialogKind kind, const QString& suggestedPath)>;

FileChooser SetFileChooser(FileChooser chooser);

// Filter "QV2 Files (*.qvd)"; Save As adds ".qvd" to a name without an extension.
QString GetOpenCataloguePath(QWidget* parent);
QString GetSaveCataloguePath(QWidget* parent, const QString& suggestedPath);
// A catalogue of another cataloguer, to convert; any file may be chosen, as the
// converter tells the kind by content.
QString GetOpenListingPath(QWidget* parent);
// The file an export goes to: "CSV Files (*.csv)" or "HTML Pages (*.html *.htm)"; a
// name without an extension gets ".csv" or ".html".
QString GetExportPath(QWidget* parent, const QString& suggestedPath, bool html);

}  // namespace qv2::platform
