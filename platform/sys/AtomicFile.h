#pragma once
// Writes a file the way catalogues are saved: into a temporary file beside the target,
// then renamed over it. A failure, or an exception from the writer, removes the
// temporary file and leaves the target as it was.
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
