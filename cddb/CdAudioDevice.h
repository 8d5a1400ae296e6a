#pragma once
// What the table-of-contents reader needs of a CD-ROM drive. The platform layer
// implements it (libcdio); tests can put a scripted disc behind it.
#include <memory>
#include <string>

#include "Msf.h"

namespace qv2 {

// Codes of a failed device command, kept in CAudioToc::LastError(). 0 is success.
enum CdAudioError : int {
    kCdOk = 0,
    kCdCannotOpen = 1,      // no such drive or image, or no disc in it
    kCdNoTrackCount = 2,
    kCdNoTrackType = 3,
    kCdNoTrackStart = 4,
    kCdNoLeadOut = 5,
};

// One opened disc; closing is the destructor, so every path closes it.
class ICdAudioDisc {
public:
    virtual ~ICdAudioDisc() = default;
    // Tracks are numbered 1..count. Each call returns kCdOk or an error code.
    virtual int NumberOfTracks(int& count) = 0;
    virtual int IsAudioTrack(int track, bool& audio) = 0;
    // Absolute position of the track's start, including the 150-frame lead-in.
    virtual int TrackStart(int track, CMsf& start) = 0;
    // Absolute position of the end of the disc.
    virtual int LeadOut(CMsf& leadOut) = 0;
};

class ICdAudioDevice {
public:
    virtual ~ICdAudioDevice() = default;
    // The drive text names a drive root ("E:\"), a device or an image file. On
    // failure returns null and sets the error code.
    virtual std::unique_ptr<ICdAudioDisc> Open(const std::string& drive, int& error) = 0;
};

}  // namespace qv2
