// qv2-cli: inspects and rewrites QV2 catalogues without a window.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>

#include "CliCommands.h"
#include "platform/sys/ChunkPages.h"

namespace {

void PrintHelp(std::ostream& out) {
    out << "qv2-cli - the QV2 disc catalogue from the command line\n\n"
           "Usage: qv2-cli COMMAND [ARGUMENTS]\n\nCommands:\n";
    auto commands = qv2::cli::Commands();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : commands) {
        out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
    }
    out << "\nText is printed as UTF-8, control characters as escapes (\\x1b).\n"
           "Exit status: 0 done, 1 failed, 2 wrong command line.\n";
}

#ifdef QV2_CLI_ALL
// This program has the catalogue commands only, so it starts without the libraries of
// the network, CD audio and other programs' formats; every other command line (and the
// help, which lists them all) goes to the program that has every command, installed
// at a fixed place beside this one.
[[noreturn]] void HandToTheProgramWithEveryCommand(char** argv) {
    std::string self(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", self.data(), self.size());
    self.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    const std::string all = self.substr(0, self.rfind('/') + 1) + QV2_CLI_ALL;
    ::execv(all.c_str(), argv);
    std::cerr << "qv2-cli: could not start " << qv2::cli::Printable(all) << ": " << std::strerror(errno) << '\n';
    std::exit(1);
}
#endif

}  // namespace

int main(int argc, char** argv) {
#ifdef QV2_CLI_ALL
    if (argc < 2 || std::none_of(qv2::cli::Commands().begin(), qv2::cli::Commands().end(),
                                 [&](const auto& command) { return command.name == argv[1]; }))
        HandToTheProgramWithEveryCommand(argv);
#endif
    qv2::platform::UseSystemPagesForChunks();
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        PrintHelp(std::cerr);
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp(std::cout);
        return 0;
    }
    for (const auto& command : qv2::cli::Commands()) {
        if (command.name != args[0]) continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        try {
            return command.run(rest, std::cout, std::cerr);
        } catch (const qv2::cli::UsageError& e) {
            std::cerr << "qv2-cli " << command.name << ": " << qv2::cli::Printable(e.text) << "\nUsage: qv2-cli " << command.name
                      << ' ' << command.usage << '\n';
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "qv2-cli " << command.name << ": " << qv2::cli::Printable(e.what()) << '\n';
            return 1;
        }
    }
    std::cerr << "qv2-cli: unknown command \"" << qv2::cli::Printable(args[0]) << "\" (see qv2-cli --help)\n";
    return 2;
}
