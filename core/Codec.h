#pragma once
// Catalogue text is kept as the bytes of the file. Screen text is UTF-8. A catalogue
// text that is valid UTF-8 and holds non-ASCII bytes is taken as UTF-8; anything else
// as Windows-1252, the code page of the catalogues written on Windows. Going back,
// text is written as Windows-1252 when every character fits, so the files stay
// readable there, and as UTF-8 otherwise.
#include <cstddef>
#include <string>
#include <string_view>

namespace qv2::codec {

bool IsValidUtf8(std::string_view bytes);
std::string ToScreen(std::string_view catalogueBytes);
std::string ToCatalogue(std::string_view utf8);

// Screen text made safe to print on a terminal, where control characters would move
// the cursor, clear the screen or set the window title: every C0 control (tab and
// line ends too: the caller puts its own separators), DEL and every C1 control
// becomes a visible escape ("\x1b"); a byte that is not UTF-8 becomes U+FFFD.
std::string ToTerminal(std::string_view utf8);

// One UTF-8 sequence at i: its length, or 0 when it is not valid (overlong forms,
// surrogates and values above U+10FFFF are not valid).
std::size_t DecodeUtf8(std::string_view s, std::size_t i, char32_t& cp);
void AppendUtf8(std::string& out, char32_t cp);

// Windows-1252 byte to Unicode code point (the five unassigned bytes map to the C1
// controls of the same value) and back (-1 when the code point has no byte).
char32_t Cp1252ToUnicode(unsigned char byte);
int UnicodeToCp1252(char32_t codePoint);

}  // namespace qv2::codec
