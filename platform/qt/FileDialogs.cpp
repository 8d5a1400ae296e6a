/*
 * Gets a path from the chooser if one is installed, else from a QFileDialog; each function looks
 * again at every call. A cancelled choice comes back as an empty path. The two saving functions
 * complete the name afterwards, so a chooser's answer gets the same extension as a dialog's.
 */
#include "platform/qt/FileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

#include <utility>

namespace qv2::platform {

namespace {
const char* const kFilter = "QV2 Files (*.qvd)";
const char* const kListingFilter = "Catalogues of other programs (*.hcf *.csv *.txt);;All Files (*)";

FileChooser& Current() {
    static FileChooser chooser;
    return chooser;
}
}  // namespace

// The caller can hand the returned chooser back later to restore it; an empty one brings the
// dialogs back.
FileChooser SetFileChooser(FileChooser chooser) { return std::exchange(Current(), std::move(chooser)); }

QString GetOpenCataloguePath(QWidget* parent) {
    if (Current()) return Current()(FileDialogKind::Open, {});
    return QFileDialog::getOpenFileName(parent, "Open", {}, kFilter);
}

QString GetSaveCataloguePath(QWidget* parent, const QString& suggestedPath) {
    QString path = Current() ? Current()(FileDialogKind::SaveAs, suggestedPath)
                             : QFileDialog::getSaveFileName(parent, "Save As", suggestedPath, kFilter);
    // The suffix is what follows the last dot: "films" becomes "films.qvd", while "films.2" stays
    // as it is. An empty path must stay empty, or a cancel would turn into a file named ".qvd".
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += ".qvd";
    return path;
}

QString GetOpenListingPath(QWidget* parent) {
    if (Current()) return Current()(FileDialogKind::OpenListing, {});
    return QFileDialog::getOpenFileName(parent, "Convert Old Files", {}, kListingFilter);
}

QString GetExportPath(QWidget* parent, const QString& suggestedPath, bool html) {
    const FileDialogKind kind = html ? FileDialogKind::ExportHtml : FileDialogKind::ExportCsv;
    QString path = Current() ? Current()(kind, suggestedPath)
                             : QFileDialog::getSaveFileName(parent, "Export", suggestedPath,
                                                            html ? "HTML Pages (*.html *.htm)" : "CSV Files (*.csv)");
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) path += html ? ".html" : ".csv";
    return path;
}

}  // namespace qv2::platform
