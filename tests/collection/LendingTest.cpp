// The lending rules on a catalogue, without windows.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "collection/Lending.h"
#include "core/DiscList.h"

namespace {

namespace lending = qv2::lending;

// Checks lending and return of discs directly on a disc list. Lend and GetBack get a copy of a
// disc as it is shown, decide by that copy's location, and change the stored disc with the same
// number. A disc counts as at home when its location is exactly "home". Borrower names go into the
// list's settings, which SetUp prepares before each test. ReturnFromList and LentDiscs work on the
// list itself, by numbers and by location.
class Lending : public ::testing::Test {
protected:
    // Discs 1 and 3 are at home. Disc 4 differs just by its capital letter, 5 names a borrower and
    // 6 is empty, and these three count as lent.
    void SetUp() override {
        m_discs.EnsureSettings();
        Add("1", "One", "home");
        Add("3", "Three", "home");
        Add("4", "Four", "Home");
        Add("5", "Five", "Anna");
        Add("6", "Six", "");
    }
    CQVDisc& Add(const std::string& number, const std::string& name, const std::string& location) {
        auto disc = std::make_shared<CQVDisc>();
        disc->m_strNumber = number;
        disc->m_strName = name;
        disc->m_strLocation = location;
        m_discs.Append(disc);
        return *disc;
    }
    // The copy of a disc that the panes show.
    CQVDisc Current(const std::string& number) const { return *m_discs.FindDisc(number); }
    // Keeps the order of its input, so the comparisons check the order of the discs too.
    std::vector<std::string> Numbers(const std::vector<const CQVDisc*>& discs) const {
        std::vector<std::string> numbers;
        for (const CQVDisc* d : discs) numbers.push_back(d->m_strNumber);
        return numbers;
    }

