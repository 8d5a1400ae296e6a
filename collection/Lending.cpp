/*
 * Lends discs out and takes them back by rewriting two texts of a disc, its location and its lend
 * date. Lend and GetBack test the state on the disc passed in, but write to the one FindDisc
 * returns for its number. Outcomes go back as status values, so messages are left to the calling
 * code. The two list functions read the same location to tell discs at home from those away.
 */
#include "collection/Lending.h"

#include <algorithm>

#include "core/DiscList.h"
#include "core/Settings.h"

namespace qv2::lending {

// False means that no list is stored under the key, and none is created. A name already in the
// list gives true and is not added twice.
bool RememberBorrower(CSettingsMap& settings, const std::string& name) {
    const CSettingValue* remembered = settings.Find(kLendComboKey);
    if (!remembered || remembered->kind != CSettingValue::Kind::List) return false;
    if (std::find(remembered->list.begin(), remembered->list.end(), name) == remembered->list.end()) {
        // Find returns a const value, so the list is copied, extended and stored again as a whole.
        StringList names = remembered->list;
        names.push_back(name);
        settings.SetList(kLendComboKey, std::move(names));
    }
    return true;
}

CLendResult Lend(CDiscList& discs, const CQVDisc& current, const std::string& name, const std::string& today) {
    CLendResult result;
    if (!current.IsAvailable()) {
        result.status = LendStatus::AlreadyGivenAway;
        return result;
    }
    if (name.empty()) {
        result.status = LendStatus::NoName;
        return result;
    }
    result.stored = discs.FindDisc(current.m_strNumber);
    // An unknown number leaves stored null and the status at its initial value; nothing has been
    // changed by then.
    if (!result.stored) return result;
    // A missing borrower list does not stop the lending; it is just reported in the result.
    result.borrowersMissing = !RememberBorrower(discs.m_pSettings, name);
    result.stored->m_strLocation = name;
    result.stored->m_strLendDate = today;
    result.status = LendStatus::Lent;
    return result;
}

std::string LentMessage(const CQVDisc& disc) { return disc.m_strLocation + " " + disc.m_strLendDate; }

CGetBackResult GetBack(CDiscList& discs, const CQVDisc& current, const std::string& today) {
    CGetBackResult result;
    if (current.IsAvailable()) {
        result.status = GetBackStatus::AlreadyAvailable;
        return result;
    }
    result.stored = discs.FindDisc(current.m_strNumber);
    if (!result.stored) return result;
    result.stored->m_strLocation = CQVDisc::kHome;
    // The lend date now holds the day of return, unlike in ReturnFromList, which leaves the date
    // alone.
    result.stored->m_strLendDate = today;
    result.status = GetBackStatus::Returned;
    return result;
}

void ReturnFromList(CDiscList& discs, const std::vector<std::string>& numbers) {
    for (const auto& number : numbers) {
        // Numbers without a disc are skipped, and the others are still returned.
        if (CQVDisc* disc = discs.FindDisc(number)) disc->m_strLocation = CQVDisc::kHome;
    }
}

// The pointers belong to the disc list and are valid only as long as it keeps those discs.
std::vector<const CQVDisc*> AvailableDiscs(const CDiscList& discs) {
    std::vector<const CQVDisc*> taken;
    for (const auto& disc : discs) {
        if (disc->IsAvailable()) taken.push_back(disc.get());
    }
    return taken;
}

std::vector<const CQVDisc*> LentDiscs(const CDiscList& discs, std::string_view borrower) {
    std::vector<const CQVDisc*> taken;
    for (const auto& disc : discs) {
        // A borrower must match the whole location, case included: "Ann" does not find "Ann B" or
        // "ann". An empty borrower means no filter, not an empty location.
        const bool take = borrower.empty() ? !disc->IsAvailable() : disc->m_strLocation == borrower;
        if (take) taken.push_back(disc.get());
    }
    return taken;
}

std::string LentListTitle(std::string_view borrower) {
    return borrower.empty() ? std::string("All Notavailble CD's") : "All CD's bei " + std::string(borrower);
}

}  // namespace qv2::lending
