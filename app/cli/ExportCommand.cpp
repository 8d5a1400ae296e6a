// qv2-cli export: the catalogue, or one disc, as CSV or as one HTML page, to standard
// output or written atomically to a file.
#include <filesystem>
#include <ostream>

#include "CliCommands.h"
#include "platform/sys/CatalogueFiles.h"
#include "core/Codec.h"
#include "export/CatalogueExport.h"
#include "platform/sys/AtomicFile.h"

namespace qv2::cli {

namespace {

// Writes a catalogue, or one disc of it, as CSV or HTML to standard output or to a file. Export
// parses the arguments, collects pointers to the chosen discs and hands them with a title to one
// writer, whichever the target. SameFile guards the file branch, so that the export can't replace
// the catalogue it was read from.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

int Export(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string cataloguePath;
    std::string discNumber;
    std::string outputPath;
    bool haveDisc = false;
    bool haveOutput = false;
    // Counted rather than flagged, so that no format, both formats and "--csv --csv" (a count of
    // 2) are all refused by one test.
    int formats = 0;
    exporting::Format format = exporting::Format::Csv;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--csv" || a == "--html") {
            format = a == "--csv" ? exporting::Format::Csv : exporting::Format::Html;
            ++formats;
        } else if (a == "--disc" || a == "-o") {
            // The next argument is taken as it stands, even if it begins with a dash.
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            (a == "--disc" ? discNumber : outputPath) = args[++i];
            (a == "--disc" ? haveDisc : haveOutput) = true;
        } else if (a.size() > 1 && a[0] == '-') {
            throw UsageError{"unknown option " + a};
        } else if (cataloguePath.empty()) {
            cataloguePath = a;
        } else {
            throw UsageError{"too many arguments"};
        }
    }
    if (cataloguePath.empty()) throw UsageError{"missing arguments"};
    if (formats != 1) throw UsageError{"give one of --csv and --html"};
    if (haveOutput && outputPath.empty()) throw UsageError{"-o needs a file name"};

    const auto catalogue = LoadCatalogueFile(cataloguePath);
    // These point into `catalogue`, which must outlive the writing below.
    std::vector<const CQVDisc*> discs;
    std::string title = std::filesystem::path(cataloguePath).filename().string();
    // Tests the flag, not the text, so an empty number after --disc is looked up rather than
    // exporting the whole catalogue.
    if (haveDisc) {
        const CQVDisc* disc = catalogue->FindDisc(codec::ToCatalogue(discNumber));
        if (!disc) {
            err << "qv2-cli export: the catalogue holds no disc number " << Printable(discNumber) << '\n';
            return 1;
        }
        discs.push_back(disc);
        title = codec::ToScreen(disc->Label());
    } else {
        discs = exporting::AllDiscs(*catalogue);
    }

    if (!haveOutput) {
        exporting::Write(format, discs, title, out);
        // Flushing first brings out a failure of the buffered output, such as a full disk, so that
        // the status below reports it.
        out.flush();
        return out ? 0 : 1;
    }
    // Compares the files themselves, not their spelling, so "./a" or a link to the catalogue is
    // caught too. An output file that does not exist yet counts as different.
    if (SameFile(outputPath, cataloguePath)) {
        err << "qv2-cli export: " << Printable(outputPath) << " is the catalogue itself; choose another file\n";
        return 1;
    }
    platform::WriteFileAtomically(outputPath, [&](std::ostream& file) { exporting::Write(format, discs, title, file); });
    return 0;
}

const CliRegistration kExport{{"export", "CATALOGUE (--csv|--html) [--disc NUMBER] [-o FILE]",
                               "the catalogue, or one disc, as CSV (one row per file) or as one HTML page; "
                               "to standard output, or written atomically to FILE",
                               Export}};

}  // namespace
}  // namespace qv2::cli
