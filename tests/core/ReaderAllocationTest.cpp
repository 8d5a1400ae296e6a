// The reader reserves room for what a file declares, but never more than the rest of
// the file can hold: a few bytes declaring four thousand million elements must fail
// with a format error after allocating next to nothing. Every allocation of this
// program is counted, so the test fails when the guard goes.
#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/CatalogueFile.h"
#include "tests/support/ArchiveBytes.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<std::size_t> g_live{0};
std::atomic<std::size_t> g_peak{0};

void* Allocate(std::size_t size) {
    if (g_counting) {
        // Counted before the allocation, so a request too large to be met still shows.
        const std::size_t live = g_live += size;
        std::size_t peak = g_peak;
        while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
        }
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (!p) {
        if (g_counting) g_live -= size;
        throw std::bad_alloc();
    }
    if (g_counting) g_live += ::malloc_usable_size(p) - size;
    return p;
}

void Release(void* p) {
    if (!p) return;
    if (g_counting) g_live -= std::min<std::size_t>(g_live, ::malloc_usable_size(p));
    std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace {

using qv2::test::ArchiveBytes;

// The most memory in use at once while reading the bytes, above what was in use before.
std::size_t PeakWhileReading(std::string_view bytes, bool& formatError) {
    g_live = 0;
    g_peak = 0;
    g_counting = true;
    formatError = false;
    try {
        qv2::ParseCatalogue(bytes);
    } catch (const qv2::CatalogueFormatError&) {
        formatError = true;
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    g_counting = false;
    return g_peak;
}

TEST(ReaderAllocation, HugeDeclaredCountsReserveOnlyWhatTheFileCanHold) {
    constexpr std::uint32_t kHuge = 0xFFFFFFFFu;
    struct Case { const char* name; ArchiveBytes bytes; };
    const Case cases[] = {
        {"discs", ArchiveBytes().U16(0xFFFF).U32(kHuge).NewClass("CQVDisc")},
        {"files of a disc", ArchiveBytes().U16(1).NewClass("CQVDisc").U16(0xFFFF).U32(kHuge).NewClass("CQVFileData")},
        {"categories of a file", ArchiveBytes().U16(1).NewClass("CQVDisc").U16(1).NewClass("CQVFileData")
                                     .Str("a").Str("e:\\").Str("1").Str("e:").U16(0xFFFF).U32(kHuge).Str("x")},
        {"categories of a disc", ArchiveBytes().U16(1).NewClass("CQVDisc").U16(0).Str("1").Str("").Str("").Str("")
                                     .Str("").Str("").Str("").Str("").Str("").U16(0xFFFF).U32(kHuge).Str("x")},
        {"category names", ArchiveBytes().U16(0).U16(0xFFFF).U32(kHuge).Str("x")},
        {"settings", ArchiveBytes().U16(0).U16(0).U16(0xFFFF).U32(kHuge).Str("x")},
        {"settings list", ArchiveBytes().U16(0).U16(0).U16(1).Str("x").NewClass("CStringList").U16(0xFFFF).U32(kHuge)},
        {"settings map", ArchiveBytes().U16(0).U16(0).U16(1).Str("x").NewClass("CMapStringToString").U16(0xFFFF).U32(kHuge)},
    };
    for (const auto& c : cases) {
        bool formatError = false;
        const std::size_t peak = PeakWhileReading(c.bytes, formatError);
        EXPECT_TRUE(formatError) << c.name;
        EXPECT_LT(peak, 64u * 1024) << c.name << ": " << c.bytes.bytes().size() << " bytes of file";
    }
}

}  // namespace