    CDiscList m_discs;
};

TEST_F(Lending, LendStoresTheBorrowerAndTheDate) {
    const auto result = lending::Lend(m_discs, Current("3"), "Anna", "March 05 2003");
    ASSERT_EQ(result.status, lending::LendStatus::Lent);
    // The result points to the disc in the list, not to a copy, so a caller sees the change.
    ASSERT_EQ(result.stored, m_discs.FindDisc("3"));
    EXPECT_EQ(result.stored->m_strLocation, "Anna");
    EXPECT_EQ(result.stored->m_strLendDate, "March 05 2003");
    EXPECT_EQ(lending::LentMessage(*result.stored), "Anna March 05 2003");
    EXPECT_FALSE(result.borrowersMissing);
    EXPECT_EQ(m_discs.m_pSettings.BorrowerNames(), (std::vector<std::string>{"Anna"}));
}

TEST_F(Lending, LendRefusals) {
    struct Case {
        const char* what;
        std::string number;
        std::string name;
        lending::LendStatus status;
    };
    // The location is tested before the name: disc 5 with an empty name gives AlreadyGivenAway,
    // and NoName needs a disc at home.
    const Case cases[] = {
        {"lent to Anna", "5", "Bob", lending::LendStatus::AlreadyGivenAway},
        {"Home is not home", "4", "Bob", lending::LendStatus::AlreadyGivenAway},
        {"empty location is lent", "6", "Bob", lending::LendStatus::AlreadyGivenAway},
        {"lent before the name is checked", "5", "", lending::LendStatus::AlreadyGivenAway},
        {"no name", "1", "", lending::LendStatus::NoName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CQVDisc before = Current(c.number);
        const auto result = lending::Lend(m_discs, before, c.name, "May 01 2024");
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(m_discs.FindDisc(c.number)->m_strLocation, before.m_strLocation);
        EXPECT_EQ(m_discs.FindDisc(c.number)->m_strLendDate, "");
    }
    EXPECT_TRUE(m_discs.m_pSettings.BorrowerNames().empty());
}

// The checks read the shown copy, the change goes to the stored disc.
TEST_F(Lending, TheCurrentCopyDecides) {
    CQVDisc shown = Current("1");
    m_discs.FindDisc("1")->m_strLocation = "Bob";  // taken away behind the panes' back
    // The copy still says "home", so Lend accepts, and Carl replaces Bob in the stored disc.
    EXPECT_EQ(lending::Lend(m_discs, shown, "Carl", "d").status, lending::LendStatus::Lent);
    EXPECT_EQ(m_discs.FindDisc("1")->m_strLocation, "Carl");
    EXPECT_EQ(shown.m_strLocation, "home");

    // Number 99 is not stored. The location "home" lets Lend get past its location check to the
    // failing lookup; for GetBack the location must be a borrower for the same reason.
    CQVDisc gone = Current("1");
    gone.m_strNumber = "99";
    gone.m_strLocation = "home";
    EXPECT_EQ(lending::Lend(m_discs, gone, "Carl", "d").status, lending::LendStatus::NoStoredDisc);
    gone.m_strLocation = "Carl";
    EXPECT_EQ(lending::GetBack(m_discs, gone, "d").status, lending::GetBackStatus::NoStoredDisc);
}

TEST_F(Lending, BorrowersAreRememberedOnceAndAMissingListIsReported) {
    lending::Lend(m_discs, Current("1"), "Anna", "d");
    // Without the return the second loan to Anna would be refused and would prove nothing about
    // duplicates.
    lending::GetBack(m_discs, Current("1"), "d");
    lending::Lend(m_discs, Current("1"), "Anna", "d");
    lending::Lend(m_discs, Current("3"), "anna", "d");
    EXPECT_EQ(m_discs.m_pSettings.BorrowerNames(), (std::vector<std::string>{"Anna", "anna"}));

    lending::GetBack(m_discs, Current("1"), "d");
    // Drops the borrower list as well; Lend then reports it missing but does not create it anew.
    m_discs.m_pSettings.clear();
    const auto result = lending::Lend(m_discs, Current("1"), "Bob", "d");
    EXPECT_TRUE(result.borrowersMissing);
    EXPECT_EQ(result.status, lending::LendStatus::Lent);  // lending goes on
    EXPECT_EQ(m_discs.FindDisc("1")->m_strLocation, "Bob");
    EXPECT_EQ(m_discs.m_pSettings.Find("LendCombo"), nullptr);

    m_discs.m_pSettings.SetMapValue("LendCombo", "x", "y");  // a map is no list of names
    EXPECT_FALSE(lending::RememberBorrower(m_discs.m_pSettings, "Carl"));
}

TEST_F(Lending, GetBackStampsTheReturnButTheListKeepsTheLendDate) {
    lending::Lend(m_discs, Current("1"), "Anna", "March 05 2003");
    lending::Lend(m_discs, Current("3"), "Anna", "March 05 2003");

    const auto result = lending::GetBack(m_discs, Current("1"), "April 10 2003");
    ASSERT_EQ(result.status, lending::GetBackStatus::Returned);
    EXPECT_EQ(result.stored->m_strLocation, "home");
    EXPECT_EQ(result.stored->m_strLendDate, "April 10 2003");
    // Disc 1 is home again, so this call is refused and does not write its date.
    EXPECT_EQ(lending::GetBack(m_discs, Current("1"), "x").status, lending::GetBackStatus::AlreadyAvailable);
    EXPECT_EQ(m_discs.FindDisc("1")->m_strLendDate, "April 10 2003");

    // Sets the location to "home" without touching the date. Disc 4 goes from "Home" to "home",
    // and an unknown number is passed over.
    lending::ReturnFromList(m_discs, {"3", "4", "no such"});
    EXPECT_EQ(m_discs.FindDisc("3")->m_strLocation, "home");
    EXPECT_EQ(m_discs.FindDisc("3")->m_strLendDate, "March 05 2003");
    EXPECT_EQ(m_discs.FindDisc("4")->m_strLocation, "home");
}

TEST_F(Lending, ListsOfDiscsAtHomeAndAway) {
    EXPECT_EQ(Numbers(lending::AvailableDiscs(m_discs)), (std::vector<std::string>{"1", "3"}));
    // An empty name selects the discs not exactly at "home"; another name is matched with case, so
    // "anna" finds nothing while "Anna" finds disc 5.
    EXPECT_EQ(Numbers(lending::LentDiscs(m_discs, "")), (std::vector<std::string>{"4", "5", "6"}));
    EXPECT_EQ(Numbers(lending::LentDiscs(m_discs, "Anna")), (std::vector<std::string>{"5"}));
    EXPECT_TRUE(lending::LentDiscs(m_discs, "anna").empty());
    EXPECT_TRUE(lending::LentDiscs(m_discs, "Nobody").empty());
    // A filter of "home" lists what is at home, exactly as the filter says.
    EXPECT_EQ(Numbers(lending::LentDiscs(m_discs, "home")), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(lending::LentListTitle(""), "All Notavailble CD's");
    EXPECT_EQ(lending::LentListTitle("Anna"), "All CD's bei Anna");
}

}  // namespace
