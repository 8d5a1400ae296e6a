#pragma once
// Synchronous HTTP GET with libcurl. The proxy comes from the environment
// (http_proxy, https_proxy, no_proxy), as libcurl reads it.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "cddb/HttpGet.h"

namespace qv2::platform {

struct HttpOptions {
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{20'000};  // the whole request, redirects included
    std::size_t maxReplyBytes = 1 << 20;              // of the body after any decoding
    std::string userAgent = "QV2/2.2";
    // When set and it turns true, the request ends at once with kCancelledText.
    const std::atomic<bool>* cancel = nullptr;
};

inline constexpr const char* kCancelledText = "The request was cancelled.";

class CCurlHttpGet : public IHttpGet {
public:
    explicit CCurlHttpGet(HttpOptions options = {});
    std::vector<std::string> GetLines(const std::string& url) override;

    // The body as lines: split on LF, a CR at the end of a line dropped, a last line
    // without line end kept.
    static std::vector<std::string> SplitLines(const std::string& body);

private:
    HttpOptions m_options;
};

// The transport the program uses.
IHttpGet& Http();

}  // namespace qv2::platform
