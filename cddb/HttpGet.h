#pragma once
// What the CDDB client needs of HTTP: one synchronous GET that returns the body as
// lines. The platform layer implements it with libcurl.
#include <stdexcept>
#include <string>
#include <vector>

namespace qv2 {

// Any failure to resolve, connect, send or read, or a reply over the size limit.
// what() is the transport's readable text; the window layer shows it in a stop box.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class IHttpGet {
public:
    virtual ~IHttpGet() = default;
    // The body split on LF, each line without its LF and a trailing CR; a last line
    // without line end is kept. Throws HttpError.
    virtual std::vector<std::string> GetLines(const std::string& url) = 0;
};

}  // namespace qv2
