/*
 * Checks the sort rules of the lists without a window: how two texts compare under a kind, how a
 * signed kind turns the order round, and how header clicks alternate. The comparison tests build
 * up from CompareTexts over CompareRows to SortsBefore, which is run through a real stable sort.
 * The click tests work on a bare SortState map and look at both the returned order and the stored
 * text.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "widgets/SortKinds.h"

using namespace qv2::listui;

namespace {

struct CompareCase {
    int kind;
    const char* a;
    const char* b;
    int expected;
};

class CompareTextsTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTextsTest, FollowsTheKind) {
    const auto& c = GetParam();
    EXPECT_EQ(CompareTexts(c.kind, c.a, c.b), c.expected) << c.kind << " '" << c.a << "' '" << c.b << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, CompareTextsTest,
    ::testing::Values(
        // integer: leading digits, no digits reads 0
        CompareCase{1, "12", "9", 1}, CompareCase{1, "9", "12", -1}, CompareCase{1, "7 CDs", "7", 0},
        CompareCase{1, "abc", "0", 0}, CompareCase{1, "-3", "2", -1},
        CompareCase{1, "2147483647", "-2147483648", 1},  // no overflow of a - b
        // text: A-Z folded only
        CompareCase{2, "apple", "Banana", -1}, CompareCase{2, "BANANA", "banana", 0}, CompareCase{2, "cherry", "Banana", 1},
        CompareCase{2, "\xe9t\xe9", "zoo", 1},  // other bytes by value
        // leading number before the first blank
        CompareCase{5, "10.000 MB", "9.500 MB", 1}, CompareCase{5, "9.500 MB", "10.000 MB", -1},
        CompareCase{5, "1.000 MB", "1.000 MB", 1},  // never "equal"
        CompareCase{5, "12.5", "3.000 MB", -1},      // no blank reads 0
        // unknown kinds compare nothing
        CompareCase{3, "a", "b", 0}, CompareCase{0, "a", "b", 0}));

// The size of the number picks the kind and its sign the direction. "1" against "9" gives -1 under
// kind 1, and the same pair gives 1 under kind -1.
TEST(CompareRows, NegativeKindReverses) {
    EXPECT_EQ(CompareRows("1", "9", 1), -1);
    EXPECT_EQ(CompareRows("1", "9", -1), 1);
    EXPECT_EQ(CompareRows("apple", "Banana", -2), 1);
    EXPECT_EQ(CompareRows("2.000 MB", "1.000 MB", -5), -1);
}

// Works on its own copy of the texts. The standard sort requires a strict weak order, so
// SortsBefore must answer false for two equal rows.
std::vector<std::string> Sorted(std::vector<std::string> texts, int signedKind) {
    std::stable_sort(texts.begin(), texts.end(),
                     [signedKind](const std::string& a, const std::string& b) { return SortsBefore(a, b, signedKind); });
    return texts;
}

TEST(SortsBefore, OrdersByTheKind) {
    EXPECT_EQ(Sorted({"1", "12", "9"}, -1), (std::vector<std::string>{"12", "9", "1"}));
    EXPECT_EQ(Sorted({"12", "9", "1"}, 1), (std::vector<std::string>{"1", "9", "12"}));
    EXPECT_EQ(Sorted({"cherry", "apple", "Banana"}, 2), (std::vector<std::string>{"apple", "Banana", "cherry"}));
    EXPECT_EQ(Sorted({"9.500 MB", "10.000 MB", "0.001 MB"}, 5),
              (std::vector<std::string>{"0.001 MB", "9.500 MB", "10.000 MB"}));
    EXPECT_TRUE(Sorted({}, 5).empty());
}

TEST(SortsBefore, EqualNumbersAreAStrictWeakOrderInBothDirections) {
    // Many equal figures: a comparator that says "before" for equal rows breaks the sort.
    std::vector<std::string> texts(200, "1.000 MB");
    texts[17] = "0.500 MB";
    texts[150] = "2.000 MB";
    for (int kind : {5, -5}) {
        // A row must not come before itself, in either direction.
        for (const auto& t : texts) EXPECT_FALSE(SortsBefore(t, t, kind));
        const auto sorted = Sorted(texts, kind);
        EXPECT_EQ(sorted.front(), kind > 0 ? "0.500 MB" : "2.000 MB");
        EXPECT_EQ(sorted.back(), kind > 0 ? "2.000 MB" : "0.500 MB");
    }
}

TEST(ClickColumn, AlternatesStartingDescendingWithTheUpwardMark) {
    SortState state;
    ResetSortState(state, 3);
    EXPECT_EQ(state.at("column1"), "false");
    EXPECT_EQ(state.at("column3"), "false");
    EXPECT_EQ(state.count("column4"), 0u);

    // A stored "false" gives a descending sort and turns into "true"; the next click reads "true",
    // sorts ascending and stores "false" again.
    auto first = ClickColumn(state, 1);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->ascending);
    EXPECT_TRUE(first->markUp);
    EXPECT_EQ(state.at("column2"), "true");

    auto second = ClickColumn(state, 1);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->ascending);
    EXPECT_FALSE(second->markUp);
    EXPECT_EQ(state.at("column2"), "false");
}

TEST(ClickColumn, MissingOrOddStateDoesNothing) {
    SortState state;
    ResetSortState(state, 1, true);
    // Only "column1" exists here, while index 3 would need "column4".
    EXPECT_FALSE(ClickColumn(state, 3));
    // A value that is neither "true" nor "false" gives no order and is left as it is, not reset.
    state["column1"] = "maybe";
    EXPECT_FALSE(ClickColumn(state, 0));
    EXPECT_EQ(state.at("column1"), "maybe");
}

}  // namespace
