// qv2-cli add: scans a mounted disc or a folder into a catalogue, with the same walk and
// disc assembly as the scan window.
#include <filesystem>
#include <memory>
#include <ostream>

#include "CliCommands.h"
#include "platform/sys/CatalogueFiles.h"
#include "core/Codec.h"
#include "core/Format.h"
#include "core/TextRules.h"
#include "platform/sys/Drives.h"
#include "platform/sys/HostFolderSource.h"
#include "scan/CatalogueName.h"
#include "scan/DiscWalk.h"

namespace qv2::cli {

namespace {

// Scans a drive or a folder and appends what it finds to a catalogue as one new disc.
// ParseAddOptions turns the arguments into an AddOptions. Add then settles which source to read
// and which drive root to record, and does so before it takes the catalogue lock, so a wrong root
// fails without waiting for another writer. Under the lock it loads or creates the catalogue,
// proposes a number, walks the source, assembles the disc, appends it and saves. The number comes
// from the catalogue just read, so the lock has to span load and save.
struct AddOptions {
    std::string catalogue;
    std::string root;
    std::string name = "Untitled";
    std::string driveLetter;  // upper case, or empty
    bool wait = true;         // for another writer of the catalogue
};

// Options may stand before, between or after the two positionals. An option that takes a value
// consumes the next argument whatever it looks like, and a repeated option overwrites the earlier
// value.
AddOptions ParseAddOptions(const std::vector<std::string>& args) {
    AddOptions options;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--name" || a == "--drive") {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            const std::string& value = args[++i];
            if (a == "--name") {
                options.name = value;
            } else {
                std::string letter = value;
                // Whatever follows the colon is dropped, so "e:\" becomes "e" and is stored as
                // "E". "ee" has no colon, keeps its two characters and is refused below.
                if (letter.size() >= 2 && letter[1] == ':') letter.resize(1);
                if (letter.size() != 1 || AsciiUpper(letter[0]) < 'A' || AsciiUpper(letter[0]) > 'Z') {
                    throw UsageError{"--drive takes a drive letter A to Z"};
                }
                options.driveLetter = std::string(1, AsciiUpper(letter[0]));
            }
        } else if (a == "--no-wait") {
            options.wait = false;
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            throw UsageError{"unknown option " + a};
        } else {
            positional.push_back(a);
        }
    }
    ExpectArgs(positional, 2);
    options.catalogue = positional[0];
    options.root = positional[1];
    return options;
}

// "E:", "e:\" and "E" name a drive of the table rather than a folder.
bool IsDriveRoot(const std::string& root) {
    // An empty root gives a character outside A to Z, so the next line returns before the code
    // below looks at a second character.
    const char c = AsciiUpper(root.empty() ? '\0' : root[0]);
    if (c < 'A' || c > 'Z') return false;
    // The size tests come first, so no index runs past the end. "E:\music" and "E:/" are folders
    // by this rule, while a folder called "e" has to be given as "./e".
    return root.size() == 1 || (root[1] == ':' && (root.size() == 2 || (root.size() == 3 && root[2] == '\\')));
}

// Resolves links and relative parts so that two spellings of one folder compare equal. The
// error_code overload does not throw for a missing path; the empty result stands for failure.
std::string Canonical(const std::string& path) {
    std::error_code ec;
    const auto p = std::filesystem::canonical(path, ec);
    return ec ? std::string() : p.string();
}

int Add(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const AddOptions options = ParseAddOptions(args);
    const drives::CDriveTable table = drives::CDriveTable::Current();

    std::string driveRoot;
    std::unique_ptr<scan::IFolderSource> source;
    if (IsDriveRoot(options.root)) {
        driveRoot = std::string(1, AsciiUpper(options.root[0])) + ":\\";
        if (!table.Find(driveRoot)) {
            err << "qv2-cli add: there is no drive " << driveRoot << '\n';
            return 1;
        }
        source = table.OpenFolderSource(driveRoot);
        // The listing itself is not used. Reading the root once shows whether there is a medium,
        // before the catalogue is locked or created.
        std::vector<scan::FolderEntry> probe;
        if (!source->List({}, probe)) {
            err << "qv2-cli add: drive " << driveRoot << " holds no readable disc\n";
            return 1;
        }
        // Here --drive changes just the recorded root, as the source is already open. ROOT E: with
        // --drive G reads from E: and records G:\.
        if (!options.driveLetter.empty()) driveRoot = options.driveLetter + ":\\";
    } else {
        const std::string folder = Canonical(options.root);
        if (folder.empty() || !std::filesystem::is_directory(folder)) {
            err << "qv2-cli add: " << Printable(options.root) << " is no folder\n";
            return 1;
        }
        std::string letter = options.driveLetter;
        for (const auto& drive : table.Drives()) {
            // A letter given with --drive wins, otherwise the first matching drive does. A mount
            // point that can't be resolved gives an empty string, which never equals `folder`,
            // known to be non-empty here.
            if (letter.empty() && !drive.mountPoint.empty() && Canonical(drive.mountPoint) == folder) {
                letter = std::string(1, drive.letter);
            }
        }
        if (letter.empty()) {
            err << "qv2-cli add: " << Printable(options.root) << " is the medium of no drive; give its letter with --drive\n";
            return 1;
        }
        driveRoot = letter + ":\\";
        source = std::make_unique<drives::CHostFolderSource>(folder);
    }

    // Held by this local until Add returns, so it outlasts the save below.
    const auto lock = LockCatalogue(options.catalogue, "add", err, options.wait);
    std::unique_ptr<CDiscList> catalogue;
    if (std::filesystem::exists(options.catalogue)) {
        catalogue = LoadCatalogueFile(options.catalogue);
    } else {
        catalogue = std::make_unique<CDiscList>();
        catalogue->EnsureSettings();
    }

    const std::string number = catalogue->ProposedNumber();
    const std::string name = scan::CatalogueName(codec::ToCatalogue(options.name));
    scan::CDiscWalk walk;
    // The walk keeps its results in `walk`: files and tree go into the disc, while the audio flag
    // and the unreadable folders are asked for after the save.
    walk.Run(*source, driveRoot, number + " " + name);
    auto disc = scan::AssembleDisc(walk.TakeFiles(), number, name, TodayText(), walk.Tree());
    catalogue->Append(disc);
    // Saving comes before the report, so "Added disc" is not printed if the save throws.
    SaveCatalogueFile(*catalogue, options.catalogue);

    out << "Added disc " << Screen(number) << ": " << disc->FileCount() << " files, " << disc->FullSizeText();
    if (walk.HasAudio()) out << ", audio tracks";
    out << '\n';
    // The disc is kept as far as it could be read; what is missing is said.
    for (const auto& line : scan::UnreadableFoldersReport(walk.UnreadableFolders())) {
        err << "qv2-cli add: " << Screen(line) << '\n';
    }
    // Has to stay the last use of `catalogue`, which is null after the move.
    KeepUntilExit(std::move(catalogue));
    return 0;
}

const CliRegistration kAdd{{"add", "CATALOGUE ROOT [--name NAME] [--drive LETTER] [--no-wait]",
                            "scan a drive (E:) or a folder into the catalogue as a new disc (created when missing)",
                            Add}};

}  // namespace
}  // namespace qv2::cli
