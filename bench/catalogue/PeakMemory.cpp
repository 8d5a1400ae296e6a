// qv2-catalogue-peak FILE: loads the catalogue and prints the peak resident memory
// it took, beside the file's size.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "platform/sys/CatalogueFiles.h"

namespace {
// Finds the status line that starts with key and returns its number, or 0 without such a line.
// std::stol skips the blanks and stops at the unit, so "VmRSS:   5120 kB" gives 5120.
long StatusKiB(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::string(key).size()));
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: qv2-catalogue-peak FILE\n";
        return 2;
    }
    // Resident memory now, against the highest the process has reached by the end of loading: the
    // difference includes buffers the loader has already freed.
    const long before = StatusKiB("VmRSS:");
    const auto list = qv2::LoadCatalogueFile(argv[1]);
    const long peak = StatusKiB("VmHWM:");
    const double fileMiB = static_cast<double>(std::filesystem::file_size(argv[1])) / 1048576.0;
    const double loadMiB = static_cast<double>(peak - before) / 1024.0;
    std::cout << "file " << fileMiB << " MiB, " << list->FileRecordCount() << " records, peak for loading "
              << loadMiB << " MiB (" << loadMiB / fileMiB << " x file), process peak "
              << static_cast<double>(peak) / 1024.0 << " MiB\n";
    return 0;
}
