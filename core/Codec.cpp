/*
 * Converts text between UTF-8 and Windows-1252 and escapes it for terminals. DecodeUtf8 and
 * AppendUtf8 handle one code point at a time, and the whole-string functions loop over them. For
 * valid UTF-8 input, ToScreen gives back the text that ToCatalogue was given, because ToCatalogue
 * uses single bytes only when ToScreen will not take them for UTF-8.
 */
#include "Codec.h"

#include <array>
#include <cstdint>

namespace qv2::codec {

namespace {
// Entry i is the code point of byte 0x80 + i, so byte 0x80 gives 0x20AC.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}
}  // namespace

// Expects cp to be at most 0x10FFFF and does not check it. For example, 0x20AC takes the
// three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Needs i < s.size(). cp may hold a partial value when 0 is returned, so test the length first. E2
// 82 AC builds up as 0x2, 0x82, 0x20AC.
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (b0 < 0x80) { cp = b0; return 1; }
    if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
    else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
    else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
    else return 0;
    // Must come before the loop, which reads len - 1 bytes after the first without checking the
    // end.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    // min rejects overlong forms: C0 80 decodes to 0, below the 0x80 that a two-byte sequence must
    // reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

char32_t Cp1252ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
    return byte;
}

int UnicodeToCp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    // Code points 0x80 to 0x9F are looked up here too: 0x81 is found at index 1, while 0x80 is in
    // no entry and gives -1.
    for (std::size_t i = 0; i < kHighControls.size(); ++i)
        if (kHighControls[i] == cp) return static_cast<int>(0x80 + i);
    return -1;
}

bool IsValidUtf8(std::string_view bytes) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = DecodeUtf8(bytes, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string ToScreen(std::string_view bytes) {
    if (IsAscii(bytes) || IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) AppendUtf8(out, Cp1252ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

// A two-byte C3 A9 is stored as E9, which is not valid UTF-8 alone. C3 83 C2 A9 would shrink to C3
// A9 and read back as a different character, so its four bytes are kept.
std::string ToCatalogue(std::string_view utf8) {
    if (IsAscii(utf8)) return std::string(utf8);
    std::string out;
    out.reserve(utf8.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = DecodeUtf8(utf8, i, cp);
        if (n == 0) return std::string(utf8);  // not UTF-8 to begin with: keep the bytes
        const int byte = UnicodeToCp1252(cp);
        if (byte < 0) return std::string(utf8);  // does not fit the code page: store UTF-8
        out += static_cast<char>(byte);
        i += n;
    }
    // Windows-1252 bytes that also read as UTF-8 would come back as other text.
    if (IsValidUtf8(out)) return std::string(utf8);
    return out;
}

std::string ToTerminal(std::string_view utf8) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(utf8.size());
    char32_t cp = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t n = DecodeUtf8(utf8, i, cp);
        if (n == 0) {
            AppendUtf8(out, 0xFFFD);
            // Skips a single byte, so a valid sequence right after a bad lead byte is still
            // decoded.
            ++i;
            continue;
        }
        // Code points here are at most 0x9F, so two hex digits are enough.
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) {
            out += "\\x";
            out += kHex[cp >> 4];
            out += kHex[cp & 0x0F];
        } else {
            out.append(utf8, i, n);
        }
        i += n;
    }
    return out;
}

}  // namespace qv2::codec
