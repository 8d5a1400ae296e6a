// The reading path of files: the same bytes through a source that hands them out in
// short, uneven pieces and a small window, so every refill, a string across the
// window's end and a string longer than the window are reached with small inputs.
// It must give what reading the bytes from memory gives: the same catalogue, or a
// format error at the same byte.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "SameCatalogue.h"
#include "core/CatalogueFile.h"

namespace {

class PieceSource final : public qv2::ICatalogueSource {
public:
    explicit PieceSource(std::string_view bytes) : m_bytes(bytes) {}
    std::uint64_t Size() const override { return m_bytes.size(); }
    std::size_t Read(char* buffer, std::size_t size) override {
        // Piece lengths 1..13 from the data itself, so they vary with the input.
        const std::size_t piece = m_at < m_bytes.size() ? 1 + static_cast<unsigned char>(m_bytes[m_at]) % 13 : 0;
        const std::size_t n = std::min({size, piece, m_bytes.size() - m_at});
        std::copy_n(m_bytes.data() + m_at, n, buffer);
        m_at += n;
        return n;
    }

private:
    std::string_view m_bytes;
    std::size_t m_at = 0;
};

struct Outcome {
    std::unique_ptr<CDiscList> catalogue;
    std::optional<std::uint64_t> errorAt;
};

template <class Read>
Outcome Try(Read read) {
    try {
        return {read(), std::nullopt};
    } catch (const qv2::CatalogueFormatError& error) {
        return {nullptr, error.Offset()};
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const Outcome memory = Try([&] { return qv2::ParseCatalogue(bytes); });
    PieceSource source(bytes);
    const Outcome streamed = Try([&] { return qv2::ReadCatalogue(source, 80); });
    if (memory.errorAt != streamed.errorAt) std::abort();
    if (memory.catalogue && !qv2::fuzz::SameCatalogue(*memory.catalogue, *streamed.catalogue)) std::abort();
    return 0;
}
