// The command table: rows that the menu, the accelerators and the dispatch are made from.
#include <set>
#include <utility>

#include "shell/CommandIds.h"
#include "shell/CommandTable.h"
#include "tests/ui/UiFixture.h"

namespace qv2::test {
namespace {

// Faults a new row can bring in: a number used twice (one of the rows never runs), a
// key claimed twice (Qt then runs neither), a row that does nothing, a menu item
// without text.
TEST(CommandTable, RowsAreUniqueAndComplete) {
    std::set<int> ids;
    std::set<std::pair<std::string, int>> keys;
    for (const cmd::CCommand& row : cmd::CommandTable()) {
        SCOPED_TRACE(row.id);
        EXPECT_TRUE(ids.insert(row.id).second) << "command number used twice";
        EXPECT_NE(row.handler, nullptr);
        if (row.menu) {
            EXPECT_TRUE(row.text && *row.text);
        }
        for (const QKeySequence& key : row.keys)
            EXPECT_TRUE(keys.insert({key.toString().toStdString(), row.id}).second);
        EXPECT_EQ(cmd::FindCommand(row.id), &row);
    }
    std::set<std::string> claimed;
    for (const auto& [key, id] : keys) EXPECT_TRUE(claimed.insert(key).second) << key << " claimed twice";
    EXPECT_EQ(cmd::FindCommand(1), nullptr);
}

using CommandDispatch = UiTest;

TEST_F(CommandDispatch, ADisabledCommandDoesNotRun) {
    Start();
    EXPECT_FALSE(Doc()->OnCommand(cmd::kSmallIcons));
    EXPECT_EQ(Doc()->m_bLargeIcons, 0);
    EXPECT_TRUE(Doc()->OnCommand(cmd::kLargeIcons));
    EXPECT_EQ(Doc()->m_bLargeIcons, 1);
    EXPECT_EQ(Files()->iconSize(), QSize(32, 32));
    EXPECT_FALSE(Doc()->OnCommand(cmd::kLargeIcons));
    EXPECT_FALSE(Doc()->OnCommand(1));
}

// The document runs the application's rows too (New here), as the menu does.
TEST_F(CommandDispatch, TheDocumentRunsTheApplicationsRows) {
    Start({StandardCatalogue()});
    ASSERT_EQ(Doc()->Discs().size(), 3u);
    EXPECT_TRUE(Doc()->OnCommand(cmd::kFileNew));
    EXPECT_EQ(Doc()->Discs().size(), 0u);
    EXPECT_EQ(Tree()->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace qv2::test
