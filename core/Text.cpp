/*
 * Manages the memory behind texts that do not fit in their word: a heap block with its own count,
 * or a chunk whose header counts the texts and record blocks in it. An arena fills one chunk at a
 * time and tallies what it hands out in m_handedOut, while other copies and all releases change
 * the chunk's atomic count. CloseChunk merges the two, and whichever step brings the count to zero
 * unmaps the chunk. Without a usable chunk, texts fall back to heap blocks and MakeBlock returns
 * null.
 */
#include "Text.h"

#include "ChunkMemory.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

#if defined(__SANITIZE_ADDRESS__)
#define QV2_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QV2_LEAK_CHECKED 1
#endif
#endif
#ifdef QV2_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace qv2 {

namespace {

// Chunks hold record lists, and they point to heap memory (category lists, long texts):
// the leak checker must look into them as it looks into the heap.
void WatchForLeaks([[maybe_unused]] void* chunk, [[maybe_unused]] std::size_t size) {
#ifdef QV2_LEAK_CHECKED
    __lsan_register_root_region(chunk, size);
#endif
}
void StopWatching([[maybe_unused]] void* chunk, [[maybe_unused]] std::size_t size) {
#ifdef QV2_LEAK_CHECKED
    __lsan_unregister_root_region(chunk, size);
#endif
}

// Chunks are aligned to their size, so a slice finds its chunk's count by masking its
// address; 2 MiB is also the size of a huge page.
constexpr std::size_t kChunkSize = std::size_t{1} << 21;
// While an arena fills a chunk, the count carries this bias, and the texts it hands
// out are counted without atomics; closing the chunk settles the difference.
constexpr std::uint64_t kBias = std::uint64_t{1} << 62;
// An address at or above this would spill into the top 16 bits of the text word, which tell
// slices, blocks and inline texts apart.
constexpr std::uint64_t kAddressLimit = std::uint64_t{1} << 48;

std::atomic<std::size_t> g_liveChunks{0};

struct ChunkHeader {
    std::atomic<std::uint64_t> refs;
};

// Any address inside a chunk will do: 0x7F0000312345 masks to the chunk at 0x7F0000200000.
ChunkHeader* ChunkOf(std::uint64_t address) {
    return reinterpret_cast<ChunkHeader*>(address & ~static_cast<std::uint64_t>(kChunkSize - 1));
}

// The size doubles as the alignment, which ChunkOf relies on; memory installed with SetChunkMemory
// must be aligned the same way.
void* StandardAllocate(std::size_t size, bool) { return std::aligned_alloc(size, size); }
void StandardRelease(void* chunk, std::size_t) { std::free(chunk); }

ChunkMemory& Memory() noexcept {
    static ChunkMemory memory{StandardAllocate, StandardRelease};
    return memory;
}

char* MapChunk(bool hugePages) {
    auto* chunk = static_cast<char*>(Memory().allocate(kChunkSize, hugePages));
    if (!chunk) return nullptr;
    if (reinterpret_cast<std::uintptr_t>(chunk) + kChunkSize > kAddressLimit) {  // does not fit the text word
        Memory().release(chunk, kChunkSize);
        return nullptr;
    }
    // Starting at the bias keeps releases from reaching zero while the arena still writes here.
    new (chunk) ChunkHeader{{kBias}};
    WatchForLeaks(chunk, kChunkSize);
    g_liveChunks.fetch_add(1, std::memory_order_relaxed);
    return chunk;
}

void UnmapChunk(ChunkHeader* header) {
    header->~ChunkHeader();
    StopWatching(header, kChunkSize);
    Memory().release(header, kChunkSize);
    g_liveChunks.fetch_sub(1, std::memory_order_relaxed);
}

}  // namespace

// Swap only while no chunk is alive: UnmapChunk releases through the functions set at that moment,
// not those the chunk came from.
ChunkMemory SetChunkMemory(ChunkMemory memory) noexcept {
    const ChunkMemory previous = Memory();
    Memory() = memory;
    return previous;
}

void Text::Assign(std::string_view s) {
    if (FitsInline(s)) {
        m_bits = InlineBits(s);
        return;
    }
    if (s.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long");
    void* mem = std::malloc(sizeof(Block) + s.size());
    if (!mem) throw std::bad_alloc();
    if (reinterpret_cast<std::uintptr_t>(mem) >= kAddressLimit) {
        std::free(mem);
        throw std::bad_alloc();
    }
    // The count starts at 1 for this Text; the bytes follow the header without a closing zero.
    Block* b = new (mem) Block{{1}, static_cast<std::uint32_t>(s.size())};
    std::memcpy(b->Data(), s.data(), s.size());
    m_bits = reinterpret_cast<std::uintptr_t>(b);
}

void Text::FreeBlock() noexcept {
    Block* b = AsBlock();
    b->~Block();
    std::free(b);
}

void Text::RetainChunk(std::uint64_t bits) noexcept {
    ChunkOf(bits & kAddressMask)->refs.fetch_add(1, std::memory_order_relaxed);
}

void Text::ReleaseChunk(std::uint64_t bits) noexcept {
    ChunkHeader* header = ChunkOf(bits & kAddressMask);
    // Acquire-release makes every other thread's use of the chunk happen before the last holder
    // unmaps it.
    if (header->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) UnmapChunk(header);
}

Text TextArena::MakeSlow(std::string_view s) {
    if (s.size() > kLongest || m_noChunks) return Text(s);
    CloseChunk();
    char* chunk = MapChunk(m_hugePages);
    if (!chunk) {
        m_noChunks = true;
        return Text(s);
    }
    m_chunk = chunk;
    m_next = chunk + sizeof(ChunkHeader);
    m_end = chunk + kChunkSize;
    return Make(s);
}

void TextArena::CloseChunk() noexcept {
    if (!m_chunk) return;
    auto* header = reinterpret_cast<ChunkHeader*>(m_chunk);
    // With 3 handed out and 1 already released, the count is kBias - 1, and taking off kBias - 3
    // leaves the 2 still alive. Had all 3 gone, the count would equal settle and the chunk is
    // unmapped here.
    const std::uint64_t settle = kBias - m_handedOut;
    if (header->refs.fetch_sub(settle, std::memory_order_acq_rel) == settle) UnmapChunk(header);
    m_chunk = m_next = m_end = nullptr;
    m_handedOut = 0;
}

void* TextArena::MakeBlock(std::size_t bytes) {
    if (bytes > kLongestBlock || m_noChunks) return nullptr;
    // Texts leave m_next at any byte, so it is rounded up to a multiple of 16: offset 21 becomes
    // 32.
    const auto aligned = [this] {
        return reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(m_next) + 15) & ~std::uintptr_t{15});
    };
    if (!m_chunk || aligned() + bytes > m_end) {
        CloseChunk();
        char* chunk = MapChunk(m_hugePages);
        if (!chunk) {
            m_noChunks = true;
            return nullptr;
        }
        m_chunk = chunk;
        m_next = chunk + sizeof(ChunkHeader);
        m_end = chunk + kChunkSize;
    }
    char* at = aligned();
    m_next = at + bytes;
    ++m_handedOut;
    return at;
}

void TextArena::ReleaseBlock(void* block) noexcept {
    ChunkHeader* header = ChunkOf(reinterpret_cast<std::uintptr_t>(block));
    if (header->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) UnmapChunk(header);
}

std::size_t TextArena::LiveChunks() noexcept { return g_liveChunks.load(std::memory_order_relaxed); }

}  // namespace qv2
