#pragma once
// Memory for the record lists of a catalogue being read. While a RecordMemoryScope is
// alive on a thread, the lists that thread allocates are carved out of the large shared
// chunks of its TextArena (huge pages for a large catalogue: a million records then take
// a few dozen page faults, not ten thousand); at any other time they come from the heap.
// Either kind is freed by any thread, the chunk once nothing in it is left.
#include <cstddef>
#include <new>

#include "Text.h"

namespace qv2 {

namespace record_memory {
void* Allocate(std::size_t bytes);
void Free(void* block) noexcept;
}  // namespace record_memory

class RecordMemoryScope {
public:
    explicit RecordMemoryScope(TextArena& arena) noexcept;
    ~RecordMemoryScope();
    RecordMemoryScope(const RecordMemoryScope&) = delete;
    RecordMemoryScope& operator=(const RecordMemoryScope&) = delete;

private:
    TextArena* m_previous;
};

template <typename T>
struct RecordAllocator {
    using value_type = T;
    RecordAllocator() noexcept = default;
    template <typename U>
    RecordAllocator(const RecordAllocator<U>&) noexcept {}  // NOLINT: rebinding
    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / 2 / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(record_memory::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t) noexcept { record_memory::Free(p); }
    friend bool operator==(const RecordAllocator&, const RecordAllocator&) noexcept { return true; }
};

}  // namespace qv2
