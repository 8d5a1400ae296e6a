/*
 * Supplies the export tests with a catalogue of known content and with the means to run other
 * programs and read their answers. The catalogue is built anew on each call, so a test may change
 * its copy freely. Output of a child process is collected as raw bytes, and the hex form printed
 * by the reading script is turned back into records that can be compared with the expected rows.
 * The expected texts and totals in the tests are tied to the values here, so a change to a disc or
 * file must be carried over to them.
 */
#pragma once
// A small catalogue whose texts hold everything an export must carry through:
// commas, quotes, line breaks, Windows-1252 and UTF-8 names, a disc without files.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/DiscList.h"

namespace qv2::test {

// The drive is the folder up to its first backslash: "e:\x\" gives "e:". A folder without a
// backslash would be taken whole.
inline CQVFileData ExportFile(const std::string& folder, const std::string& name, const std::string& size,
                              std::vector<std::string> categories = {}) {
    CQVFileData f;
    f.m_strFolder = folder;
    f.m_strFileName = name;
    f.m_strSize = size;
    f.m_strDrive = folder.substr(0, folder.find('\\'));
    f.m_categories = std::move(categories);
    return f;
}

// The order of the discs matters, as tests pick them by index: 0 has four files, 1 has one and 2
// has none.
inline CDiscList ExportCatalogue() {
    CDiscList list;
    list.EnsureSettings();
    auto one = std::make_shared<CQVDisc>();
    one->m_strNumber = "1";
    one->m_strName = "Mixed, \"quoted\" set";
    one->m_strLocation = "Anna";
    one->m_strLendDate = "March 05 2003";
    one->m_strSavedAt = "March 01 2003";
    one->m_strNotes = "first line\r\nsecond <line> & more";
    one->m_strTree = "1 Mixed, \"quoted\" set\r\n\tx\r\n\t\tdeep\r\n\tcaf\xe9\r\n";
    one->m_categories = {"Music"};
    one->m_files.push_back(ExportFile("e:\\x\\", "a,b.txt", "10", {"Rock", "Best"}));
    one->m_files.push_back(ExportFile("e:\\x\\deep\\", "say \"hi\".mp3", "2097152"));
    // Here \xe9 and \x80 are Windows-1252 bytes for é and the euro sign, which the exports must
    // turn into UTF-8. The category holds a line break to force quoting in CSV.
    one->m_files.push_back(ExportFile("e:\\caf\xe9\\", "Caf\xe9 \x80uro.txt", "3", {"two\r\nlines"}));
    // This name is UTF-8 already and must not be converted a second time. The literal is split
    // because the following "e" would otherwise be read as part of the hex escape.
    one->m_files.push_back(ExportFile("e:\\", "Gr\xc3\xbc\xc3\x9f" "e </script> & co.txt", "0"));
    list.Append(one);
    auto two = std::make_shared<CQVDisc>();
    two->m_strNumber = "05";
    two->m_strName = "Plain";
    two->m_strLocation = "home";
    two->m_strSavedAt = "April 10 2004";
    two->m_strTree = "05 Plain\r\n";
    two->m_files.push_back(ExportFile("f:\\", "readme", "123456789012"));
    list.Append(two);
    auto empty = std::make_shared<CQVDisc>();
    empty->m_strNumber = "7";
    empty->m_strName = "Blank";
    empty->m_strLocation = "home";
    empty->m_strTree = "7 Blank\r\n";
    list.Append(empty);
    return list;
}

// Runs a command and returns its standard output and exit status.
struct ProcessRun {
    // Stays -1 if the command could not be started, and is -1 too if it was ended by a signal.
    int status = -1;
    std::string out;
};

// popen hands the command to the shell, so redirections such as 2>&1 work, and a caller must quote
// arguments that need it. The pipe is read to its end before pclose waits for the child.
inline ProcessRun RunProcess(const std::string& command) {
    ProcessRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The records printed by read_export.py, decoded from hex.
inline std::vector<std::vector<std::string>> DecodeRecords(const std::string& printed) {
    std::vector<std::vector<std::string>> records;
    std::size_t start = 0;
    while (start < printed.size()) {
        std::size_t end = printed.find('\n', start);
        if (end == std::string::npos) end = printed.size();
        std::vector<std::string> fields;
        std::size_t p = start;
        while (p < end) {
            std::size_t q = printed.find(' ', p);
            // A space found beyond the line end belongs to a later record, so the field is cut at
            // the line end.
            if (q == std::string::npos || q > end) q = end;
            std::string hex = printed.substr(p, q - p), field;
            // "-" stands for an empty field, which would otherwise leave no trace between two
            // spaces: "31 - 61" decodes to "1", "" and "a".
            if (hex != "-")
                for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
                    field += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
            fields.push_back(field);
            p = q + 1;
        }
        records.push_back(fields);
        start = end + 1;
    }
    return records;
}

}  // namespace qv2::test
