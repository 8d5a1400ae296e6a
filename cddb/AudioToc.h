#pragma once
// The table of contents of an audio CD and its CDDB disc id.
#include <cstdint>
#include <string>
#include <vector>

#include "CdAudioDevice.h"
#include "Msf.h"

class CAudioToc {
public:
    static constexpr const char* kReadFailedText = "Could not read track information";
    static constexpr const char* kInsertCdText = "Please, insert a CD.";

    // An empty table (TrackCount() is -1).
    CAudioToc() = default;
    // Reads the table of the disc in the drive; on failure shows the two messages
    // and stays empty. Check TrackCount() before use.
    CAudioToc(qv2::ICdAudioDevice& device, const std::string& drive);
    // A table given as track starts followed by the lead-out (at least two entries).
    static CAudioToc FromPositions(std::vector<CMsf> positions);

    // Fills the table and the disc id from the disc; false (and an empty table) on
    // any failure.
    bool ReadToc(qv2::ICdAudioDevice& device, const std::string& drive);
    // The CDDB/freedb disc id; needs a read table (0 otherwise).
    std::uint32_t ComputeDiscId() const;

    // Number of tracks; -1 without a table, so callers test for a value below 1.
    int TrackCount() const noexcept { return static_cast<int>(m_positions.size()) - 1; }
    std::uint32_t DiscId() const noexcept { return m_discId; }
    // Entries 0..n-1 are the track starts, entry n the lead-out.
    const CMsf& Position(int index) const { return m_positions.at(static_cast<std::size_t>(index)); }
    const std::vector<CMsf>& Positions() const noexcept { return m_positions; }
    int LastError() const noexcept { return m_nLastError; }

    // "%08x" of the disc id.
    std::string DiscIdText() const;

private:
    std::uint32_t m_discId = 0;
    std::vector<CMsf> m_positions;
    int m_nLastError = 0;
};
