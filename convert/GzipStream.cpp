#include "GzipStream.h"

#include <zlib.h>

#include <string>
#include <utility>
#include <vector>

#include "ListingError.h"

namespace qv2::convert {

struct CGzipStream::State {
    z_stream z{};
    Sink sink;
    std::vector<unsigned char> out = std::vector<unsigned char>(1 << 20);
    bool inStream = false;   // inside a member that has not ended yet
    bool afterEnd = false;   // a member has ended; what follows must be another one or nothing
};

CGzipStream::CGzipStream(Sink sink) : m_state(std::make_unique<State>()) {
    m_state->sink = std::move(sink);
    // 16 + MAX_WBITS: the gzip wrapper, with its CRC and length checked.
    if (inflateInit2(&m_state->z, 16 + MAX_WBITS) != Z_OK) throw ListingError("Could not start to uncompress the file.");
}

CGzipStream::~CGzipStream() { inflateEnd(&m_state->z); }

void CGzipStream::Feed(std::string_view compressed) {
    State& s = *m_state;
    s.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.data()));
    s.z.avail_in = static_cast<uInt>(compressed.size());
    while (s.z.avail_in > 0) {
        if (s.afterEnd) {
            // Zero bytes of padding after the last member are allowed, as gzip allows them.
            if (*s.z.next_in == 0) {
                ++s.z.next_in;
                --s.z.avail_in;
                continue;
            }
            if (inflateReset(&s.z) != Z_OK) throw ListingError("Could not uncompress the file.");
            s.afterEnd = false;
        }
        s.z.next_out = s.out.data();
        s.z.avail_out = static_cast<uInt>(s.out.size());
        s.inStream = true;
        const int result = inflate(&s.z, Z_NO_FLUSH);
        const std::size_t produced = s.out.size() - s.z.avail_out;
        if (result != Z_OK && result != Z_STREAM_END && !(result == Z_BUF_ERROR && produced > 0)) {
            throw ListingError(std::string("The compressed data is damaged (") + (s.z.msg ? s.z.msg : "zlib error") +
                               ").");
        }
        if (produced > 0) s.sink(std::string_view(reinterpret_cast<const char*>(s.out.data()), produced));
        if (result == Z_STREAM_END) {
            s.inStream = false;
            s.afterEnd = true;
        }
    }
    // Output that did not fit into the buffer while the input ran out.
    while (s.inStream) {
        s.z.next_out = s.out.data();
        s.z.avail_out = static_cast<uInt>(s.out.size());
        const int result = inflate(&s.z, Z_NO_FLUSH);
        const std::size_t produced = s.out.size() - s.z.avail_out;
        if (produced > 0) s.sink(std::string_view(reinterpret_cast<const char*>(s.out.data()), produced));
        if (result == Z_STREAM_END) {
            s.inStream = false;
            s.afterEnd = true;
        } else if (result == Z_BUF_ERROR || produced == 0) {
            break;  // needs more input
        } else if (result != Z_OK) {
            throw ListingError(std::string("The compressed data is damaged (") + (s.z.msg ? s.z.msg : "zlib error") +
                               ").");
        }
    }
}

void CGzipStream::Finish() {
    if (m_state->inStream || !m_state->afterEnd)
        throw ListingError("The compressed file ends early; it is incomplete.");
}

}  // namespace qv2::convert
