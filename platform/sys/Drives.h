#pragma once
// The drive table. The program thinks in drive roots ("E:\"), as its catalogue files
// do; the table maps drive letters to places on this machine:
//   - QV2_DRIVES=E=/some/dir,F=/other/dir gives a fixed table of CD-ROM drives. A
//     directory is the mounted medium; a .cue/.toc/.nrg/.bin image file is an audio
//     CD in that drive. Set but empty: no drives at all.
//   - otherwise the optical drives that libcdio finds get letters from D: on in device
//     order, each with the mount point of its medium, followed by the mounted ISO 9660
//     and UDF file systems (fuseiso mounts of image files included) in mount order.
// An audio CD has no file system; its root shows Track01.cda ... TrackNN.cda of 44
// bytes each, one per audio track of its table of contents.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scan/FolderSource.h"

namespace qv2::drives {

// The values of the drive types the program compares against.
enum class DriveType : int {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6,
};

inline constexpr std::uint64_t kAudioTrackFileSize = 44;

struct CDrive {
    char letter = 'D';               // upper case
    DriveType type = DriveType::CdRom;
    std::string mountPoint;          // directory holding the medium's files; empty: none mounted
    std::string device;              // /dev/sr0, an image file, or empty
    std::vector<int> audioTracks;    // track numbers of an audio CD without a file system

    std::string Root() const;        // "E:\"
    bool IsAudio() const { return mountPoint.empty() && !audioTracks.empty(); }
};

// A file of a catalogue path found on a drive.
struct CLocatedFile {
    std::string root;       // the drive root it was found on, e.g. "e:\" or "F:\"
    std::string hostPath;   // the file on this machine; for an audio track, the device
    int audioTrack = 0;     // the track number when the file is a track of an audio CD
};

class CDriveTable {
public:
    CDriveTable() = default;
    explicit CDriveTable(std::vector<CDrive> drives);

    // QV2_DRIVES when it is set, otherwise detection. Read anew at each call, since
    // media come and go.
    static CDriveTable Current();
    // The QV2_DRIVES form: "E=/dir,F=/image.cue". Malformed entries are skipped.
    static CDriveTable FromSpec(std::string_view spec);
    static CDriveTable Detect();

    const std::vector<CDrive>& Drives() const { return m_drives; }
    // Bit 0 is A:, bit 25 is Z:.
    std::uint32_t LogicalDrives() const;
    // For "E:\", "e:", "E" or any text starting with a letter; NoRootDir when the
    // table has no such drive.
    DriveType GetDriveType(std::string_view root) const;
    const CDrive* Find(char letter) const;
    const CDrive* Find(std::string_view root) const;

    // The entries of a drive for the disc walk; a drive without a medium lists nothing.
    std::unique_ptr<scan::IFolderSource> OpenFolderSource(std::string_view root) const;

    // Resolves a catalogue path ("e:\music\rock\Song.MP3") to an existing file on the
    // drive of its letter: component by component, A-Z case ignored, never leaving
    // the drive's root (no "..", no symbolic link out of it).
    std::optional<CLocatedFile> ResolveFile(std::string_view catalogPath) const;
    // The same for a file of a catalogue record on another drive of the table: the
    // stored drive first, then every CD-ROM drive from A: to Z:.
    std::optional<CLocatedFile> LocateOnCdDrive(std::string_view catalogPath) const;

private:
    std::vector<CDrive> m_drives;  // ordered by letter
};

// The part of a catalogue path after its first backslash ("e:\a\b.txt" -> "a\b.txt").
std::string_view PathBelowRoot(std::string_view catalogPath);

// A relative catalogue path (backslashes) resolved below a host directory, ignoring
// A-Z case and accepting the stored form of names that the catalogue cannot hold as
// they are; empty when it does not exist or would lead outside the directory.
std::optional<std::string> ResolveBelow(const std::string& hostRoot, std::string_view relativePath,
                                        bool wantFolder = false);

}  // namespace qv2::drives
