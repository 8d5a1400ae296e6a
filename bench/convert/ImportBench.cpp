// Import speed of a CdCat catalogue of 1,000,000 files (2,000 media x 10 folders x 50
// files, about 100 MB of XML), compressed as CdCat writes it and plain; written once
// to the temporary folder.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "convert/DiscBuilder.h"
#include "convert/ListingFile.h"

namespace {

// The product, 2,000 x 10 x 50 = 1,000,000, is also what Import checks its result against. The
// fixture names don't contain these counts and existing files are reused, so after a change here
// the old files must be deleted from the temporary folder.
constexpr int kMedia = 2000;
constexpr int kFolders = 10;
constexpr int kFilesPerFolder = 50;

std::string Media(int m) {
    std::string xml = " <media name=\"Disc " + std::to_string(m) + "\" number=\"" + std::to_string(m) +
                      "\" owner=\"me\" type=\"CD\" time=\"2003-03-05 12:00:00\">\n  <category>Music</category>\n";
    for (int d = 0; d < kFolders; ++d) {
        xml += "  <directory name=\"Folder " + std::to_string(d) + "\" time=\"2003-03-05 12:00:00\">\n";
        for (int f = 0; f < kFilesPerFolder; ++f)
            xml += "   <file name=\"Track " + std::to_string(d) + "-" + std::to_string(f) +
                   " - a song title.mp3\" size=\"4.21 Mb\" time=\"2003-03-05 12:00:00\"/>\n";
        xml += "  </directory>\n";
    }
    return xml + " </media>\n";
}

// Hands the XML to write in pieces, one medium at a time, so the whole text is never held in one
// string. Both fixtures go through here and therefore hold the same XML.
template <typename Write>
void WriteCatalogue(Write write) {
    write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE HyperCDCatalogFile>\n"
          "<catalog name=\"Bench\" owner=\"me\" time=\"2024-01-02 10:00:00\" sortedBy=\"0\">\n"
          " <datafile version=\"2.2\"/>\n");
    for (int m = 1; m <= kMedia; ++m) write(Media(m));
    write("</catalog>\n");
}

const std::string& CataloguePath(bool compressed) {
    // Returns an existing fixture as it is. A new one is written under a ".part" name and renamed
    // only after it is closed, so a run that is stopped halfway leaves nothing under the final
    // name that a later run would take for complete.
    static const auto make = [](bool gzip) {
        const auto dir = std::filesystem::temp_directory_path();
        const std::string path = (dir / (gzip ? "qv2-bench-cdcat-1m.hcf" : "qv2-bench-cdcat-1m.xml")).string();
        if (std::filesystem::exists(path)) return path;
        const std::string partial = path + ".part";
        if (gzip) {
            gzFile out = gzopen(partial.c_str(), "wb6");
            if (!out) throw std::runtime_error("gzopen");
            WriteCatalogue([&](const std::string& s) { gzwrite(out, s.data(), static_cast<unsigned>(s.size())); });
            gzclose(out);
        } else {
            std::FILE* out = std::fopen(partial.c_str(), "wb");
            if (!out) throw std::runtime_error("fopen");
            WriteCatalogue([&](const std::string& s) { std::fwrite(s.data(), 1, s.size(), out); });
            std::fclose(out);
        }
        std::filesystem::rename(partial, path);
        return path;
    };
    // The first call makes both files, whichever was asked for; later calls only return the paths.
    static const std::string gzipPath = make(true);
    static const std::string plainPath = make(false);
    return compressed ? gzipPath : plainPath;
}

void Import(benchmark::State& state, bool compressed) {
    // Fetched before the loop, so writing the fixtures isn't timed.
    const std::string& path = CataloguePath(compressed);
    std::size_t files = 0;
    for (auto _ : state) {
        // A fresh catalogue for each round, so the file count doesn't add up over rounds. Its
        // destruction is inside the timed loop too.
        CDiscList catalogue;
        qv2::convert::AppendConvertedDiscs(catalogue, qv2::convert::ReadListingFile(path));
        files = qv2::convert::Summarize(catalogue).files;
        benchmark::DoNotOptimize(catalogue);
    }
    // A fast import that drops records must not pass as a good result.
    if (files != static_cast<std::size_t>(kMedia) * kFolders * kFilesPerFolder) state.SkipWithError("files lost");
    state.counters["files"] = static_cast<double>(files);
    // Counts the bytes on disk, so the compressed run's rate refers to gzip data and can't be
    // compared with the plain one; the times can.
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_ImportCompressedCdCat(benchmark::State& state) { Import(state, true); }
void BM_ImportPlainCdCat(benchmark::State& state) { Import(state, false); }
BENCHMARK(BM_ImportCompressedCdCat)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();
BENCHMARK(BM_ImportPlainCdCat)->Unit(benchmark::kMillisecond)->MinTime(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
