// Reading any input, valid or not, takes at most four times its size plus 16 MiB of
// memory. Each shape is read in a child process whose address space is limited to
// that: the read either succeeds or fails with a format error, never runs out.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>

#include "core/CatalogueFile.h"
#include "platform/sys/CatalogueFiles.h"
#include "tests/support/ArchiveBytes.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. The latter is tested
// in a nested #if because a compiler without it could not parse the call.
#define QV2_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV2_UNDER_ASAN 1
#endif
#endif

namespace {

namespace fs = std::filesystem;
using qv2::test::ArchiveBytes;

constexpr std::size_t kInputBytes = 8u << 20;
// The fixed part of the limit: an 8 MiB input may take 4 x 8 + 16 = 48 MiB.
constexpr std::uint64_t kAllowance = 16u << 20;

// Exit statuses of the child. The parent adds -1 for a read that never started and 128 plus the
// signal for a child that was killed.
enum Outcome { kLoaded = 0, kFormatError = 10, kOutOfMemory = 11, kOtherError = 12 };

// Reads a line such as "VmSize:   12345 kB": stol skips the blanks and stops before the unit. A
// missing key gives 0.
long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return 0;
}

struct Result {
    int outcome = -1;
    double peakMiB = 0;  // address space the read took beyond the process before it
};

// Reads the file in a child limited to 4 x its size + 16 MiB more than it has.
Result ReadLimited(const std::string& path) {
    const std::uint64_t size = fs::file_size(path);
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    // The limit holds for a whole process, so it is set in a child and the test program keeps its
    // own address space unlimited.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        // RLIMIT_AS counts everything mapped, including what the child inherited, so that amount
        // is measured first and added to the limit.
        const std::uint64_t before = static_cast<std::uint64_t>(StatusKiB("VmSize:")) * 1024;
        const rlimit limit{before + 4 * size + kAllowance, before + 4 * size + kAllowance};
        ::setrlimit(RLIMIT_AS, &limit);
        int outcome = kLoaded;
        try {
            qv2::LoadCatalogueFile(path);
        } catch (const qv2::CatalogueFormatError&) {
            outcome = kFormatError;
        } catch (const std::bad_alloc&) {
            outcome = kOutOfMemory;
        } catch (...) {
            outcome = kOtherError;
        }
        const double peak = static_cast<double>(StatusKiB("VmPeak:") * 1024 - static_cast<long>(before)) / 1048576.0;
        // The exit status has room for the outcome only, so the peak travels through the pipe.
        [[maybe_unused]] const auto written = ::write(pipeFds[1], &peak, sizeof peak);
        ::_exit(outcome);
    }
    ::close(pipeFds[1]);
    Result result;
    // The parent has closed its writing end, so a child that dies before writing makes this read
    // return 0 instead of waiting for ever; the peak is then shown as -1.
    if (::read(pipeFds[0], &result.peakMiB, sizeof result.peakMiB) != sizeof result.peakMiB) result.peakMiB = -1;
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by signal 11 gives 139, which matches no accepted outcome.
    result.outcome = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

// Appends records built by `one` until the input is kInputBytes long.
ArchiveBytes& Fill(ArchiveBytes& b, const std::function<void(ArchiveBytes&, std::size_t)>& one) {
    // Each call must add at least one byte, or the loop would not end. The last record may run a
    // little past kInputBytes.
    for (std::size_t i = 0; b.bytes().size() < kInputBytes; ++i) one(b, i);
    return b;
}

// A 16-bit count of 0xFFFF says that the real count follows in 32 bits, here 4294967295, far more
// than the input can hold.
ArchiveBytes HugeCount(ArchiveBytes b) { return std::move(b.U16(0xFFFF).U32(0xFFFFFFFFu)); }

struct Shape {
    const char* name;
    // A function instead of the bytes, so that only one large input is in memory at a time.
    std::function<ArchiveBytes()> bytes;
    bool valid;  // an ordinary catalogue, which must load
};

