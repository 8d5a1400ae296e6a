/*
 * Reads a disc's track list through libcdio. Open turns the drive text into a device or image
 * path, opens it and gives the handle to a CCdioDisc, which answers the questions about tracks
 * until it is destroyed. NumberOfTracks has to come before the other track queries, because it
 * also learns the number of the disc's first track, on which they depend.
 */
#include "CdioAudioDevice.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>

#include "platform/sys/Drives.h"

namespace qv2::platform {

namespace {

// libcdio reports failed probes and odd images on stderr; the program shows its own
// messages instead. Installed once, for the whole process.
void QuietLog(cdio_log_level_t, const char*) {}

void QuietCdioOnce() {
    // The initialiser of a local static runs once, even with several threads; the comma expression
    // only gives it a value to store.
    static const bool installed = (cdio_log_set_handler(QuietLog), true);
    (void)installed;
}

bool IsDriveRoot(const std::string& text) {
    // "E:", "e:\" and "E:/" are drive roots; "/dev/sr0" and the longer "E:\x.cue" are not and stay
    // paths.
    const bool letter = !text.empty() && ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= 'a' && text[0] <= 'z'));
    return letter && (text.size() == 2 || text.size() == 3) && text[1] == ':' &&
           (text.size() == 2 || text[2] == '\\' || text[2] == '/');
}

CMsf MsfOfLba(lba_t lba) { return CMsf::FromFrames(lba); }

class CCdioDisc : public ICdAudioDisc {
public:
    // Takes ownership of an open handle, which the destructor frees; copying is deleted so that it
    // is not freed twice.
    explicit CCdioDisc(CdIo_t* cdio) : m_cdio(cdio) {}
    ~CCdioDisc() override { cdio_destroy(m_cdio); }
    CCdioDisc(const CCdioDisc&) = delete;
    CCdioDisc& operator=(const CCdioDisc&) = delete;

    int NumberOfTracks(int& count) override {
        const track_t first = cdio_get_first_track_num(m_cdio);
        const track_t tracks = cdio_get_num_tracks(m_cdio);
        if (first == CDIO_INVALID_TRACK || tracks == CDIO_INVALID_TRACK) return kCdNoTrackCount;
        // Remembered for Number: on a disc whose first track is 3, the program's track 2 is 3 + 2
        // - 1 = 4.
        m_first = first;
        count = tracks;
        return kCdOk;
    }

    int IsAudioTrack(int track, bool& audio) override {
        const track_format_t format = cdio_get_track_format(m_cdio, Number(track));
        if (format == TRACK_FORMAT_ERROR) return kCdNoTrackType;
        audio = format == TRACK_FORMAT_AUDIO;
        return kCdOk;
    }

    // cdio_get_track_lba already counts the 150 frames of the lead-in.
    int TrackStart(int track, CMsf& start) override {
        const lba_t lba = cdio_get_track_lba(m_cdio, Number(track));
        if (lba == CDIO_INVALID_LBA) return kCdNoTrackStart;
        start = MsfOfLba(lba);
        return kCdOk;
    }

    int LeadOut(CMsf& leadOut) override {
        // The lead-out has a fixed number in libcdio, so it does not go through Number.
        const lba_t lba = cdio_get_track_lba(m_cdio, CDIO_CDROM_LEADOUT_TRACK);
        if (lba == CDIO_INVALID_LBA) return kCdNoLeadOut;
        leadOut = MsfOfLba(lba);
        return kCdOk;
    }

private:
    // The program counts tracks from 1; a disc may number its first track otherwise.
    track_t Number(int track) const { return static_cast<track_t>(m_first + track - 1); }

    CdIo_t* m_cdio;
    int m_first = 1;
};

}  // namespace

std::string CCdioAudioDevice::DevicePath(const std::string& drive) {
    if (!IsDriveRoot(drive)) return drive;
    const drives::CDriveTable table = drives::CDriveTable::Current();
    // Find ignores the case of the letter, so "e:" and "E:" give the same device.
    const drives::CDrive* found = table.Find(drive[0]);
    return found ? found->device : std::string();
}

std::unique_ptr<ICdAudioDisc> CCdioAudioDevice::Open(const std::string& drive, int& error) {
    const std::string device = DevicePath(drive);
    if (device.empty()) {
        error = kCdCannotOpen;
        return nullptr;
    }
    // Must come before cdio_open, whose probes already write to the log.
    QuietCdioOnce();
    CdIo_t* cdio = cdio_open(device.c_str(), DRIVER_UNKNOWN);
    if (!cdio) {
        error = kCdCannotOpen;
        return nullptr;
    }
    error = kCdOk;
    return std::make_unique<CCdioDisc>(cdio);
}

ICdAudioDevice& CdAudioDevice() {
    static CCdioAudioDevice device;
    return device;
}

}  // namespace qv2::platform
