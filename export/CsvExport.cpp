/*
 * Turns disc records into CSV rows, converting catalogue text to screen text before it is quoted.
 * The columns a disc repeats on every row are built once, and each file row is put together in one
 * reused buffer and written at once, so a large disc is never held here as a whole. Write is the
 * common entry that picks this writer or the HTML one.
 */
#include <ostream>

#include "core/Codec.h"
#include "export/CatalogueExport.h"
#include "export/ExportText.h"

namespace qv2::exporting {

const char* const kCsvHeader =
    "Disc number,Disc name,Folder,File name,Size (bytes),Categories,Location,Lent on,Saved on\r\n";

namespace {

void AppendField(std::string& out, std::string_view catalogueText) {
    AppendCsvField(out, codec::ToScreen(catalogueText));
}

}  // namespace

std::vector<const CQVDisc*> AllDiscs(const CDiscList& catalogue) {
    // The pointers are borrowed: the catalogue, or another owner of the discs, must keep them
    // alive while the list is in use.
    std::vector<const CQVDisc*> discs;
    discs.reserve(catalogue.size());
    for (const auto& disc : catalogue) discs.push_back(disc.get());
    return discs;
}

void WriteCsv(const std::vector<const CQVDisc*>& discs, std::ostream& out, const Progress& progress) {
    out << kCsvHeader;
    std::string row;
    std::size_t done = 0;
    for (const CQVDisc* disc : discs) {
        // The disc's own columns are the same on every row of the disc.
        std::string head;
        AppendField(head, disc->m_strNumber);
        head += ',';
        AppendField(head, disc->m_strName);
        head += ',';
        std::string tail;
        tail += ',';
        AppendField(tail, disc->m_strLocation);
        tail += ',';
        AppendField(tail, disc->m_strLendDate);
        tail += ',';
        AppendField(tail, disc->m_strSavedAt);
        tail += "\r\n";

        // Records of one folder share its text: convert it once per run of them.
        qv2::Text lastFolder;
        std::string folderField;
        bool haveFolder = false;
        for (const CQVFileData& file : disc->m_files) {
            // Only the record before is compared, so the folders A, A, B, A are converted three
            // times. The flag makes the first record convert whatever its folder is.
            if (!haveFolder || !(file.m_strFolder == lastFolder)) {
                lastFolder = file.m_strFolder;
                folderField.clear();
                AppendField(folderField, file.m_strFolder);
                haveFolder = true;
            }
            row = head;
            row += folderField;
            row += ',';
            AppendField(row, file.m_strFileName);
            row += ',';
            AppendField(row, file.m_strSize);
            row += ',';
            AppendCsvField(row, JoinedCategories(file.m_categories));
            row += tail;
            out.write(row.data(), static_cast<std::streamsize>(row.size()));
        }
        ++done;
        // A disc without files adds no row but still counts as done. On a cancel the rows written
        // so far stay in the stream, so dropping them is up to the caller.
        if (progress && !progress(done, discs.size())) throw ExportCancelled{};
    }
}

void Write(Format format, const std::vector<const CQVDisc*>& discs, std::string_view title, std::ostream& out,
           const Progress& progress) {
    if (format == Format::Csv) {
        WriteCsv(discs, out, progress);
    } else {
        WriteHtml(discs, title, out, progress);
    }
}

}  // namespace qv2::exporting
