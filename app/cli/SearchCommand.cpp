// qv2-cli search: the search of the result windows, printed in their order.
#include <ostream>

#include "CliCommands.h"
#include "platform/sys/CatalogueFiles.h"
#include "core/Codec.h"
#include "search/SearchEngine.h"

namespace qv2::cli {
namespace {

// Collects the hits; nothing else to show and no events to run.
class CCollectingHost : public search::ISearchHost {
public:
    // Keeps a reference, not a copy, so the catalogue must outlive the host and the hits it
    // collects.
    explicit CCollectingHost(const CDiscList& catalogue) : m_catalogue(catalogue) {}
    const CDiscList* Catalogue() const override { return &m_catalogue; }
    // Hits are stored in the order the engine finds them; the reversal for display is left to
    // whoever prints them.
    void AddHit(search::CSearchHit hit) override { m_hits.push_back(std::move(hit)); }
    // The running count is not needed, as Search takes the total from the return value of
    // DoSearch.
    void ShowFoundCount(int) override {}
    void ProcessPendingEvents(const search::CSearchProgress&) override {}

    // In the window's order: the last hit at the top.
    const std::vector<search::CSearchHit>& Hits() const { return m_hits; }

private:
    const CDiscList& m_catalogue;
    std::vector<search::CSearchHit> m_hits;
};

// Builds the request and returns the catalogue's path through `file`. Options may stand anywhere,
// and --category may be repeated, adding one category each time.
search::CSearchRequest ParseRequest(const std::vector<std::string>& args, std::string& file) {
    search::CSearchRequest request;
    std::vector<std::string> positional;
    bool kindGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--names" || a == "--files") {
            // Repeating the same option is refused as well, since the flag records that a kind was
            // given and not which one.
            if (kindGiven) throw UsageError{"give one of --names and --files"};
            kindGiven = true;
            request.m_strKind = a == "--names" ? search::kKindNames : search::kKindFiles;
        } else if (a == "--category") {
            if (i + 1 >= args.size()) throw UsageError{"--category needs a name"};
            request.m_categories.push_back(codec::ToCatalogue(args[++i]));
        } else if (a.size() > 2 && a.compare(0, 2, "--") == 0) {
            throw UsageError{"unknown option " + a};
        } else {
            positional.push_back(a);
        }
    }
    if (!kindGiven) throw UsageError{"give one of --names and --files"};
    if (positional.size() != 2) throw UsageError{"give the catalogue and the pattern"};
    file = positional[0];
    request.m_strPattern = codec::ToCatalogue(positional[1]);
    // Tested after the conversion, on the text the engine will get.
    if (request.m_strPattern.empty()) throw UsageError{"the pattern is empty"};
    // The scope follows from the options: one --category is enough to switch from the whole
    // catalogue to a search by category.
    request.m_strScope = request.m_categories.empty() ? search::kScopeAll : search::kScopeByCategory;
    return request;
}

int Search(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    std::string file;
    const search::CSearchRequest request = ParseRequest(args, file);
    const auto catalogue = LoadCatalogueFile(file);
    // The host must exist before the engine and outlive it, as must the catalogue below both. Hits
    // point at discs and records in that catalogue.
    CCollectingHost host(*catalogue);
    search::CSearchEngine engine(host);
    // With the longest possible interval the engine has no cause to stop for window events, which
    // a command line run does not have.
    engine.SetEventInterval(search::CSearchEngine::Clock::duration::max());
    const int found = engine.DoSearch(request);

    const auto& hits = host.Hits();
    // Walks backwards because the result window puts each new hit on top, so the last one found is
    // printed first.
    for (auto it = hits.rbegin(); it != hits.rend(); ++it) {
        const CQVDisc& disc = *it->disc;
        // A hit without a record is a disc found by name and gets three columns; a file hit gets
        // six.
        if (const CQVFileData* record = it->Record()) {
            // A view into the record's own text, valid as long as the catalogue is loaded.
            const std::string_view name = record->m_strFileName.view();
            out << Screen(search::ResultFileName(name)) << '\t' << Screen(disc.m_strNumber) << '\t'
                << search::ResultSize(record->m_strSize.view()) << '\t' << Screen(search::ResultType(name)) << '\t'
                << Screen(record->m_strFolder.str()) << '\t' << Screen(std::string(name)) << '\n';
        } else {
            out << Screen(disc.m_strName) << '\t' << Screen(disc.m_strNumber) << '\t' << Screen(disc.m_strLocation)
                << '\n';
        }
    }
    out << found << " found\n";
    // Finding nothing gives status 1, so scripts can test the result without reading the output.
    return found > 0 ? 0 : 1;
}

const CliRegistration kSearch{{"search", "FILE (--names|--files) PATTERN [--category NAME]...",
                               "disc or file names holding PATTERN (ignoring A-Z case), as the result window lists "
                               "them; with categories only what carries them all, where * lists everything",
                               Search}};

}  // namespace
}  // namespace qv2::cli
