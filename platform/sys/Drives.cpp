/*
 * Builds a table of drive letters for the optical drives and mounted disc images of this machine,
 * and uses it to turn catalogue paths such as "E:\Music\a.mp3" into host files or audio tracks.
 * The table comes from an environment variable or from detection, which combines libcdio's device
 * list with the mount table. A drive with a mount point is served from that folder, and one
 * without from its audio tracks. Paths are resolved one component at a time, matching names
 * without regard to case and keeping the result inside the drive's root.
 */
#include "Drives.h"

#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <set>

#include "HostFolderSource.h"
#include "core/TextRules.h"
#include "scan/CatalogueName.h"

namespace qv2::drives {

namespace {

bool IsDirectory(const std::string& path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a directory counts as one.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsRegularFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsInside(const std::string& real, const std::string& realRoot) {
    if (real.empty() || realRoot.empty()) return false;
    if (real == realRoot || realRoot == "/") return true;
    // The character after the root must be a slash, or "/mnt/cd2" would pass as being inside
    // "/mnt/cd".
    return real.size() > realRoot.size() && real.compare(0, realRoot.size(), realRoot) == 0 &&
           real[realRoot.size()] == '/';
}

std::optional<char> DriveLetterOf(std::string_view root) {
    if (root.empty()) return std::nullopt;
    const char c = AsciiUpper(root.front());
    if (c < 'A' || c > 'Z') return std::nullopt;
    // Just the start of the text counts: "e", "E:" and "e:\Music" all give E, while "Eject" gives
    // nothing.
    if (root.size() > 1 && root[1] != ':') return std::nullopt;
    return c;
}

// libcdio reports every failed probe on stderr; a missing disc is no error here.
void QuietCdioLog(cdio_log_level_t, const char*) {}

// Audio track numbers of the disc in a drive or of an image file.
std::vector<int> AudioTracksOf(const std::string& device) {
    std::vector<int> tracks;
    // The handler is global to libcdio, so the previous one is put back at the end.
    const cdio_log_handler_t previous = cdio_log_set_handler(QuietCdioLog);
    if (CdIo_t* cdio = cdio_open(device.c_str(), DRIVER_UNKNOWN)) {
        const track_t first = cdio_get_first_track_num(cdio);
        const track_t count = cdio_get_num_tracks(cdio);
        if (first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK) {
            // The disc's own track numbers are kept: a first track of 2 and a count of 3 cover 2,
            // 3 and 4.
            for (int t = first; t < first + count; ++t) {
                if (cdio_get_track_format(cdio, static_cast<track_t>(t)) == TRACK_FORMAT_AUDIO) tracks.push_back(t);
            }
        }
        cdio_destroy(cdio);
    }
    cdio_log_set_handler(previous);
    return tracks;
}

struct MountEntry {
    std::string source;
    std::string target;
    std::string type;
};

// /proc/self/mounts writes blanks, tabs, newlines and backslashes as \ooo.
std::string UnescapeMountField(std::string_view field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const auto digit = [](char c) { return c >= '0' && c <= '7'; };
            if (digit(field[i + 1]) && digit(field[i + 2]) && digit(field[i + 3])) {
                // Three octal digits make one byte: for \040 it is 0 + 4 * 8 + 0 = 32, a blank.
                out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) |
                                         (field[i + 3] - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

// Takes the first three fields of each line: source, target and type. If the table cannot be
// opened, the list is empty.
std::vector<MountEntry> ReadMounts() {
    std::vector<MountEntry> mounts;
    std::ifstream in("/proc/self/mounts");
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string_view> fields;
        std::string_view rest(line);
        while (!rest.empty() && fields.size() < 3) {
            const std::size_t blank = rest.find(' ');
            fields.push_back(rest.substr(0, blank));
            if (blank == std::string_view::npos) break;
            rest.remove_prefix(blank + 1);
        }
        if (fields.size() < 3) continue;
        mounts.push_back({UnescapeMountField(fields[0]), UnescapeMountField(fields[1]), std::string(fields[2])});
    }
    return mounts;
}

bool IsDiscFileSystem(const std::string& type) {
    return type == "iso9660" || type == "udf" || type == "fuse.fuseiso" || type == "fuseiso";
}

// sr2 before sr10: digits compare by value.
bool NaturalLess(const std::string& a, const std::string& b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) && std::isdigit(static_cast<unsigned char>(b[j]))) {
            std::size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            const std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            // The longer run of digits is the larger number, which holds for numbers without
            // leading zeros: "2" has one digit and "10" has two. Comparing lengths avoids a
            // conversion that could overflow.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ie;
            j = je;
            continue;
        }
        if (a[i] != b[j]) return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name is used up here, so the one with less left comes first: "sr" before "sr0".
    return a.size() - i < b.size() - j;
}

std::vector<std::string> OpticalDevices() {
    std::vector<std::string> devices;
    const cdio_log_handler_t previous = cdio_log_set_handler(QuietCdioLog);
    char** list = cdio_get_devices(DRIVER_DEVICE);
    cdio_log_set_handler(previous);
    if (!list) return devices;
    std::set<std::string> seen;
    for (char** d = list; *d; ++d) {
        // Several names can lead to one drive, such as a link /dev/cdrom to /dev/sr0; comparing
        // resolved paths lists it once.
        std::string real = RealPath(*d);
        if (real.empty()) real = *d;
        if (seen.insert(real).second) devices.push_back(real);
    }
    cdio_free_device_list(list);
    // Detect gives out letters in this order, so it must not depend on the order in which libcdio
    // finds the devices.
    std::sort(devices.begin(), devices.end(), NaturalLess);
    return devices;
}

std::vector<std::string> SplitBackslashes(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        // Empty parts are skipped, so doubled, leading and trailing backslashes do no harm:
        // "a\\b\" gives "a" and "b".
        if (end > start) parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The entry of a directory that a catalogue name stands for: the exact name, else the
// first entry equal to it with A-Z case ignored, in its own form or in the form the
// catalogue stores for names it cannot hold.
std::optional<std::string> MatchEntry(const std::string& directory, const std::string& wanted) {
    struct stat st {};
    // lstat does not follow the entry, so a symbolic link matches by its own name even when its
    // target is gone. The exact name wins over others that differ only in case.
    if (::lstat((directory + "/" + wanted).c_str(), &st) == 0) return wanted;
    DIR* dir = ::opendir(directory.c_str());
    if (!dir) return std::nullopt;
    std::optional<std::string> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") continue;
        if (EqualsIgnoreCase(name, wanted) ||
            (!scan::IsCatalogueSafe(name) && EqualsIgnoreCase(scan::CatalogueName(name), wanted))) {
            found = std::string(name);
            break;
        }
    }
    ::closedir(dir);
    return found;
}

}  // namespace

std::string CDrive::Root() const { return std::string(1, letter) + ":\\"; }

CDriveTable::CDriveTable(std::vector<CDrive> drives) : m_drives(std::move(drives)) {
    // The stable sort keeps entries with the same letter in their given order, so unique, which
    // keeps the first of each run, lets the earliest entry win.
    std::stable_sort(m_drives.begin(), m_drives.end(),
                     [](const CDrive& a, const CDrive& b) { return a.letter < b.letter; });
    m_drives.erase(std::unique(m_drives.begin(), m_drives.end(),
                               [](const CDrive& a, const CDrive& b) { return a.letter == b.letter; }),
                   m_drives.end());
}

CDriveTable CDriveTable::Current() {
    // When the variable is set, it replaces detection altogether; the two are not merged.
    if (const char* spec = std::getenv("QV2_DRIVES")) return FromSpec(spec);
    return Detect();
}

// Reads items like "E=/mnt/cd,F=/images/a.cue". A comma ends an item, so a path cannot contain
// one; malformed items are skipped without an error.
CDriveTable CDriveTable::FromSpec(std::string_view spec) {
    std::vector<CDrive> drives;
    std::size_t start = 0;
    while (start < spec.size()) {
        std::size_t end = spec.find(',', start);
        if (end == std::string_view::npos) end = spec.size();
        const std::string_view item = spec.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = item.find('=');
        // One letter, the equals sign and at least one character of path are required.
        if (eq != 1 || item.size() < 3) continue;
        const auto letter = DriveLetterOf(item.substr(0, 1));
        if (!letter) continue;
        CDrive drive;
        drive.letter = *letter;
        const std::string place(item.substr(2));
        // A regular file is taken as a disc image and read for audio tracks. Anything else becomes
        // the mount point, even a path that does not exist now.
        if (IsRegularFile(place)) {
            drive.device = place;
            drive.audioTracks = AudioTracksOf(place);
        } else {
            drive.mountPoint = place;
        }
        drives.push_back(std::move(drive));
    }
    return CDriveTable(std::move(drives));
}

CDriveTable CDriveTable::Detect() {
    const std::vector<MountEntry> mounts = ReadMounts();
    std::vector<CDrive> drives;
    std::set<std::string> usedMounts;
    // D to Z leaves 23 letters; drives beyond that are left out.
    char letter = 'D';
    for (const std::string& device : OpticalDevices()) {
        if (letter > 'Z') break;
        CDrive drive;
        drive.letter = letter++;
        drive.device = device;
        for (const auto& m : mounts) {
            // device is already resolved, but the mount table may name the drive through a link,
            // so the source is resolved as well.
            if (m.source == device || RealPath(m.source) == device) {
                drive.mountPoint = m.target;
                usedMounts.insert(m.target);
                break;
            }
        }
        // Audio tracks are looked up only for a drive that is not mounted, which spares opening a
        // mounted one.
        if (drive.mountPoint.empty()) drive.audioTracks = AudioTracksOf(device);
        drives.push_back(std::move(drive));
    }
    for (const auto& m : mounts) {
        if (letter > 'Z') break;
        // Adds disc file systems that belong to no detected drive, such as images mounted through
        // a loop device. usedMounts keeps a mount from getting two letters.
        if (!IsDiscFileSystem(m.type) || usedMounts.count(m.target)) continue;
        usedMounts.insert(m.target);
        CDrive drive;
        drive.letter = letter++;
        // fuseiso names no image in the mount table, only itself.
        if (!m.source.empty() && m.source.front() == '/') drive.device = m.source;
        drive.mountPoint = m.target;
        drives.push_back(std::move(drive));
    }
    return CDriveTable(std::move(drives));
}

std::uint32_t CDriveTable::LogicalDrives() const {
    std::uint32_t mask = 0;
    // Bit 0 stands for A, so drives D and E give 8 + 16 = 24. Letters must lie within A to Z, as
    // FromSpec and Detect ensure.
    for (const auto& d : m_drives) mask |= 1u << (d.letter - 'A');
    return mask;
}

// The pointer leads into the table's own vector, so it must not be used after the table is gone.
const CDrive* CDriveTable::Find(char letter) const {
    letter = AsciiUpper(letter);
    for (const auto& d : m_drives) {
        if (d.letter == letter) return &d;
    }
    return nullptr;
}

const CDrive* CDriveTable::Find(std::string_view root) const {
    const auto letter = DriveLetterOf(root);
    return letter ? Find(*letter) : nullptr;
}

DriveType CDriveTable::GetDriveType(std::string_view root) const {
    const CDrive* drive = Find(root);
    return drive ? drive->type : DriveType::NoRootDir;
}

std::unique_ptr<scan::IFolderSource> CDriveTable::OpenFolderSource(std::string_view root) const {
    const CDrive* drive = Find(root);
    // The result is never null: an unknown drive, or one with neither mount point nor audio
    // tracks, acts as an empty folder.
    if (!drive) return std::make_unique<CEmptyFolderSource>();
    if (!drive->mountPoint.empty()) return std::make_unique<CHostFolderSource>(drive->mountPoint);
    if (!drive->audioTracks.empty()) return std::make_unique<CAudioFolderSource>(drive->audioTracks);
    return std::make_unique<CEmptyFolderSource>();
}

std::string_view PathBelowRoot(std::string_view catalogPath) {
    // "E:\Music\a.mp3" gives "Music\a.mp3", and a text without a backslash gives an empty view.
    // The result points into the argument and copies nothing.
    const std::size_t slash = catalogPath.find('\\');
    return slash == std::string_view::npos ? std::string_view() : catalogPath.substr(slash + 1);
}

std::optional<std::string> ResolveBelow(const std::string& hostRoot, std::string_view relativePath,
                                        bool wantFolder) {
    const std::string realRoot = RealPath(hostRoot);
    if (realRoot.empty()) return std::nullopt;
    std::string current = realRoot;
    for (const std::string& part : SplitBackslashes(relativePath)) {
        // A slash inside a part would step through several host folders at once and bypass the
        // checks made for each part.
        if (part == "." || part == ".." || part.find('/') != std::string::npos) return std::nullopt;
        const auto entry = MatchEntry(current, part);
        if (!entry) return std::nullopt;
        // A root of "/" already ends in a slash, so it gets no second one.
        current = current == "/" ? "/" + *entry : current + "/" + *entry;
        // Resolve links at every step, so none can lead out of the root.
        const std::string real = RealPath(current);
        // An entry that cannot be resolved gives an empty path, which IsInside refuses too, so
        // dangling links end here.
        if (!IsInside(real, realRoot)) return std::nullopt;
        current = real;
    }
    // With an empty relative path the loop does not run and current is the root itself, which is a
    // valid result only when a folder is wanted.
    if (wantFolder ? !IsDirectory(current) : !IsRegularFile(current)) return std::nullopt;
    return current;
}

std::optional<CLocatedFile> CDriveTable::ResolveFile(std::string_view catalogPath) const {
    const CDrive* drive = Find(catalogPath);
    // Find is content with "E" or "E:", so the backslash is checked here, before the first three
    // characters are taken as the root.
    if (!drive || catalogPath.size() < 3 || catalogPath[2] != '\\') return std::nullopt;
    const std::string root(catalogPath.substr(0, 3));
    const std::string_view rest = PathBelowRoot(catalogPath);
    if (!drive->mountPoint.empty()) {
        const auto host = ResolveBelow(drive->mountPoint, rest);
        if (!host) return std::nullopt;
        // Track 0 marks a file on the host; audio tracks carry their number and the device
        // instead.
        return CLocatedFile{root, *host, 0};
    }
    for (int track : drive->audioTracks) {
        if (EqualsIgnoreCase(rest, AudioTrackFileName(track))) return CLocatedFile{root, drive->device, track};
    }
    return std::nullopt;
}

std::optional<CLocatedFile> CDriveTable::LocateOnCdDrive(std::string_view catalogPath) const {
    // The drive named in the path is tried first. A disc may sit in another drive than when it was
    // catalogued, so the rest of the path is then tried under each CD drive in letter order:
    // "E:\a.mp3" also as "D:\a.mp3". The first match wins, with no check that it is the same disc.
    if (auto found = ResolveFile(catalogPath)) return found;
    const std::string rest(PathBelowRoot(catalogPath));
    for (const auto& drive : m_drives) {
        if (drive.type != DriveType::CdRom) continue;
        if (auto found = ResolveFile(drive.Root() + rest)) return found;
    }
    return std::nullopt;
}

}  // namespace qv2::drives
