// The lending commands: lend, getback, lent, available. They follow the rules of the
// commands panel and save the catalogue atomically.
#include <ostream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "collection/Lending.h"
#include "platform/sys/CatalogueFiles.h"
#include "core/Codec.h"
#include "core/Format.h"

namespace qv2::cli {
namespace {

// The disc of the number, or an error naming it.
CQVDisc* DiscOrError(CDiscList& catalogue, const std::string& command, const std::string& number,
                     std::ostream& err) {
    // The typed number is converted first, since the stored ones are in the catalogue's encoding.
    // The result points into `catalogue` and is null when nothing matches; the message is then
    // already printed, so callers just return 1.
    CQVDisc* disc = catalogue.FindDisc(codec::ToCatalogue(number));
    if (!disc) err << "qv2-cli " << command << ": the catalogue holds no disc number " << Printable(number) << '\n';
    return disc;
}

int Lend(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    ExpectArgs(args, 3, 3);
    // Taken before loading, so that no other writer holding to the lock can change the file
    // between this read and the save.
    const auto lock = LockCatalogue(args[0], "lend", err);
    const auto catalogue = LoadCatalogueFile(args[0]);
    const CQVDisc* disc = DiscOrError(*catalogue, "lend", args[1], err);
    if (!disc) return 1;
    const CQVDisc current = *disc;  // the rules read the shown disc, a copy
    const auto result = lending::Lend(*catalogue, current, codec::ToCatalogue(args[2]), TodayText());
    // Lent is the one status that goes on to the save. The others return 1 first, so the file
    // stays as it was; NoStoredDisc does so without a message here.
    switch (result.status) {
        case lending::LendStatus::AlreadyGivenAway: err << "qv2-cli lend: " << lending::kAlreadyGivenAway << '\n'; return 1;
        case lending::LendStatus::NoName: err << "qv2-cli lend: " << lending::kEnterName << '\n'; return 1;
        case lending::LendStatus::NoStoredDisc: return 1;
        case lending::LendStatus::Lent: break;
    }
    // A warning, not a failure: the disc is lent and the catalogue saved all the same.
    if (result.borrowersMissing) err << "qv2-cli lend: " << lending::kBorrowersMissing << '\n';
    SaveCatalogueFile(*catalogue, args[0]);
    // The message is built from the stored disc, because `current` is a copy made before the
    // lending and does not show it.
    out << Screen(lending::LentMessage(*result.stored)) << '\n';
    return 0;
}

// Takes a disc back under the lock, in the same steps as Lend: load, find, apply the rule to a
// copy of the disc, save. Success prints nothing, so the exit status tells the outcome.
int GetBack(const std::vector<std::string>& args, std::ostream&, std::ostream& err) {
    ExpectArgs(args, 2, 2);
    const auto lock = LockCatalogue(args[0], "getback", err);
    const auto catalogue = LoadCatalogueFile(args[0]);
    const CQVDisc* disc = DiscOrError(*catalogue, "getback", args[1], err);
    if (!disc) return 1;
    const CQVDisc current = *disc;
    const auto result = lending::GetBack(*catalogue, current, TodayText());
    if (result.status == lending::GetBackStatus::AlreadyAvailable) {
        err << "qv2-cli getback: " << lending::kAlreadyAvailable << '\n';
        return 1;
    }
    // Lets nothing but a completed return reach the save, including a status added later.
    if (result.status != lending::GetBackStatus::Returned) return 1;
    SaveCatalogueFile(*catalogue, args[0]);
    return 0;
}

int Lent(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    ExpectArgs(args, 1, 2);
    const auto catalogue = LoadCatalogueFile(args[0]);
    // An empty borrower stands for no filter by name, so giving "" as NAME is the same as leaving
    // it out.
    const std::string borrower = args.size() > 1 ? codec::ToCatalogue(args[1]) : std::string();
    const auto discs = lending::LentDiscs(*catalogue, borrower);
    if (discs.empty()) out << lending::kAllAvailable << '\n';
    // The pointers refer to discs owned by `catalogue`, which stays loaded until the function
    // returns.
    for (const CQVDisc* disc : discs) {
        out << Screen(disc->m_strName) << '\t' << Screen(disc->m_strNumber) << '\t' << Screen(disc->m_strLocation)
            << '\t' << Screen(disc->m_strLendDate) << '\n';
    }
    return 0;
}

// Reads without a lock, as nothing is written back. When no disc is at home the output is empty
// and the status still 0.
int Available(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    ExpectArgs(args, 1, 1);
    const auto catalogue = LoadCatalogueFile(args[0]);
    for (const CQVDisc* disc : lending::AvailableDiscs(*catalogue))
        out << Screen(disc->m_strName) << '\t' << Screen(disc->m_strNumber) << '\n';
    return 0;
}

const CliRegistration kLend{{"lend", "CATALOGUE NUMBER NAME",
                             "lend a disc at home to NAME today (remembers the borrower); prints name and date",
                             Lend}};
const CliRegistration kGetBack{{"getback", "CATALOGUE NUMBER", "take a lent disc back home today", GetBack}};
const CliRegistration kLent{{"lent", "CATALOGUE [NAME]",
                             "the discs away, or those lent to NAME: name, number, location, lend date "
                             "(tab-separated)",
                             Lent}};
const CliRegistration kAvailable{{"available", "CATALOGUE", "the discs at home: name, number (tab-separated)",
                                  Available}};

}  // namespace
}  // namespace qv2::cli
