#include "RecordMemory.h"

#include <cstdint>
#include <cstdlib>

namespace qv2 {

namespace {

thread_local TextArena* t_arena = nullptr;

// Each block starts with a word that says where it came from; 16 bytes keep the
// records behind it aligned.
constexpr std::size_t kHeader = 16;
constexpr std::uint64_t kFromHeap = 0x48;
constexpr std::uint64_t kFromChunk = 0x43;

}  // namespace

RecordMemoryScope::RecordMemoryScope(TextArena& arena) noexcept : m_previous(t_arena) { t_arena = &arena; }

RecordMemoryScope::~RecordMemoryScope() { t_arena = m_previous; }

namespace record_memory {

void* Allocate(std::size_t bytes) {
    const std::size_t total = bytes + kHeader;
    if (total < bytes) throw std::bad_alloc();
    void* block = t_arena ? t_arena->MakeBlock(total) : nullptr;
    std::uint64_t kind = kFromChunk;
    if (!block) {
        block = std::malloc(total);
        if (!block) throw std::bad_alloc();
        kind = kFromHeap;
    }
    *static_cast<std::uint64_t*>(block) = kind;
    return static_cast<char*>(block) + kHeader;
}

void Free(void* records) noexcept {
    if (!records) return;
    void* block = static_cast<char*>(records) - kHeader;
    if (*static_cast<const std::uint64_t*>(block) == kFromChunk)
        TextArena::ReleaseBlock(block);
    else
        std::free(block);
}

}  // namespace record_memory

}  // namespace qv2
