/*
 * Builds a catalogue in memory from a few word lists and one seeded random generator. Each disc
 * gets its fields, then its file records, with a new folder and two more lines of tree text at
 * regular steps, and is appended when its records are complete. Every random choice draws from the
 * same generator in turn, so one more draw anywhere changes all names and sizes after it. A second
 * function reads the shape from a command line.
 */
#include "SyntheticCatalogue.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "core/TextRules.h"

namespace qv2::bench {

namespace {

constexpr std::array<const char*, 24> kWords = {
    "Blue", "Night", "River", "Summer", "Morning", "Light", "Dance", "Heart", "Road", "Stone", "Silver", "Rain",
    "Garden", "Fire", "Ocean", "Dream", "City", "Winter", "Shadow", "Gold", "Wind", "Star", "Song", "Home"};
constexpr std::array<const char*, 8> kExtensions = {"mp3", "jpg", "txt", "avi", "doc", "zip", "png", "wav"};
constexpr std::array<const char*, 6> kTopFolders = {"music", "photos", "documents", "video", "backup", "software"};

class Namer {
public:
    // The same seed repeats the same names within one build; another standard library may draw
    // differently, as the standard leaves the algorithm of uniform_int_distribution open.
    explicit Namer(std::uint32_t seed) : m_rng(seed) {}
    // Returns an index from 0 to n - 1; n must be at least 1, since n - 1 wraps around for 0.
    std::size_t Pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(m_rng); }
    std::string Words(std::size_t count) {
        std::string out;
        for (std::size_t i = 0; i < count; ++i) {
            if (i) out += ' ';
            out += kWords[Pick(kWords.size())];
        }
        return out;
    }
    std::uint64_t Size() { return std::uniform_int_distribution<std::uint64_t>(1000, 9000000)(m_rng); }

private:
    std::mt19937 m_rng;
};

}  // namespace

CDiscList MakeSyntheticCatalogue(const SyntheticShape& shape) {
    Namer namer(shape.seed);
    CDiscList list;
    list.EnsureSettings();
    list.m_pCategories = {"Music", "Photos", "Work", "Games"};
    list.reserve(shape.discs);
    for (std::size_t d = 0; d < shape.discs; ++d) {
        auto disc = std::make_shared<CQVDisc>();
        disc->m_strNumber = std::to_string(d + 1);
        disc->m_strName = namer.Words(2);
        disc->m_strLocation = "home";
        disc->m_strSavedAt = "March 05 2003";
        disc->m_strTree = disc->Label() + "\r\n";
        if (d % 7 == 0) disc->m_categories = {"Music"};

        CFileList::Records records;
        records.reserve(shape.filesPerDisc);
        std::string folderName;
        std::string folder;
        qv2::Text folderText;
        for (std::size_t f = 0; f < shape.filesPerDisc; ++f) {
            // Also true for f = 0, so folder and folderText are set before the first record uses
            // them.
            if (f % 25 == 0) {  // a new folder every 25 files
                const std::string top = kTopFolders[namer.Pick(kTopFolders.size())];
                folderName = namer.Words(2);
                disc->m_strTree += "\t" + top + "\r\n\t\t" + folderName + "\r\n";
                folder = "e:\\" + top + "\\" + AsciiLower(folderName) + "\\";
                folderText = folder;
            }
            CQVFileData& file = records.emplace_back();
            // The track number runs from 1 to 100 and starts again, padded to two digits: f = 8
            // gives "09", f = 9 gives "10", f = 99 gives "100" and f = 100 gives "01".
            file.m_strFileName = (f % 100 < 9 ? "0" : "") + std::to_string(f % 100 + 1) + " " + namer.Words(2) + "." +
                                 kExtensions[namer.Pick(kExtensions.size())];
            file.m_strFolder = folderText;
            file.m_strSize = std::to_string(namer.Size());
            file.m_strDrive = "e:";
            if (f % 50 == 0) file.m_categories = {"Work"};
        }
        disc->m_files = CFileList(std::move(records));
        list.Append(std::move(disc));
    }
    return list;
}

void ReadShapeArguments(int argc, char** argv, SyntheticShape& shape, int& rounds) {
    // Takes the arguments in pairs, so a last one without a value is ignored, and a name that
    // isn't known is skipped with its value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--discs")) shape.discs = std::strtoul(argv[i + 1], nullptr, 10);
        if (!std::strcmp(argv[i], "--files")) shape.filesPerDisc = std::strtoul(argv[i + 1], nullptr, 10);
        if (!std::strcmp(argv[i], "--rounds")) rounds = std::atoi(argv[i + 1]);
    }
}

}  // namespace qv2::bench
