#pragma once
// Runs qv2-cli (QV2_CLI_PATH, given by the build) as a process and collects what it
// prints; stderr follows stdout.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace qv2::test {

struct CliRun {
    int status;
    std::string out;
};

// env: assignments or a wrapper put before the command, e.g. "QV2_DRIVES=E=/x";
// program: another copy of qv2-cli.
inline CliRun RunCli(const std::string& args, const std::string& env = "", const std::string& program = QV2_CLI_PATH) {
    const std::string command = env + " " + program + " " + args + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

}  // namespace qv2::test
