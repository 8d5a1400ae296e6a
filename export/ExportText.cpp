#include "export/ExportText.h"

#include <cstdint>
#include <cstdio>

namespace qv2::exporting {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at i and advances; a byte that starts no valid sequence
// reads as U+FFFD (screen text is valid UTF-8, this is only a guard).
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    std::size_t len = 1;
    char32_t cp = b0;
    char32_t min = 0;
    if (b0 >= 0x80) {
        if ((b0 & 0xE0) == 0xC0) { len = 2; cp = b0 & 0x1F; min = 0x80; }
        else if ((b0 & 0xF0) == 0xE0) { len = 3; cp = b0 & 0x0F; min = 0x800; }
        else if ((b0 & 0xF8) == 0xF0) { len = 4; cp = b0 & 0x07; min = 0x10000; }
        else { ++i; return kReplacement; }
        if (i + len > s.size()) { ++i; return kReplacement; }
        for (std::size_t k = 1; k < len; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) { ++i; return kReplacement; }
            cp = (cp << 6) | (b & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return kReplacement; }
    }
    i += len;
    return cp;
}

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

bool IsNonCharacter(char32_t cp) { return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE; }

// Characters an HTML page may not hold as text.
bool IsForbiddenInPage(char32_t cp) {
    if (cp == '\t' || cp == '\n' || cp == '\r') return false;
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || IsNonCharacter(cp);
}

bool IsPlainAscii(std::string_view s) {
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void AppendHtmlText(std::string& out, std::string_view text) {
    const bool ascii = IsPlainAscii(text);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = ascii ? static_cast<unsigned char>(text[i++]) : NextCodePoint(text, i);
        switch (cp) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: AppendUtf8(out, IsForbiddenInPage(cp) ? kReplacement : cp);
        }
    }
}

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    const bool ascii = IsPlainAscii(text);
    for (std::size_t i = 0; i < text.size();) {
        const char32_t cp = ascii ? static_cast<unsigned char>(text[i++]) : NextCodePoint(text, i);
        if (cp == '"' || cp == '\\') {
            out += '\\';
            out += static_cast<char>(cp);
        } else if (cp == '\n') {
            out += "\\n";
        } else if (cp == '\r') {
            out += "\\r";
        } else if (cp == '\t') {
            out += "\\t";
        } else if (cp < 0x20 || cp == '<' || cp == '>' || cp == '&' || (cp >= 0x7F && cp <= 0x9F) ||
                   cp == 0x2028 || cp == 0x2029 || IsNonCharacter(cp)) {
            // Non-characters may not stand in a page even escaped in JSON text, so
            // they are written as the replacement character.
            const char32_t shown = IsNonCharacter(cp) ? kReplacement : cp;
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(shown));
            out += escape;
        } else {
            AppendUtf8(out, cp);
        }
    }
    out += '"';
}

}  // namespace qv2::exporting
