#pragma once
// Where the large chunks of a read catalogue's texts and record lists come from. The
// model takes them from the standard library; a program installs the operating
// system's pages at its start (huge pages for large catalogues, memory handed back at
// once). Install before any catalogue is read: a chunk goes back where it came from.
#include <cstddef>

namespace qv2 {

struct ChunkMemory {
    // `size` bytes aligned to `size`, or nullptr. hugePages is a hint for large catalogues.
    void* (*allocate)(std::size_t size, bool hugePages);
    void (*release)(void* chunk, std::size_t size);
};

// Installs the source of chunks and returns the previous one.
ChunkMemory SetChunkMemory(ChunkMemory memory) noexcept;

}  // namespace qv2
