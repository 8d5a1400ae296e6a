// The search engine over 2,000 discs x 500 files (1,000,000 file records), without a
// window: a file-name search with a few hundred hits, one with about 100,000, a disc
// name search and a by-category file search.
#include <benchmark/benchmark.h>

#include "SyntheticCatalogue.h"
#include "search/SearchEngine.h"

namespace {

using qv2::search::CSearchEngine;
using qv2::search::CSearchHit;
using qv2::search::CSearchRequest;

const CDiscList& Catalogue() {
    static const CDiscList catalogue = qv2::bench::MakeSyntheticCatalogue({});
    return catalogue;
}

// Plays the window's part for the engine: supplies the catalogue, stores the hits and counts how
// often the engine lets events run.
class CountingHost : public qv2::search::ISearchHost {
public:
    // The leading :: reaches the function above; without it the name would mean this method, which
    // would call itself.
    const CDiscList* Catalogue() const override { return &::Catalogue(); }
    void AddHit(CSearchHit hit) override { m_hits.push_back(std::move(hit)); }
    void ShowFoundCount(int) override {}
    void ProcessPendingEvents(const qv2::search::CSearchProgress&) override { ++m_events; }

    std::vector<CSearchHit> m_hits;
    int m_events = 0;
};

void Search(benchmark::State& state, CSearchRequest request) {
    // Builds the catalogue before the loop, so that its cost isn't in the first round's time.
    Catalogue();
    int hits = 0;
    int events = 0;
    for (auto _ : state) {
        // A new host for each round, so hits and event runs start from zero and the counters below
        // show a single search, the last one.
        CountingHost host;
        CSearchEngine engine(host);
        hits = engine.DoSearch(request);
        events = host.m_events;
        benchmark::DoNotOptimize(host.m_hits.data());
    }
    state.counters["hits"] = hits;
    state.counters["event_runs"] = events;
}

// The second argument becomes part of the benchmark's name, and the request after it is passed to
// Search.
BENCHMARK_CAPTURE(Search, files_ocean_dream, CSearchRequest{"ocean dream", "files", "all", {}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, files_song_100k, CSearchRequest{"song", "files", "all", {}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, names_blue, CSearchRequest{"blue", "names", "all", {}})->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Search, files_by_category, CSearchRequest{"*", "files", "byCat", {"Work"}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
