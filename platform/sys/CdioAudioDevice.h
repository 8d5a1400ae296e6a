#pragma once
// The table of contents of a CD through libcdio: a drive root of the drive table
// ("E:\", "e:"), a device (/dev/sr0) or an image (.cue with one FILE, .toc, .nrg).
#include <memory>
#include <string>

#include "cddb/CdAudioDevice.h"

namespace qv2::platform {

class CCdioAudioDevice : public ICdAudioDevice {
public:
    std::unique_ptr<ICdAudioDisc> Open(const std::string& drive, int& error) override;

    // The device or image that a drive text names: a drive root goes through the
    // drive table (empty when the table has no such drive or no device for it),
    // anything else is taken as a path.
    static std::string DevicePath(const std::string& drive);
};

// The device the program uses.
ICdAudioDevice& CdAudioDevice();

}  // namespace qv2::platform
