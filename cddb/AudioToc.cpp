/*
 * Reads the track starts and the lead-out of an audio CD through the device interface and derives
 * the CDDB disc id from them. A read clears the old table, checks that the disc has an audio
 * track, collects the positions and stores them only when all have arrived. The id is computed
 * from the stored table, so it has to follow that step.
 */
#include "AudioToc.h"

#include <cstdio>
#include <utility>

#include "core/Messages.h"

namespace {

// Adds the decimal digits, so 120 gives 3; zero and negative values give 0.
int DigitSum(std::int64_t value) {
    int sum = 0;
    for (; value > 0; value /= 10) sum += static_cast<int>(value % 10);
    return sum;
}

}  // namespace

CAudioToc::CAudioToc(qv2::ICdAudioDevice& device, const std::string& drive) {
    if (ReadToc(device, drive)) return;
    qv2::ShowMessage(kReadFailedText);
    qv2::ShowMessage(kInsertCdText);
}

// Fewer than two positions cannot hold a track and a lead-out, so they yield an empty table with
// id 0.
CAudioToc CAudioToc::FromPositions(std::vector<CMsf> positions) {
    CAudioToc toc;
    if (positions.size() >= 2) {
        toc.m_positions = std::move(positions);
        toc.m_discId = toc.ComputeDiscId();
    }
    return toc;
}

bool CAudioToc::ReadToc(qv2::ICdAudioDevice& device, const std::string& drive) {
    m_positions.clear();
    m_discId = 0;
    int error = qv2::kCdOk;
    const auto disc = device.Open(drive, error);
    // A device that returns null without setting a code still counts as kCdCannotOpen, so a failed
    // open is not recorded as success.
    m_nLastError = disc ? qv2::kCdOk : (error != qv2::kCdOk ? error : qv2::kCdCannotOpen);
    if (!disc) return false;

    int count = 0;
    if ((m_nLastError = disc->NumberOfTracks(count)) != qv2::kCdOk) return false;
    if (count < 1) return false;

    bool anyAudio = false;
    for (int track = 1; track <= count && !anyAudio; ++track) {
        if ((m_nLastError = disc->IsAudioTrack(track, anyAudio)) != qv2::kCdOk) return false;
    }
    // One audio track is enough; data tracks beside it stay in the table. A disc with none fails
    // with LastError() at kCdOk, because no command failed.
    if (!anyAudio) return false;

    // Filled into a local table so that a failure never leaves half a table behind.
    std::vector<CMsf> positions(static_cast<std::size_t>(count) + 1);
    for (int track = 1; track <= count; ++track) {
        if ((m_nLastError = disc->TrackStart(track, positions[static_cast<std::size_t>(track - 1)])) !=
            qv2::kCdOk) {
            return false;
        }
    }
    // The device reports the lead-out itself; a device that only knows track lengths
    // would have to add one frame to the last track's end.
    if ((m_nLastError = disc->LeadOut(positions.back())) != qv2::kCdOk) return false;
    m_positions = std::move(positions);
    m_discId = ComputeDiscId();
    return true;
}

// Packs the digit sums of the start seconds modulo 255, the seconds from first start to lead-out,
// and the track count. Starts at 2 s and 120 s with the lead-out at 133 s give 2 + 3 = 5, 131 (hex
// 83) and 2, so the id is 05008302.
std::uint32_t CAudioToc::ComputeDiscId() const {
    const int n = TrackCount();
    if (n < 1) return 0;
    std::uint32_t sum = 0;
    for (int k = 0; k < n; ++k) sum += static_cast<std::uint32_t>(DigitSum(m_positions[static_cast<std::size_t>(k)].Seconds()));
    const auto t = static_cast<std::uint32_t>(m_positions.back().Seconds() - m_positions.front().Seconds());
    return ((sum % 255) << 24) | (t << 8) | static_cast<std::uint32_t>(n);
}

std::string CAudioToc::DiscIdText() const {
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(m_discId));
    return text;
}
