#pragma once
// Compact text field for file records: one pointer wide. Texts of up to seven bytes
// live inside the pointer; longer texts live in a shared, reference-counted block,
// so equal folder paths read from a catalogue can share one copy.
#include <atomic>
#include <bit>
#include <compare>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qv2 {

class Text {
public:
    Text() noexcept = default;
    Text(std::string_view s) { Assign(s); }              // NOLINT: implicit on purpose
    Text(const std::string& s) : Text(std::string_view(s)) {}  // NOLINT
    Text(const char* s) : Text(std::string_view(s)) {}   // NOLINT
    Text(const Text& o) noexcept : m_bits(o.m_bits) { Retain(); }
    Text(Text&& o) noexcept : m_bits(o.m_bits) { o.m_bits = kEmpty; }
    ~Text() { Release(); }

    Text& operator=(const Text& o) noexcept {
        if (this != &o) { o.Retain(); Release(); m_bits = o.m_bits; }
        return *this;
    }
    Text& operator=(Text&& o) noexcept {
        if (this != &o) { Release(); m_bits = o.m_bits; o.m_bits = kEmpty; }
        return *this;
    }
    Text& operator=(std::string_view s) { Text t(s); return *this = std::move(t); }
    Text& operator=(const std::string& s) { return *this = std::string_view(s); }
    Text& operator=(const char* s) { return *this = std::string_view(s); }

    std::string_view view() const noexcept {
        if (IsInline()) return {InlineData(), static_cast<std::size_t>((m_bits & 0xFF) >> 1)};
        const Block* b = AsBlock();
        return {b->Data(), b->size};
    }
    operator std::string_view() const noexcept { return view(); }  // NOLINT
    std::string str() const { return std::string(view()); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return size() == 0; }

    friend bool operator==(const Text& a, const Text& b) noexcept {
        return a.m_bits == b.m_bits || a.view() == b.view();
    }
    friend bool operator==(const Text& a, std::string_view b) noexcept { return a.view() == b; }
    friend bool operator==(const Text& a, const char* b) noexcept { return a.view() == b; }
    friend auto operator<=>(const Text& a, const Text& b) noexcept { return a.view() <=> b.view(); }
    friend auto operator<=>(const Text& a, std::string_view b) noexcept { return a.view() <=> b; }

private:
    struct Block {
        std::atomic<std::uint32_t> refs;
        std::uint32_t size;
        char* Data() { return reinterpret_cast<char*>(this + 1); }
        const char* Data() const { return reinterpret_cast<const char*>(this + 1); }
    };
    static constexpr std::uintptr_t kEmpty = 1;  // inline, length 0
    static constexpr std::size_t kInlineMax = sizeof(std::uintptr_t) - 1;

    bool IsInline() const noexcept { return (m_bits & 1) != 0; }
    const char* InlineData() const noexcept { return reinterpret_cast<const char*>(&m_bits) + 1; }
    Block* AsBlock() const noexcept { return reinterpret_cast<Block*>(m_bits); }

    void Assign(std::string_view s);
    void Retain() const noexcept {
        if (!IsInline()) AsBlock()->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept {
        if (!IsInline() && AsBlock()->refs.fetch_sub(1, std::memory_order_acq_rel) == 1) Free();
    }
    void Free() noexcept;

    std::uintptr_t m_bits = kEmpty;
};

static_assert(sizeof(Text) == sizeof(void*));
static_assert(std::endian::native == std::endian::little, "inline text layout assumes little-endian");

}  // namespace qv2
