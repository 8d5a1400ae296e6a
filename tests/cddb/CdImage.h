#pragma once
// Single-file BIN/CUE images for libcdio, written into a fresh temporary folder. The
// .bin is sparse: an image of any length costs no disk.
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qv2::test {

struct CueTrack {
    bool audio = true;
    int startFrames = 0;  // INDEX 01, relative to the start of the file
};

class CdImageFolder {
public:
    CdImageFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv2-cdimage-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
        m_dir = pattern;
    }
    ~CdImageFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    CdImageFolder(const CdImageFolder&) = delete;
    CdImageFolder& operator=(const CdImageFolder&) = delete;

    // Writes NAME.cue and NAME.bin; the lead-out (absolute) is 150 + fileFrames.
    std::string Write(const std::string& name, const std::vector<CueTrack>& tracks, int fileFrames) const {
        const auto cue = m_dir / (name + ".cue");
        std::ofstream out(cue);
        out << "FILE \"" << name << ".bin\" BINARY\n";
        for (std::size_t i = 0; i < tracks.size(); ++i) {
            char line[128];
            const int f = tracks[i].startFrames;
            std::snprintf(line, sizeof line, "  TRACK %02zu %s\n    INDEX 01 %02d:%02d:%02d\n", i + 1,
                          tracks[i].audio ? "AUDIO" : "MODE1/2352", f / 4500, (f / 75) % 60, f % 75);
            out << line;
        }
        out.close();
        const auto bin = m_dir / (name + ".bin");
        std::ofstream(bin).close();
        std::filesystem::resize_file(bin, static_cast<std::uintmax_t>(fileFrames) * 2352);
        return cue.string();
    }

    const std::filesystem::path& Path() const { return m_dir; }

private:
    std::filesystem::path m_dir;
};

}  // namespace qv2::test
