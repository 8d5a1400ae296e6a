#pragma once
// The lending rules: a disc is at home when its location is exactly "home"; otherwise
// the location is the borrower's name. Lending and taking back from the commands panel
// stamp the date; taking back from the list of lent discs keeps the date of the lending.
#include <string>
#include <string_view>
#include <vector>

class CDiscList;
class CQVDisc;

namespace qv2 {
class CSettingsMap;
}

namespace qv2::lending {

inline constexpr const char* kAlreadyGivenAway = "This CD is already given away.";
inline constexpr const char* kEnterName = "Please, enter a name.";
inline constexpr const char* kBorrowersMissing = "CCommandsView::OnButtonLend()  #Map Lookup";
inline constexpr const char* kAlreadyAvailable = "This CD is already is available.";
inline constexpr const char* kAllAvailable = "All Discs are available";

enum class LendStatus { Lent, AlreadyGivenAway, NoName, NoStoredDisc };

struct CLendResult {
    LendStatus status = LendStatus::NoStoredDisc;
    bool borrowersMissing = false;  // no "LendCombo" list: the name was not remembered
    CQVDisc* stored = nullptr;      // the lent disc of the catalogue
};

// Lends the current disc to the name. The checks read `current` (the copy the panes
// show); the change goes to the catalogue's disc of the same number.
CLendResult Lend(CDiscList& discs, const CQVDisc& current, const std::string& name, const std::string& today);
// The text shown after lending: the borrower, a blank and the lend date.
std::string LentMessage(const CQVDisc& disc);

enum class GetBackStatus { Returned, AlreadyAvailable, NoStoredDisc };

struct CGetBackResult {
    GetBackStatus status = GetBackStatus::NoStoredDisc;
    CQVDisc* stored = nullptr;
};

// Takes the current disc back home and stamps the date of return.
CGetBackResult GetBack(CDiscList& discs, const CQVDisc& current, const std::string& today);
// Takes the discs of these numbers back home; their lend dates stay.
void ReturnFromList(CDiscList& discs, const std::vector<std::string>& numbers);

// Appends the name to the remembered borrowers unless it is there already; false when
// the catalogue has no such list.
bool RememberBorrower(CSettingsMap& settings, const std::string& name);

// The discs at home, in list order.
std::vector<const CQVDisc*> AvailableDiscs(const CDiscList& discs);
// The discs away, in list order: all of them, or those whose location is exactly the
// borrower's name.
std::vector<const CQVDisc*> LentDiscs(const CDiscList& discs, std::string_view borrower);
// The title of the list of lent discs once it shows a disc.
std::string LentListTitle(std::string_view borrower);

}  // namespace qv2::lending
