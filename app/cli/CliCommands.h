#pragma once
// Subcommands of qv2-cli. Each command file registers its commands with a static
// CliRegistration, so adding a command touches only its own file and the build.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/sys/CatalogueLock.h"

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

// Every text that is not the program's own is printed through one of these: catalogue
// text (its screen form) and other outside text (UTF-8 from servers, file names,
// error texts that quote a file), with control characters shown as escapes, so no
// printed text can drive the terminal. The catalogue keeps its bytes.
std::string Screen(const std::string& catalogueText);
std::string Printable(const std::string& text);

// A wrong number of arguments (other than options) is a usage error.
void ExpectArgs(const std::vector<std::string>& args, std::size_t min, std::size_t max);
inline void ExpectArgs(const std::vector<std::string>& args, std::size_t n) { ExpectArgs(args, n, n); }

// The writers' lock of a catalogue, held by a command from reading it to saving it.
// Waits for another writer (saying so on `err` after a few seconds) unless `wait` is
// false; then a held lock is an error.
std::unique_ptr<platform::CatalogueLock> LockCatalogue(const std::string& path, const std::string& command,
                                                       std::ostream& err, bool wait = true);

}  // namespace qv2::cli
