#include <gtest/gtest.h>

#include <string>

#include "core/Text.h"

namespace {

using qv2::Text;

TEST(CompactText, HoldsAnyBytesAtEveryLength) {
    for (std::size_t n : {0u, 1u, 6u, 7u, 8u, 15u, 16u, 300u, 70000u}) {
        std::string s;
        for (std::size_t i = 0; i < n; ++i) s += static_cast<char>(i * 37 % 256);  // includes NUL bytes
        const Text t(s);
        EXPECT_EQ(t.size(), n);
        EXPECT_EQ(t.str(), s);
        Text copy = t;
        Text moved = std::move(copy);
        EXPECT_EQ(moved, t);
        EXPECT_TRUE(copy.empty());  // NOLINT: moved-from text is empty by design
    }
}

TEST(CompactText, AssignmentAndComparison) {
    Text a = "a rather long folder path\\";
    Text b = a;
    a = "short";
    EXPECT_EQ(a, "short");
    EXPECT_EQ(b, "a rather long folder path\\");
    b = b;  // self-assignment keeps the text
    EXPECT_EQ(b.view(), "a rather long folder path\\");
    EXPECT_LT(Text("abc"), Text("abd"));
    EXPECT_TRUE(Text("") == "");
}

}  // namespace
