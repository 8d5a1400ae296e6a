/*
 * Lets a caller's function fill a std::ostream whose bytes pass through a large buffer into a
 * FileReplacement, and commits that replacement only once everything has been written. The buffer
 * keeps the first error code, and WriteFileAtomically turns it, or a std::system_error, into a
 * FileWriteError that names the path.
 */
#include "platform/sys/AtomicFile.h"

#include <cstring>
#include <ostream>
#include <streambuf>
#include <system_error>
#include <vector>

#include "platform/sys/FileReplacement.h"

namespace qv2::platform {

namespace {

// An output buffer over the new version that remembers the first write error, so
// the writer need not check the stream after every field.
class ReplacementBuffer : public std::streambuf {
public:
    explicit ReplacementBuffer(FileReplacement& file) : m_file(file), m_buffer(1 << 20) {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }
    int Error() const { return m_error; }
    bool Flush() { return FlushBuffer() && m_error == 0; }

protected:
    int_type overflow(int_type ch) override {
        if (!FlushBuffer()) return traits_type::eof();
        if (!traits_type::eq_int_type(ch, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(ch);
            pbump(1);
        }
        return traits_type::not_eof(ch);
    }
    int sync() override { return FlushBuffer() ? 0 : -1; }

private:
    bool FlushBuffer() {
        // std::ostream would swallow an exception from here and keep only its badbit, so the error
        // code is stored instead. After the first error nothing more is written and the buffer is
        // just emptied.
        if (m_error == 0) {
            try {
                m_file.Write(pbase(), static_cast<std::size_t>(pptr() - pbase()));
            } catch (const std::system_error& error) {
                m_error = error.code().value();
            }
        }
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return m_error == 0;
    }

    FileReplacement& m_file;
    int m_error = 0;
    std::vector<char> m_buffer;
};

[[noreturn]] void Fail(const std::string& path, int error) {
    throw FileWriteError("Could not write \"" + path + "\": " + std::strerror(error));
}

}  // namespace

void WriteFileAtomically(const std::string& path, const std::function<void(std::ostream&)>& write) {
    try {
        FileReplacement file(path);
        ReplacementBuffer buffer(file);
        std::ostream out(&buffer);
        write(out);
        out.flush();
        // Fail throws a FileWriteError, which is no std::system_error, so the catch below does not
        // wrap it a second time.
        if (!buffer.Flush()) Fail(path, buffer.Error());
        file.Commit();
    } catch (const std::system_error& error) {
        Fail(path, error.code().value());
    }
}

}  // namespace qv2::platform
