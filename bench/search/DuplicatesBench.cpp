// The duplicate list of a catalogue of 2,000 discs x 500 files (1,000,000 records), and
// the single copies of one of its discs; the same size with every disc backed up once.
// Goal: the duplicate list in at most 0.5 s.
#include <benchmark/benchmark.h>

#include "SyntheticCatalogue.h"
#include "search/Duplicates.h"

namespace {

const CDiscList& Catalogue() {
    static const CDiscList catalogue = qv2::bench::MakeSyntheticCatalogue({});
    return catalogue;
}

// 1,000 discs x 500 files, each disc backed up once more: 500,000 groups of two.
const CDiscList& BackedUpCatalogue() {
    static const CDiscList catalogue = [] {
        CDiscList list = qv2::bench::MakeSyntheticCatalogue({.discs = 1000});
        const std::size_t originals = list.size();
        for (std::size_t i = 0; i < originals; ++i) {
            auto copy = std::make_shared<CQVDisc>();
            copy->m_strNumber = std::to_string(originals + i + 1);
            copy->m_strName = "Backup";
            copy->m_files = CFileList(CFileList::Records(list[i].m_files.begin(), list[i].m_files.end()));
            list.Append(copy);
        }
        return list;
    }();
    return catalogue;
}

void FindDuplicates(benchmark::State& state, const CDiscList& catalogue) {
    std::size_t groups = 0;
    for (auto _ : state) {
        auto found = qv2::search::FindDuplicates(catalogue);
        groups = found.size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["records"] = static_cast<double>(catalogue.FileRecordCount());
    state.counters["groups"] = static_cast<double>(groups);
}
void BM_FindDuplicatesNoneRepeat(benchmark::State& state) { FindDuplicates(state, Catalogue()); }
void BM_FindDuplicatesHalfRepeat(benchmark::State& state) { FindDuplicates(state, BackedUpCatalogue()); }
BENCHMARK(BM_FindDuplicatesNoneRepeat)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_FindDuplicatesHalfRepeat)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_FindSingleCopies(benchmark::State& state) {
    for (auto _ : state) {
        auto found = qv2::search::FindSingleCopies(Catalogue(), Catalogue().At(Catalogue().size() / 2));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_FindSingleCopies)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
