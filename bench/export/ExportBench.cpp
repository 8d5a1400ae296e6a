// Export of a catalogue of 2,000 discs x 500 files (1,000,000 file records): CSV and
// HTML into a stream that only counts, and CSV written atomically to a file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <ostream>
#include <streambuf>

#include "SyntheticCatalogue.h"
#include "export/CatalogueExport.h"
#include "platform/sys/AtomicFile.h"

namespace {

// Counts what a stream writes and keeps none of it, so the export is measured without a disk. It
// sets up no buffer of its own, so single characters arrive in overflow and blocks in xsputn.
class CountingBuffer : public std::streambuf {
public:
    std::int64_t count = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        count += n;
        return n;
    }
    int_type overflow(int_type ch) override {
        ++count;
        // Any result but eof means success; returning eof would put the stream into a failed
        // state.
        return traits_type::not_eof(ch);
    }
};

const CDiscList& Catalogue() {
    static const CDiscList catalogue = qv2::bench::MakeSyntheticCatalogue({});
    return catalogue;
}

void Export(benchmark::State& state, qv2::exporting::Format format) {
    // The first call to Catalogue builds the million records, here and ahead of the loop, so that
    // isn't timed.
    const auto discs = qv2::exporting::AllDiscs(Catalogue());
    std::int64_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer buffer;
        std::ostream out(&buffer);
        qv2::exporting::Write(format, discs, "bench", out);
        bytes += buffer.count;
    }
    // The sum over all rounds already, so it isn't multiplied by the iterations as in
    // BM_ExportCsvToFile.
    state.SetBytesProcessed(bytes);
    state.counters["records"] = static_cast<double>(Catalogue().FileRecordCount());
}

void BM_ExportCsv(benchmark::State& state) { Export(state, qv2::exporting::Format::Csv); }
void BM_ExportHtml(benchmark::State& state) { Export(state, qv2::exporting::Format::Html); }
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

void BM_ExportCsvToFile(benchmark::State& state) {
    const auto discs = qv2::exporting::AllDiscs(Catalogue());
    const std::string path = (std::filesystem::temp_directory_path() / "qv2-bench-export.csv").string();
    for (auto _ : state) {
        qv2::platform::WriteFileAtomically(path, [&](std::ostream& out) { qv2::exporting::WriteCsv(discs, out); });
    }
    // Each round replaces the same file, so its size stands for one round; it must be read before
    // the file is removed.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportCsvToFile)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
