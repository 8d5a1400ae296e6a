// qv2-cli gaps: the unassigned disc numbers, as the gap report lists them.
#include <ostream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "collection/Gaps.h"
#include "platform/sys/CatalogueFiles.h"

namespace qv2::cli {
namespace {

// Prints the unused disc numbers of a catalogue one per line, or a fixed sentence when there are
// none; both cases end with status 0.
int Gaps(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    ExpectArgs(args, 1);
    const auto catalogue = LoadCatalogueFile(args[0]);
    const gaps::CGapReport report = gaps::FindGaps(*catalogue);
    if (report.empty()) {
        out << gaps::kNoGaps << '\n';
        return 0;
    }
    for (const auto& gap : report.gaps) out << gap << '\n';
    // The report holds a limited number of gaps and counts the rest, so this line tells the reader
    // that the list above is cut short.
    if (report.NotListed() > 0) out << gaps::NotListedText(report.NotListed()) << '\n';
    return 0;
}

const CliRegistration kGaps{{"gaps", "CATALOGUE",
                             "the unused disc numbers up to the last disc's, one per line (at most 100000, then "
                             "how many more)",
                             Gaps}};

}  // namespace
}  // namespace qv2::cli
