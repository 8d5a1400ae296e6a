// The gap report over disc number texts.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/Gaps.h"
#include "core/DiscList.h"

namespace {

using Texts = std::vector<std::string>;

// Checks which numbers the gap report calls free for a list of discs. FindGaps tries 1 up to the
// number of the last disc in the list, read like atoi, and leaves out those whose exact decimal
// text some disc carries. The report holds the listed texts, cut at a row limit, and the total,
// which is not cut. The order given to Numbered matters, because its last entry sets the bound.
CDiscList Numbered(const Texts& numbers) {
    CDiscList discs;
    for (const auto& number : numbers) {
        auto disc = std::make_shared<CQVDisc>();
        disc->m_strNumber = number;
        disc->m_strLocation = "home";
        discs.Append(disc);
    }
    return discs;
}

TEST(Gaps, FreeNumbersUpToTheLastDisc) {
    struct Case {
        const char* what;
        Texts numbers;
        Texts gaps;
    };
    const Case cases[] = {
        {"holes", {"1", "2", "5", "7"}, {"3", "4", "6"}},
        {"no hole, nothing above the last", {"1", "2", "3", "4"}, {}},
        {"05 does not fill 5", {"1", "05", "6"}, {"2", "3", "4", "5"}},
        {"+3 and blanks do not fill 3", {"+3", " 3", "3 ", "4"}, {"1", "2", "3"}},
        {"last disc not a number", {"1", "3", "abc"}, {}},
        {"last disc 0", {"2", "0"}, {}},
        {"last disc empty", {"2", ""}, {}},
        {"last disc negative", {"2", "-4"}, {}},
        {"last disc smaller ends the report", {"1", "9", "4"}, {"2", "3"}},
        {"last disc read like atoi", {"1", " 4abc"}, {"2", "3", "4"}},
        {"duplicates count once", {"2", "2", "4"}, {"1", "3"}},
        {"one disc", {"3"}, {"1", "2"}},
    };
    // Reading the bound is looser than matching a disc: " 4abc" ends the report at 4, yet 4 itself
    // is free because no disc has the text "4".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CDiscList discs = Numbered(c.numbers);
        const auto report = qv2::gaps::FindGaps(discs);
        EXPECT_EQ(report.gaps, c.gaps);
        EXPECT_EQ(report.total, c.gaps.size());
        EXPECT_EQ(report.empty(), c.gaps.empty());
    }
    EXPECT_TRUE(qv2::gaps::FindGaps(CDiscList()).empty());
}

// The same result as testing every candidate's "%d" text against every disc.
TEST(Gaps, MatchesTheWalkOverEveryCandidate) {
    Texts numbers;
    // Zero-padded numbers fill nothing, so 7 and 14 stay free although 07 and 014 exist, while 21
    // is taken by its plain text.
    for (int i = 1; i <= 300; ++i) {
        if (i % 3 == 0) numbers.push_back(std::to_string(i));
        if (i % 7 == 0) numbers.push_back("0" + std::to_string(i));
    }
    // Put last to end the report at 250; the larger numbers before it, up to 300, do not extend
    // it.
    numbers.push_back("250");
    const CDiscList discs = Numbered(numbers);
    Texts walked;
    for (int i = 1; i <= 250; ++i) {
        if (!discs.HasDisc(std::to_string(i))) walked.push_back(std::to_string(i));
    }
    EXPECT_EQ(qv2::gaps::FindGaps(discs).gaps, walked);
}

TEST(Gaps, AFarLastNumberListsTheFirstRowsAndCountsTheRest) {
    const CDiscList discs = Numbered({"1", "3", "2000000000"});
    const auto report = qv2::gaps::FindGaps(discs);
    ASSERT_EQ(report.gaps.size(), qv2::gaps::kRowLimit);
    EXPECT_EQ(report.gaps.front(), "2");
    EXPECT_EQ(report.gaps[1], "4");
    // 2 is the first row, and the other 99999 run from 4, which ends at 100002.
    EXPECT_EQ(report.gaps.back(), "100002");
    EXPECT_EQ(report.total, 2000000000u - 3u);
    EXPECT_EQ(report.NotListed(), 2000000000u - 3u - qv2::gaps::kRowLimit);
    EXPECT_EQ(qv2::gaps::NotListedText(report.NotListed()), "... 1999899997 more");

    // Beyond the int range the bound stops where atoi's value does.
    const CDiscList huge = Numbered({"99999999999"});
    EXPECT_EQ(qv2::gaps::GapBound(huge), 2147483647);
    // The smaller row limit cuts the list to two texts and leaves the total alone.
    EXPECT_EQ(qv2::gaps::FindGaps(huge, 2).total, 2147483647u);
    EXPECT_EQ(qv2::gaps::FindGaps(huge, 2).gaps, (Texts{"1", "2"}));
}

}  // namespace
