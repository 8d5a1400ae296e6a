// qv2-cli duplicates: the files found on two or more discs, group by group in the order
// of the duplicate window (most wasted space first), one line per copy.
#include <ostream>

#include "CliCommands.h"
#include "platform/sys/CatalogueFiles.h"
#include "search/Duplicates.h"

namespace qv2::cli {

namespace {

// Lists files that occur on several discs, one tab-separated line per copy. The arguments are
// parsed in one pass, the catalogue is loaded, and FindDuplicates returns the groups in the order
// they are printed. Nothing is saved, so no lock is taken.
int Duplicates(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    std::string path;
    std::uint64_t minSize = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--min-size") {
            if (i + 1 >= args.size()) throw UsageError{"--min-size needs a value"};
            const std::string& value = args[++i];
            // Checking for digits first keeps "-5", "1k" and an empty value from reaching the
            // conversion.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos)
                throw UsageError{"--min-size takes a number of bytes"};
            minSize = search::SizeInBytes(value);
        } else if (args[i].size() > 1 && args[i][0] == '-') {
            // A lone "-" is too short to count as an option and is taken as the path.
            throw UsageError{"unknown option " + args[i]};
        } else if (path.empty()) {
            path = args[i];
        } else {
            throw UsageError{"too many arguments"};
        }
    }
    if (path.empty()) throw UsageError{"missing arguments"};
    const auto catalogue = LoadCatalogueFile(path);
    std::size_t number = 0;
    for (const auto& group : search::FindDuplicates(*catalogue, minSize)) {
        // Groups are numbered from 1, and the number is repeated on each copy's line, so lines
        // with the same first column belong together.
        ++number;
        for (const auto& copy : group.copies) {
            // Refers to a record of the loaded catalogue, which therefore has to live until the
            // loop is done.
            const CQVFileData& record = *copy.Record();
            out << number << '\t' << Screen(record.m_strFileName.str()) << '\t' << group.size << '\t'
                << Screen(copy.disc->m_strNumber) << '\t' << Screen(record.m_strFolder.str()) << '\n';
        }
    }
    return 0;
}

const CliRegistration kDuplicates{{"duplicates", "CATALOGUE [--min-size BYTES]",
                                   "the files found on two or more discs (same name ignoring A-Z case, same "
                                   "size), most wasted space first: group, file name, size, disc number, folder",
                                   Duplicates}};

}  // namespace
}  // namespace qv2::cli