std::vector<Shape> Shapes() {
    // An empty string is a single zero length byte, the worst ratio of memory to file: a 32-byte
    // string object for each would take 32 times the input, against the four times allowed.
    const auto emptyString = [](ArchiveBytes& b, std::size_t) { b.U8(0); };
    const auto discWithoutFiles = [] {
        ArchiveBytes b;
        b.U16(1).NewClass("CQVDisc").U16(0);
        // These are the disc's own texts; the count of its categories comes right after them,
        // where the caller appends a huge one.
        for (int i = 0; i < 9; ++i) b.Str("");
        return b;
    };
    return {
        {"empty categories of a disc", [&] { auto b = HugeCount(discWithoutFiles()); return Fill(b, emptyString); }, false},
        {"empty categories of the catalogue",
         [&] { auto b = HugeCount(ArchiveBytes().U16(0)); return Fill(b, emptyString); }, false},
        {"empty file records",
         [] {
             ArchiveBytes b = HugeCount(ArchiveBytes().U16(1).NewClass("CQVDisc"));
             b.NewClass("CQVFileData").U32(0).U16(0);
             // Classes and objects share one numbering: CQVDisc is 1, the disc 2, CQVFileData 3,
             // so later records refer to class 3. U32(0) serves as four empty strings and U16(0)
             // as no categories.
             return Fill(b, [](ArchiveBytes& r, std::size_t) { r.KnownClass(3).U32(0).U16(0); });
         },
         false},
        {"empty categories of a file",
         [&] {
             ArchiveBytes b = ArchiveBytes().U16(1).NewClass("CQVDisc").U16(1).NewClass("CQVFileData").U32(0);
             b = HugeCount(std::move(b));
             return Fill(b, emptyString);
         },
         false},
        {"files with one empty category each",
         [] {
             ArchiveBytes b = HugeCount(ArchiveBytes().U16(1).NewClass("CQVDisc"));
             b.NewClass("CQVFileData").U32(0).U16(1).U8(0);
             return Fill(b, [](ArchiveBytes& r, std::size_t) { r.KnownClass(3).U32(0).U16(1).U8(0); });
         },
         false},
        {"empty discs",
         [] {
             ArchiveBytes b = HugeCount(ArchiveBytes());
             b.NewClass("CQVDisc").EmptyDiscBody("");
             // CQVDisc is the first class in the stream, hence 1.
             return Fill(b, [](ArchiveBytes& r, std::size_t) { r.KnownClass(1).EmptyDiscBody(""); });
         },
         false},
        {"a settings list of empty strings",
         [&] {
             ArchiveBytes b = ArchiveBytes().U16(0).U16(0).U16(1).Str("K").NewClass("CStringList");
             b = HugeCount(std::move(b));
             return Fill(b, emptyString);
         },
         false},
        {"many settings keys",
         [] {
             ArchiveBytes b = HugeCount(ArchiveBytes().U16(0).U16(0));
             b.Str("K").NewClass("CStringList").U16(0);
             // The index makes each key different; repeated keys could fall on one entry and the
             // map would not grow. With no discs before it, CStringList is class 1.
             return Fill(b, [](ArchiveBytes& r, std::size_t i) { r.Str(std::to_string(i)).KnownClass(1).U16(0); });
         },
         false},
        {"a settings map of many keys",
         [] {
             ArchiveBytes b = ArchiveBytes().U16(0).U16(0).U16(1).Str("K").NewClass("CMapStringToString");
             b = HugeCount(std::move(b));
             return Fill(b, [](ArchiveBytes& r, std::size_t i) { r.Str(std::to_string(i)).U8(0); });
         },
         false},
        {"an ordinary catalogue",
         [] {
             CDiscList list;
             list.EnsureSettings();
             // 400 discs of 500 files make 200,000 records, written by the real serializer. This
             // shape must load, so a reader that refused everything would fail.
             for (int d = 0; d < 400; ++d) {
                 auto disc = std::make_shared<CQVDisc>();
                 disc->m_strNumber = std::to_string(d + 1);
                 disc->m_strName = "Disc";
                 for (int f = 0; f < 500; ++f) {
                     CQVFileData file;
                     file.m_strFileName = std::to_string(f) + " Song.mp3";
                     file.m_strFolder = "e:\\music\\";
                     file.m_strSize = std::to_string(1000 + f);
                     file.m_strDrive = "e:";
                     disc->m_files.push_back(file);
                 }
                 list.Append(std::move(disc));
             }
             return ArchiveBytes().Raw(qv2::SerializeCatalogue(list));
         },
         true},
    };
}

TEST(ReadMemory, EveryShapeReadsWithinFourTimesItsSizePlus16MiB) {
#ifdef QV2_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer's shadow memory makes an address-space limit meaningless";
#endif
    const fs::path dir = fs::temp_directory_path() / ("qv2-memory-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    for (const Shape& shape : Shapes()) {
        const std::string path = (dir / "shape.qvd").string();
        {
            // The inner block frees the input before the fork, and the temporary stream closes the
            // file before its size is taken.
            const ArchiveBytes bytes = shape.bytes();
            std::ofstream(path, std::ios::binary) << bytes.bytes();
        }
        const double fileMiB = static_cast<double>(fs::file_size(path)) / 1048576.0;
        const Result r = ReadLimited(path);
        std::printf("%-36s file %6.2f MiB, read took %7.2f MiB, %s\n", shape.name, fileMiB, r.peakMiB,
                    r.outcome == kLoaded ? "loaded" : r.outcome == kFormatError ? "refused" : "FAILED");
        // A damaged shape may load or be refused; running out of memory, another exception or a
        // signal fails the test.
        if (shape.valid)
            EXPECT_EQ(r.outcome, kLoaded) << shape.name;
        else
            EXPECT_TRUE(r.outcome == kLoaded || r.outcome == kFormatError) << shape.name << ": outcome " << r.outcome;
    }
    fs::remove_all(dir);
}

}  // namespace
