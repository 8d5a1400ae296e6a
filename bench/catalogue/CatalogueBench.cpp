// Load and save speed of the catalogue file, on a synthetic catalogue of
// 2,000 discs x 500 files (about 55 MB), written once to the temporary folder, and
// of a catalogue whose settings hold one map of very many keys (a crafted file).
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "SyntheticCatalogue.h"
#include "platform/sys/CatalogueFiles.h"
#include "tests/support/ArchiveBytes.h"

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

// No discs, no categories, one settings map of `keys` distinct keys (about 8 bytes
// each): the shape that made the reader look every key up one by one.
std::string ManyKeysPath(std::int64_t keys) {
    const auto path =
        (std::filesystem::temp_directory_path() / ("qv2-bench-keys-" + std::to_string(keys) + ".qvd")).string();
    if (!std::filesystem::exists(path)) {
        qv2::test::ArchiveBytes b;
        b.U16(0).U16(0).U16(1).Str("Big").NewClass("CMapStringToString").U16(0xFFFF).U32(static_cast<std::uint32_t>(keys));
        for (std::int64_t k = 0; k < keys; ++k) b.Str("k" + std::to_string(k)).Str("v");
        std::ofstream(path, std::ios::binary) << b.bytes();
    }
    return path;
}

void BM_LoadManySettingsKeys(benchmark::State& state) {
    const std::string path = ManyKeysPath(state.range(0));
    for (auto _ : state) {
        auto list = qv2::LoadCatalogueFile(path);
        benchmark::DoNotOptimize(list);
    }
    state.SetBytesProcessed(state.iterations() * FileSize(path));
}
BENCHMARK(BM_LoadManySettingsKeys)->Arg(25'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
