#include "Text.h"

#include <cstdlib>
#include <limits>
#include <new>
#include <stdexcept>

namespace qv2 {

void Text::Assign(std::string_view s) {
    if (s.size() <= kInlineMax) {
        std::uintptr_t bits = 0;
        std::memcpy(reinterpret_cast<char*>(&bits) + 1, s.data(), s.size());
        m_bits = bits | (static_cast<std::uintptr_t>(s.size()) << 1) | 1;
        return;
    }
    if (s.size() > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("text too long");
    void* mem = std::malloc(sizeof(Block) + s.size());
    if (!mem) throw std::bad_alloc();
    Block* b = new (mem) Block{{1}, static_cast<std::uint32_t>(s.size())};
    std::memcpy(b->Data(), s.data(), s.size());
    m_bits = reinterpret_cast<std::uintptr_t>(b);
}

void Text::Free() noexcept {
    Block* b = AsBlock();
    b->~Block();
    std::free(b);
}

}  // namespace qv2
