/*
 * Checks the text rules for disc numbers and completion lists on plain strings, without a window:
 * which texts pass as digits, which give a number to find, and which names are offered and in what
 * order.
 */
#include <gtest/gtest.h>

#include "collection/CommandsRules.h"

namespace qv2::commands {
namespace {

// The empty text passes here, while ParseFindNumber refuses it.
TEST(CommandsRules, NumberTextIsDigitsOnly) {
    for (const char* yes : {"", "0", "12", "007"}) EXPECT_TRUE(IsNumberText(yes)) << yes;
    for (const char* no : {"1a", "a1", " 1", "-1", "1.5", "1 2"}) EXPECT_FALSE(IsNumberText(no)) << no;
}

TEST(CommandsRules, FindNumberIsAWholeNumberFrom1To2147483647) {
    const struct {
        const char* text;
        std::optional<int> value;
    } cases[] = {{"1", 1}, {"7", 7}, {" 42 ", 42}, {"+5", 5}, {"007", 7}, {"2147483647", 2147483647},
                 {"2147483648", std::nullopt}, {"99999999999", std::nullopt}, {"0", std::nullopt},
                 {"", std::nullopt}, {"-3", std::nullopt}, {"12a", std::nullopt}, {"1 2", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ParseFindNumber(c.text), c.value) << c.text;
}

TEST(CommandsRules, CompletionOffersLongerNamesStartingWithTheTextAndTheTextItself) {
    const std::vector<std::string> names = {"abc", "ab", "xab", "Ab", "a"};
    EXPECT_EQ(CompletionMatches("ab", names), (std::vector<std::string>{"abc", "ab"}));
    EXPECT_EQ(CompletionMatches("", names), names);
    EXPECT_EQ(CompletionMatches("abcd", names), (std::vector<std::string>{}));
    // Case is ignored when sorting: by byte value "B" would come before "ab", but here it ends up
    // last.
    std::vector<std::string> sorted = {"abc", "Ab", "ab", "B"};
    SortDropDown(sorted);
    EXPECT_EQ(sorted, (std::vector<std::string>{"Ab", "ab", "abc", "B"}));
}

}  // namespace
}  // namespace qv2::commands
