#include "platform/sys/ChunkPages.h"

#include <sys/mman.h>

#include <cstdint>

#include "core/ChunkMemory.h"

namespace qv2::platform {

namespace {

// Maps twice the size and keeps the aligned middle: mmap aligns only to a page.
void* MapAligned(std::size_t size, bool hugePages) {
    void* mapped = ::mmap(nullptr, 2 * size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + size - 1) & ~static_cast<std::uintptr_t>(size - 1);
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::uintptr_t tail = start + 2 * size - (aligned + size);
    if (tail > 0) ::munmap(reinterpret_cast<void*>(aligned + size), tail);
    auto* chunk = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    if (hugePages) ::madvise(chunk, size, MADV_HUGEPAGE);  // a hint; fine if refused
#else
    (void)hugePages;
#endif
    return chunk;
}

void Unmap(void* chunk, std::size_t size) { ::munmap(chunk, size); }

}  // namespace

void UseSystemPagesForChunks() noexcept { SetChunkMemory({MapAligned, Unmap}); }

}  // namespace qv2::platform
