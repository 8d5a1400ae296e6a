// The audio CD commands: discid, cddb.
#include <ostream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "cddb/AudioToc.h"
#include "cddb/CddbClient.h"
#include "cddb/CddbSites.h"
#include "core/Codec.h"
#include "core/Settings.h"
#include "platform/sys/CdioAudioDevice.h"
#include "platform/sys/CurlHttpGet.h"

namespace qv2::cli {
namespace {

// Prints the CDDB disc id line of an audio CD and looks the CD up in a CDDB server. Both commands
// first read the table of contents from the given drive or image and end with status 1 when it
// holds no track. DiscId then prints the id line and is done. Cddb queries the server for a
// category, reads the entry from that category or from the one given, and prints its fields below
// the same id line.
constexpr const char* kNotFoundText = "This CD couldn't be found in the FreeDB CD database.";
constexpr const char* kAutomatic = "automatic";

// "discid ntracks offset1 ... offsetN seconds", as other CDDB tools print it.
std::string DiscIdLine(const CAudioToc& toc) {
    // The last field is the time of the final position in the table, in whole-disc seconds rather
    // than a track's length.
    return toc.DiscIdText() + ' ' + std::to_string(toc.TrackCount()) + ' ' + cddb::TrackOffsets(toc, ' ') + ' ' +
           std::to_string(toc.Positions().back().Seconds());
}

int DiscId(const std::vector<std::string>& args, std::ostream& out, std::ostream&) {
    ExpectArgs(args, 1);
    const CAudioToc toc(platform::CdAudioDevice(), args[0]);
    if (toc.TrackCount() < 1) return 1;
    out << DiscIdLine(toc) << '\n';
    return 0;
}

struct CddbArgs {
    std::string drive;
    std::string site = kDefaultCddbSite;
    std::string category = kAutomatic;
};

CddbArgs ParseCddbArgs(const std::vector<std::string>& args) {
    CddbArgs parsed;
    bool haveDrive = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Accepts both "--site X" and "--site=X". `i` is captured by reference, so the first form
        // also moves the outer loop past the value. For "--site=abc" the text after the seven
        // characters of "--site=" is taken, and "--site=" alone sets an empty value.
        auto value = [&](const std::string& name, std::string& target) {
            if (a == name) {
                if (i + 1 >= args.size()) throw UsageError{name + " needs a value"};
                target = args[++i];
                return true;
            }
            if (a.rfind(name + "=", 0) == 0) {
                target = a.substr(name.size() + 1);
                return true;
            }
            return false;
        };
        // Known options must be tried before the "--" test below, which would refuse them as
        // unknown.
        if (value("--site", parsed.site) || value("--category", parsed.category)) continue;
        if (a.rfind("--", 0) == 0) throw UsageError{"unknown option " + a};
        // A flag rather than a test for an empty string, so an empty argument also counts as the
        // drive.
        if (haveDrive) throw UsageError{"too many arguments"};
        parsed.drive = a;
        haveDrive = true;
    }
    if (!haveDrive) throw UsageError{"missing arguments"};
    return parsed;
}

// Looks the disc up as the CDDB dialog does: the query names the category, unless
// one is given, and the entry is read from it.
int Cddb(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    const CddbArgs parsed = ParseCddbArgs(args);
    const CAudioToc toc(platform::CdAudioDevice(), parsed.drive);
    if (toc.TrackCount() < 1) return 1;

    CCddbClient client(platform::Http(), cddb::SiteHost(parsed.site));
    // The result is either a category or the failure marker. The query runs even when --category
    // is given, so a disc the query can't find ends here in both cases.
    const std::string found = client.Query(toc);
    if (found == CCddbClient::kFailure) {
        err << kNotFoundText << '\n';
        return 1;
    }
    // Typing "--category automatic" is the same as leaving the option out. A category from the
    // command line is converted to the catalogue's encoding; the one from the query is used as it
    // came.
    const std::string category = parsed.category == kAutomatic ? found : codec::ToCatalogue(parsed.category);
    CCddbEntry entry;
    client.Read(entry, toc, category);
    out << "Disc id: " << DiscIdLine(toc) << '\n'
        << "Category: " << Screen(category) << '\n'
        << "Artist: " << Screen(entry.m_strArtist) << '\n'
        << "Album title: " << Screen(entry.m_strTitle) << '\n'
        << "Year: " << Screen(entry.m_strYear) << '\n';
    for (const auto& track : entry.m_tracks) out << Screen(track) << '\n';
    return 0;
}

const CliRegistration kDiscId{{"discid", "DRIVE-OR-IMAGE",
                               "the CDDB disc id of an audio CD (drive root like E: or a .cue image): "
                               "discid ntracks offsets... seconds",
                               DiscId}};
const CliRegistration kCddb{{"cddb", "DRIVE-OR-IMAGE [--site \"host (Location)\"] [--category C]",
                             "look an audio CD up in a CDDB server: category, artist, album title, year, tracks",
                             Cddb}};

}  // namespace
}  // namespace qv2::cli
