/*
 * Takes an export from the user's choice to the finished file: the dialog gives format and discs,
 * the file dialog gives the path, and the writer then runs inside the atomic file write. Backing
 * out of either dialog, or picking the open catalogue as the target, ends the command before the
 * write starts. A cancel during the write leaves the writer as an exception, so
 * WriteFileAtomically never sees a partial export as a completed one.
 */
#include "export/ExportCommand.h"

#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>

#include <exception>
#include <ostream>

#include "core/Codec.h"
#include "core/Messages.h"
#include "export/DialogExport.h"
#include "platform/qt/FileDialogs.h"
#include "platform/sys/AtomicFile.h"
#include "shell/QV2Doc.h"

namespace qv2::exporting {

namespace {

// Proposes the catalogue's folder and base name. completeBaseName drops only the last suffix, so
// music.old.dat gives music.old.csv. A document without a path gets a bare QV2.csv or QV2.html.
QString SuggestedPath(const CQV2Doc& doc, Format format) {
    const QString extension = format == Format::Html ? ".html" : ".csv";
    if (doc.GetPathName().isEmpty()) return "QV2" + extension;
    const QFileInfo catalogue(doc.GetPathName());
    return catalogue.dir().filePath(catalogue.completeBaseName() + extension);
}

bool IsOpenCatalogue(const CQV2Doc& doc, const QString& path) {
    if (doc.GetPathName().isEmpty()) return false;
    const QFileInfo target(path);
    const QFileInfo catalogue(doc.GetPathName());
    // Canonical paths see through links, but they are empty for a file that does not exist, and
    // two empty ones would be equal. So both files must exist; otherwise the absolute paths
    // decide.
    if (target.exists() && catalogue.exists()) return target.canonicalFilePath() == catalogue.canonicalFilePath();
    return target.absoluteFilePath() == catalogue.absoluteFilePath();
}

}  // namespace

void RunExportCommand(CQV2Doc& doc) {
    // The discs are held here: whatever runs while the progress window pumps events,
    // none of them can go away under the writer.
    std::vector<CDiscList::DiscPtr> held;
    CDiscList::DiscPtr current;
    // Fetched before the dialog opens, so the disc whose label is shown there is the disc that
    // gets exported.
    if (!doc.m_pCurrentDisc.m_strNumber.empty()) current = doc.Discs().FindDiscShared(doc.m_pCurrentDisc.m_strNumber);

    CDialogExport dialog(doc.Discs().size(),
                         current ? QString::fromStdString(codec::ToScreen(current->Label())) : QString(),
                         doc.MainWindow());
    if (dialog.exec() != QDialog::Accepted) return;
    const Format format = dialog.Format();
    const bool oneDisc = dialog.CurrentDiscOnly() && current;

    const QString path = platform::GetExportPath(doc.MainWindow(), SuggestedPath(doc, format), format == Format::Html);
    if (path.isEmpty()) return;
    if (IsOpenCatalogue(doc, path)) {
        ShowMessage(kReplacesCatalogueMessage, MsgIcon::Error);
        return;
    }

    if (oneDisc) {
        held.push_back(current);
    } else {
        for (const auto& disc : doc.Discs()) held.push_back(disc);
    }
    std::vector<const CQVDisc*> discs;
    for (const auto& disc : held) discs.push_back(disc.get());
    const std::string title = oneDisc ? codec::ToScreen(current->Label()) : doc.GetTitle().toStdString();

    QProgressDialog progress("Exporting " + QFileInfo(path).fileName() + "...", "Cancel", 0,
                             static_cast<int>(discs.size()), doc.MainWindow());
    progress.setWindowTitle("Export");
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(400);
    // Reporting the last disc reaches the maximum, which would reset and hide the window while the
    // end of the output is still to be written.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    const Progress step = [&progress](std::size_t done, std::size_t) {
        // In a modal progress dialog setValue also processes events, which is how a click on
        // Cancel gets noticed before the next line asks for it.
        progress.setValue(static_cast<int>(done));
        return !progress.wasCanceled();
    };
    try {
        platform::WriteFileAtomically(path.toStdString(),
                                      [&](std::ostream& out) { Write(format, discs, title, out, step); });
    } catch (const ExportCancelled&) {
        // Nothing was written; the user knows why.
    } catch (const std::exception& error) {
        // Closed first, so the application-modal progress window does not stand in the way of the
        // message.
        progress.close();
        ShowMessage(std::string("The export failed. Nothing was written.\n") + error.what(), MsgIcon::Error);
    }
}

}  // namespace qv2::exporting
