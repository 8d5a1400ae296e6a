#pragma once
// Writes a file the way catalogues are saved (platform/sys/FileReplacement.h): a
// complete new version renamed over the target. A failure, or an exception from the
// writer, leaves the target as it was and no temporary file.
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>

namespace qv2::platform {

// A file that could not be written; the text names the file and the reason.
class FileWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// `write` fills the stream. An existing target keeps its permissions; a new file gets
// the usual ones (0666 less the umask).
void WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write);

}  // namespace qv2::platform
