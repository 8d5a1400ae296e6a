#pragma once
// Compact text field for file records: one pointer wide, a value like std::string.
// Texts of up to seven bytes, and of eight ending in a character from 0x10 to 0x7F
// (most file sizes: eight digits), live inside the word. Longer ones live either in a
// reference-counted block of their own, or, when a catalogue is read, as a slice of a
// large shared chunk (TextArena): a million file names then cost their bytes and no
// allocation each. A chunk is freed when the last text in it goes.
#include <atomic>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace qv2 {

class TextArena;

// Up to eight bytes (n <= 8) as a little-endian integer, read without going past them.
// Kept in registers: a copy of a variable length through memory stalls the load after it.
inline std::uint64_t LoadUpTo8(const char* p, std::size_t n) noexcept {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    if (n >= 4) {
        std::uint32_t low, high;
        std::memcpy(&low, u, 4);
        std::memcpy(&high, u + n - 4, 4);
        return low | (std::uint64_t{high} << (8 * (n - 4)));
    }
    if (n == 0) return 0;
    return std::uint64_t{u[0]} | (std::uint64_t{u[n / 2]} << (8 * (n / 2))) | (std::uint64_t{u[n - 1]} << (8 * (n - 1)));
}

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
        const std::uint64_t bits = m_bits;
        if (bits >> 63) return {reinterpret_cast<const char*>(&m_bits), static_cast<std::size_t>((bits >> 56) & 0x7F)};
        if (const auto top = static_cast<std::size_t>(bits >> kTagShift)) {
            if (top >= kFullInlineTop) return {reinterpret_cast<const char*>(&m_bits), kInlineFull};
            return {reinterpret_cast<const char*>(bits & kAddressMask), top};
        }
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
    friend class TextArena;

    // The word, read as an integer (little-endian, user addresses below 2^47):
    //   inline: bytes 0-6 the text, byte 7 = 0x80 | length
    //   full:   bytes 0-7 the text, byte 7 from 0x10 to 0x7F (so the top 16 bits are 0x1000 or more)
    //   slice:  top 16 bits = length (8 to 0x0FFF), low 48 bits = address of the bytes in a chunk
    //   block:  top 16 bits zero, the address of a Block
    struct Block {
        std::atomic<std::uint32_t> refs;
        std::uint32_t size;
        char* Data() { return reinterpret_cast<char*>(this + 1); }
        const char* Data() const { return reinterpret_cast<const char*>(this + 1); }
    };
    static constexpr int kTagShift = 48;
    static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << kTagShift) - 1;
    static constexpr std::uint64_t kEmpty = std::uint64_t{0x80} << 56;  // inline, length 0
    static constexpr std::size_t kInlineMax = 7;
    static constexpr std::size_t kInlineFull = 8;
    static constexpr std::size_t kFullInlineTop = 0x1000;
    static constexpr std::size_t kSliceMax = kFullInlineTop - 1;

    explicit Text(std::uint64_t bits, int) noexcept : m_bits(bits) {}

    // Inline texts (either form) refer to nothing.
    bool IsInline() const noexcept { return (m_bits >> 63) != 0 || (m_bits >> kTagShift) >= kFullInlineTop; }
    bool IsSlice() const noexcept { return !IsInline() && (m_bits >> kTagShift) != 0; }
    Block* AsBlock() const noexcept { return reinterpret_cast<Block*>(m_bits); }

    static bool FitsInline(std::string_view s) noexcept {
        return s.size() <= kInlineMax ||
               (s.size() == kInlineFull && static_cast<unsigned char>(s[7]) >= 0x10 && static_cast<unsigned char>(s[7]) < 0x80);
    }
    static std::uint64_t InlineBits(std::string_view s) noexcept {
        const std::uint64_t bits = LoadUpTo8(s.data(), s.size());
        return s.size() == kInlineFull ? bits : bits | ((std::uint64_t{0x80} | s.size()) << 56);
    }
    void Assign(std::string_view s);
    void Retain() const noexcept {
        if (IsInline()) return;
        if (IsSlice())
            RetainChunk(m_bits);
        else
            AsBlock()->refs.fetch_add(1, std::memory_order_relaxed);
    }
    void Release() noexcept {
        if (IsInline()) return;
        if (IsSlice())
            ReleaseChunk(m_bits);
        else if (AsBlock()->refs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            FreeBlock();
    }
    static void RetainChunk(std::uint64_t bits) noexcept;
    static void ReleaseChunk(std::uint64_t bits) noexcept;
    void FreeBlock() noexcept;

    std::uint64_t m_bits = kEmpty;
};

// Makes texts that share large chunks instead of one allocation each. Used while
// reading a catalogue; the texts outlive the arena and keep their chunks alive.
class TextArena {
public:
    // hugePages: ask the kernel to back the chunks with huge pages (for large catalogues).
    explicit TextArena(bool hugePages = false) noexcept : m_hugePages(hugePages) {}
    ~TextArena() { CloseChunk(); }
    TextArena(const TextArena&) = delete;
    TextArena& operator=(const TextArena&) = delete;

    Text Make(std::string_view s) {
        if (Text::FitsInline(s)) return Text(Text::InlineBits(s), 0);
        if (s.size() > kLongest || static_cast<std::size_t>(m_end - m_next) < s.size()) return MakeSlow(s);
        char* at = m_next;
        std::memcpy(at, s.data(), s.size());
        m_next += s.size();
        ++m_handedOut;
        return Text((static_cast<std::uint64_t>(s.size()) << Text::kTagShift) | reinterpret_cast<std::uintptr_t>(at), 0);
    }
    // A copy of text; cheaper than the copy constructor for texts of the chunk being filled.
    Text Share(const Text& text) noexcept {
        if (text.IsSlice() && InCurrentChunk(text.m_bits)) {
            ++m_handedOut;
            return Text(text.m_bits, 0);
        }
        return text;
    }

    // Chunks alive in the process (for tests and benchmarks).
    static std::size_t LiveChunks() noexcept;

    // A block of `bytes` (16-aligned) in a chunk, counted like a text of it; none when it
    // does not fit a chunk well. Freed with ReleaseBlock.
    void* MakeBlock(std::size_t bytes);
    static void ReleaseBlock(void* block) noexcept;
    static constexpr std::size_t kLongestBlock = std::size_t{256} << 10;

private:
    // Longer texts get a block of their own, so a chunk's tail is never much wasted.
    static constexpr std::size_t kLongest = Text::kSliceMax;

    Text MakeSlow(std::string_view s);
    bool InCurrentChunk(std::uint64_t bits) const noexcept {
        const auto at = reinterpret_cast<const char*>(bits & Text::kAddressMask);
        return m_chunk != nullptr && at > m_chunk && at < m_end;
    }
    void CloseChunk() noexcept;

    char* m_chunk = nullptr;  // the chunk being filled
    char* m_next = nullptr;
    char* m_end = nullptr;
    std::uint64_t m_handedOut = 0;  // texts made in it so far, counted without atomics
    bool m_hugePages;
    bool m_noChunks = false;  // the system gave no usable chunk: fall back to blocks
};

static_assert(sizeof(Text) == sizeof(void*));
static_assert(sizeof(void*) == 8, "text layout assumes 64-bit words");
static_assert(std::endian::native == std::endian::little, "inline text layout assumes little-endian");

}  // namespace qv2
