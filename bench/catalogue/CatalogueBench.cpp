// Load and save speed of the catalogue file, on a synthetic catalogue of
// 2,000 discs x 500 files (about 55 MB), written once to the temporary folder.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <filesystem>

#include "SyntheticCatalogue.h"
#include "core/CatalogueFile.h"

namespace {

const std::string& CataloguePath() {
    static const std::string path = [] {
        const auto p = (std::filesystem::temp_directory_path() / "qv2-bench-2000x500.qvd").string();
        if (!std::filesystem::exists(p)) qv2::SaveCatalogueFile(qv2::bench::MakeSyntheticCatalogue({}), p);
        return p;
    }();
    return path;
}

std::int64_t FileSize(const std::string& path) { return static_cast<std::int64_t>(std::filesystem::file_size(path)); }

void BM_LoadCatalogue(benchmark::State& state) {
    const std::string& path = CataloguePath();
    for (auto _ : state) {
        auto list = qv2::LoadCatalogueFile(path);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}
BENCHMARK(BM_LoadCatalogue)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_SaveCatalogue(benchmark::State& state) {
    const std::string& path = CataloguePath();
    const auto list = qv2::LoadCatalogueFile(path);
    const std::string out = path + ".saved";
    for (auto _ : state) qv2::SaveCatalogueFile(*list, out);
    state.SetBytesProcessed(state.iterations() * FileSize(path));
    std::filesystem::remove(out);
}
BENCHMARK(BM_SaveCatalogue)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_SerializeInMemory(benchmark::State& state) {
    const auto list = qv2::LoadCatalogueFile(CataloguePath());
    std::int64_t bytes = 0;
    for (auto _ : state) {
        const std::string data = qv2::SerializeCatalogue(*list);
        bytes += static_cast<std::int64_t>(data.size());
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_SerializeInMemory)->Unit(benchmark::kMillisecond)->MinTime(2);

}  // namespace

BENCHMARK_MAIN();
