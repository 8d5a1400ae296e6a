// qv2-cli import: the catalogue converter without its window. It fills an empty
// catalogue, as the converter of the window program does, or adds to one with
// --append.
#include <filesystem>
#include <memory>
#include <ostream>

#include "CliCommands.h"
#include "convert/ListingFile.h"
#include "platform/sys/CatalogueFiles.h"

namespace qv2::cli {

namespace {

// Converts a listing file and adds its discs to a catalogue, which is created when missing. The
// lock is taken before the catalogue is read and held until after the save. The listing is read
// into a list of its own and joined to the catalogue once it has been read in full.
int Import(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    bool append = false;
    std::vector<std::string> positional;
    for (const auto& a : args) {
        if (a == "--append") {
            append = true;
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            throw UsageError{"unknown option " + a};
        } else {
            positional.push_back(a);
        }
    }
    ExpectArgs(positional, 2);
    const std::string& cataloguePath = positional[0];
    const std::string& listingPath = positional[1];

    const auto lock = LockCatalogue(cataloguePath, "import", err);
    std::unique_ptr<CDiscList> catalogue;
    if (std::filesystem::exists(cataloguePath)) {
        catalogue = LoadCatalogueFile(cataloguePath);
    } else {
        catalogue = std::make_unique<CDiscList>();
        catalogue->EnsureSettings();
    }
    // A catalogue without discs may be filled without --append, whether its file existed or not.
    if (!catalogue->empty() && !append) {
        err << "qv2-cli import: " << convert::kSaveFirstMessage
            << "\nThe catalogue holds discs; add to it with --append.\n";
        return 1;
    }

    // Kept apart from `catalogue` so that a listing that fails halfway returns with the catalogue
    // file unchanged.
    CDiscList converted;
    try {
        converted = convert::ReadListingFile(listingPath, catalogue.get());
    } catch (const convert::ListingError& error) {
        err << "qv2-cli import: " << Printable(listingPath) << ": " << Printable(error.what()) << '\n';
        return 1;
    }
    // Counted before the append, so the figures do not depend on what the append leaves in
    // `converted`.
    const convert::ConvertedSummary found = convert::Summarize(converted);
    convert::AppendConvertedDiscs(*catalogue, converted);
    // The success line follows the save, so it is not printed if saving throws.
    SaveCatalogueFile(*catalogue, cataloguePath);
    out << "Imported " << found.discs << (found.discs == 1 ? " disc, " : " discs, ") << found.files
        << (found.files == 1 ? " file, " : " files, ") << found.categories
        << (found.categories == 1 ? " category" : " categories") << '\n';
    return 0;
}

const CliRegistration kImport{{"import", "CATALOGUE FILE [--append]",
                               "read a CdCat catalogue (.hcf) or a CSV listing into an empty catalogue "
                               "(created when missing), or add to one with --append",
                               Import}};

}  // namespace
}  // namespace qv2::cli
