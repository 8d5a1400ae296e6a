#pragma once
// Builds catalogue bytes by hand, for files the program itself would never write.
#include <cstdint>
#include <string>
#include <string_view>

namespace qv2::test {

class ArchiveBytes {
public:
    ArchiveBytes& U8(std::uint8_t v) { m_bytes += static_cast<char>(v); return *this; }
    ArchiveBytes& U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v & 0xFF)).U8(static_cast<std::uint8_t>(v >> 8)); }
    ArchiveBytes& U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v & 0xFFFF)).U16(static_cast<std::uint16_t>(v >> 16)); }
    ArchiveBytes& Raw(std::string_view s) { m_bytes.append(s); return *this; }
    ArchiveBytes& Str(std::string_view s) { return U8(static_cast<std::uint8_t>(s.size())).Raw(s); }  // short form only
    ArchiveBytes& NewClass(std::string_view name, std::uint16_t schema = 0) {
        return U16(0xFFFF).U16(schema).U16(static_cast<std::uint16_t>(name.size())).Raw(name);
    }
    ArchiveBytes& KnownClass(std::uint16_t index) { return U16(static_cast<std::uint16_t>(0x8000 | index)); }
    // A disc body without files and with empty texts, numbered as given.
    ArchiveBytes& EmptyDiscBody(std::string_view number) {
        U16(0).Str(number);
        for (int i = 0; i < 8; ++i) Str("");
        return U16(0);
    }
    const std::string& bytes() const { return m_bytes; }
    operator std::string_view() const { return m_bytes; }  // NOLINT

private:
    std::string m_bytes;
};

}  // namespace qv2::test
