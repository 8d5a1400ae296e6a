/*
 * Appends screen text to a caller's buffer in the form a CSV field, an HTML page or a JSON string
 * needs. The HTML and JSON writers work alike: printable ASCII is walked byte by byte, other text
 * is decoded one code point at a time, and each character is then escaped, replaced or copied.
 * JoinedCategories differs in taking catalogue text; its result is screen text that still has to
 * go through one of the writers.
 */
#include "export/ExportText.h"

#include <cstdint>
#include <cstdio>

#include "core/Codec.h"

namespace qv2::exporting {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes the code point at i and advances; a byte that starts no valid sequence
// reads as U+FFFD (screen text is valid UTF-8, this is only a guard).
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    char32_t cp = 0;
    const std::size_t length = codec::DecodeUtf8(s, i, cp);
    if (length == 0) {
        // Skipping a single byte lets the callers' loops end on broken input and keeps what
        // follows: the bytes FF 41 read as U+FFFD, then A.
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

using codec::AppendUtf8;

// Besides the block at U+FDD0, the mask catches the last two code points of every plane: 0x1FFFE
// and 0x1FFFF both give 0xFFFE.
bool IsNonCharacter(char32_t cp) { return (cp >= 0xFDD0 && cp <= 0xFDEF) || (cp & 0xFFFE) == 0xFFFE; }

// Characters an HTML page may not hold as text.
bool IsForbiddenInPage(char32_t cp) {
    if (cp == '\t' || cp == '\n' || cp == '\r') return false;
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || IsNonCharacter(cp);
}

// Tabs and line ends also count as not plain. Such text merely takes the decoding path, which
// handles them, so the answer affects speed and not the output.
bool IsPlainAscii(std::string_view s) {
    for (char c : s) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || b < 0x20 || b == 0x7F) return false;
    }
    return true;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text) {
    // Text with none of these characters is copied as it is; 7" mix becomes "7"" mix".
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
            // Backslash, u, four hex digits and the terminator need seven bytes. Four digits are
            // enough because the largest value that gets here is U+FFFD, put in for a
            // non-character.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(shown));
            out += escape;
        } else {
            AppendUtf8(out, cp);
        }
    }
    out += '"';
}

std::string JoinedCategories(const std::vector<std::string>& categories) {
    std::string joined;
    for (const auto& name : categories) {
        // Looks at the text so far, not the position, so empty names at the front leave no
        // separator behind.
        if (!joined.empty()) joined += "; ";
        joined += codec::ToScreen(name);
    }
    return joined;
}

}  // namespace qv2::exporting
