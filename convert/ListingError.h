#pragma once
// A listing of another cataloguer that cannot be read. The text says what was wrong
// and, where it is known, at which line; nothing of the listing is kept.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace qv2::convert {

class ListingError : public std::runtime_error {
public:
    explicit ListingError(const std::string& what, std::uint64_t line = 0)
        : std::runtime_error(line ? "line " + std::to_string(line) + ": " + what : what), m_line(line) {}
    std::uint64_t Line() const noexcept { return m_line; }

private:
    std::uint64_t m_line;
};

// The user stopped the reading.
class ListingCancelled : public std::runtime_error {
public:
    ListingCancelled() : std::runtime_error("The conversion was cancelled.") {}
};

}  // namespace qv2::convert
