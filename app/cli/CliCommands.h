#pragma once
// Subcommands of qv2-cli. Each command file registers its commands with a static
// CliRegistration, so adding a command touches only its own file and the build.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class CDiscList;

namespace qv2::cli {

// Thrown for a wrong command line; main prints it with the usage and exits with 2.
struct UsageError {
    std::string text;
};

struct CliCommand {
    std::string name;
    std::string usage;    // arguments after the name, e.g. "FILE NUMBER"
    std::string summary;  // one line for --help
    int (*run)(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

std::vector<CliCommand>& Commands();

struct CliRegistration {
    explicit CliRegistration(CliCommand command) { Commands().push_back(std::move(command)); }
};

// The process ends right after its command, so a loaded catalogue is left for the exit
// to reclaim instead of being freed record by record (a tenth of a run on a million
// records). It stays reachable, so leak checkers do not count it.
CDiscList& KeepUntilExit(std::unique_ptr<CDiscList> catalogue);

// Screen (UTF-8) form of catalogue text.
std::string Screen(const std::string& catalogueText);

}  // namespace qv2::cli
