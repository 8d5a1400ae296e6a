#include <gtest/gtest.h>

#include "core/Codec.h"
#include "core/TextRules.h"

namespace {

using namespace qv2::codec;

TEST(Codec, ReadsWindows1252AndUtf8) {
    struct Case { const char* bytes; const char* screen; };
    const Case cases[] = {
        {"plain", "plain"},
        {"Caf\xe9", "Caf\xc3\xa9"},                      // Windows-1252 é
        {"\x80 \x99 \x9f", "\xe2\x82\xac \xe2\x84\xa2 \xc5\xb8"},  // € ™ Ÿ
        {"\x81", "\xc2\x81"},                             // unassigned byte keeps its value
        {"Caf\xc3\xa9", "Caf\xc3\xa9"},                   // already UTF-8
        {"\xe2\x82", "\xc3\xa2\xe2\x80\x9a"},             // broken UTF-8 reads as Windows-1252
        {"\xc0\xaf", "\xc3\x80\xc2\xaf"},                 // overlong form is not UTF-8
    };
    for (const auto& c : cases) EXPECT_EQ(ToScreen(c.bytes), c.screen) << c.bytes;
}

TEST(Codec, TerminalTextShowsControlsAsEscapes) {
    using namespace std::string_literals;
    struct Case { std::string text; std::string shown; };
    const Case cases[] = {
        {"plain e:\\music\\ \\x1b", "plain e:\\music\\ \\x1b"},  // backslashes stay as they are
        {"Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"\x1b[2J\x1b]0;title\x07", "\\x1b[2J\\x1b]0;title\\x07"},  // clear screen, window title
        {"a\0b"s, "a\\x00b"},
        {"a\rb\bc\td\ne\x1f", "a\\x0db\\x08c\\x09d\\x0ae\\x1f"},
        {"\x7f", "\\x7f"},
        {"\xc2\x80\xc2\x9b[2J\xc2\x9f", "\\x80\\x9b[2J\\x9f"},  // C1, the one-byte CSI among them
        {"\xc2\xa0", "\xc2\xa0"},                              // no-break space is text
        {"\xff", "\xef\xbf\xbd"},
        {"a\xe2\x82", "a\xef\xbf\xbd\xef\xbf\xbd"},            // a sequence cut short
        {"\xc0\xaf", "\xef\xbf\xbd\xef\xbf\xbd"},              // overlong form
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ToTerminal(c.text), c.shown) << c.text;
}

TEST(Codec, WritesWindows1252WhenEverythingFits) {
    struct Case { const char* screen; const char* bytes; };
    const Case cases[] = {
        {"Caf\xc3\xa9", "Caf\xe9"},
        {"\xe2\x82\xac 5", "\x80 5"},
        {"\xe6\x97\xa5\xe6\x9c\xac", "\xe6\x97\xa5\xe6\x9c\xac"},  // 日本 does not fit: UTF-8
        {"\xc3\x83\xc2\xa9", "\xc3\x83\xc2\xa9"},  // "Ã©" would read back as "é" in Windows-1252: UTF-8
        {"ascii", "ascii"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToCatalogue(c.screen), c.bytes) << c.screen;
        EXPECT_EQ(ToScreen(ToCatalogue(c.screen)), c.screen) << c.screen;
    }
}

TEST(Codec, EveryWindows1252ByteRoundTrips) {
    for (int b = 1; b < 256; ++b) {
        const std::string bytes(1, static_cast<char>(b));
        EXPECT_EQ(ToCatalogue(ToScreen(bytes)), bytes) << b;
    }
}

TEST(TextRules, FoldOnlyAsciiLetters) {
    EXPECT_TRUE(qv2::EqualsIgnoreCase("Music\\ROCK", "music\\rock"));
    EXPECT_FALSE(qv2::EqualsIgnoreCase("\xc9", "\xe9"));  // É and é stay different
    EXPECT_LT(qv2::CompareIgnoreCase("abc", "ABD"), 0);
    EXPECT_GT(qv2::CompareIgnoreCase("abcd", "ABC"), 0);
    EXPECT_EQ(qv2::AsciiLower("E:\\Music\\\xc9"), "e:\\music\\\xc9");
    EXPECT_TRUE(qv2::StartsWithIgnoreCase("TRACK01.cda", "track"));
}

}  // namespace
