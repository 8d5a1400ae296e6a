#pragma once
// Inflates gzip data as it arrives, in pieces, with zlib; members that follow one
// another are read as one stream, as gzip itself does. Damaged data or data that
// ends before its stream does throws ListingError.
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

namespace qv2::convert {

class CGzipStream {
public:
    // Gets every piece of the inflated bytes, in order.
    using Sink = std::function<void(std::string_view)>;

    explicit CGzipStream(Sink sink);
    ~CGzipStream();
    CGzipStream(const CGzipStream&) = delete;
    CGzipStream& operator=(const CGzipStream&) = delete;

    void Feed(std::string_view compressed);
    // The compressed input is over: throws when its last stream is not complete.
    void Finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

}  // namespace qv2::convert
