/*
 * Fetches a URL with libcurl and returns the body as lines. Each GetLines call sets up its own
 * handle and body buffer, runs the transfer in the calling thread and turns failures into
 * HttpError. During the transfer libcurl calls AppendBody for data and CheckCancel for progress;
 * both can stop it, and the code after curl_easy_perform tells the cases apart.
 */
#include "CurlHttpGet.h"

#include <curl/curl.h>

#include <memory>
#include <utility>

namespace qv2::platform {

namespace {

void GlobalInitOnce() {
    // Runs once for the process. A failure is kept too, so later requests throw the same error
    // instead of trying again.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) throw HttpError(curl_easy_strerror(result));
}

struct CBody {
    std::string bytes;
    std::size_t limit = 0;
    bool tooLarge = false;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* body = static_cast<CBody*>(user);
    const std::size_t n = size * count;
    // bytes never grows beyond limit, so the subtraction cannot wrap. With a limit of 10 and 8
    // bytes held, a block of 3 is refused whole, since 3 > 2.
    if (n > body->limit - body->bytes.size()) {
        body->tooLarge = true;
        return 0;  // makes libcurl stop the transfer
    }
    body->bytes.append(data, n);
    return n;
}

// Asked by libcurl about once a second at least, also while it waits for a server.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const std::atomic<bool>*>(user);
    return cancel->load() ? 1 : 0;
}

using CurlHandle = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;

}  // namespace

CCurlHttpGet::CCurlHttpGet(HttpOptions options) : m_options(std::move(options)) {}

std::vector<std::string> CCurlHttpGet::GetLines(const std::string& url) {
    GlobalInitOnce();
    // The smart pointer frees the handle on each way out, including the throws below.
    CurlHandle curl(curl_easy_init(), &curl_easy_cleanup);
    if (!curl) throw HttpError("Could not start an HTTP request.");

    CBody body;
    body.limit = m_options.maxReplyBytes;
    char errorText[CURL_ERROR_SIZE] = {};
    CURL* h = curl.get();
    curl_easy_setopt(h, CURLOPT_URL, url.c_str());
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_options.connectTimeout.count()));
    curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(m_options.totalTimeout.count()));
    // Keeps libcurl from using signals for its timeouts, which would be a hazard in a program with
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // An error page (404, 500) is no reply of the protocol.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(h, CURLOPT_USERAGENT, m_options.userAgent.c_str());
    curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
    // Works on the size the server announces; AppendBody enforces the same limit on the bytes that
    // really arrive.
    curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(m_options.maxReplyBytes));
    curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, &AppendBody);
    curl_easy_setopt(h, CURLOPT_WRITEDATA, &body);
    if (m_options.cancel) {
        // libcurl does not call the progress function unless progress is switched on.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, m_options.cancel);
    }

    const CURLcode result = curl_easy_perform(h);
    // Tested first, because a transfer stopped by AppendBody ends with a general write error that
    // would hide the reason.
    if (body.tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
        throw HttpError("The server's reply is larger than " + std::to_string(m_options.maxReplyBytes) + " bytes.");
    }
    if (result == CURLE_ABORTED_BY_CALLBACK) throw HttpError(kCancelledText);
    if (result != CURLE_OK) throw HttpError(errorText[0] ? errorText : curl_easy_strerror(result));
    return SplitLines(body.bytes);
}

std::vector<std::string> CCurlHttpGet::SplitLines(const std::string& body) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('\n', start);
        const bool last = end == std::string::npos;
        if (last) end = body.size();
        std::size_t stop = end;
        // "a\r\nb" gives "a" and "b". Only one CR is dropped, and the start of the line bounds the
        // test, so an empty line stays an empty string.
        if (stop > start && body[stop - 1] == '\r') --stop;
        lines.emplace_back(body, start, stop - start);
        start = end + 1;
    }
    return lines;
}

IHttpGet& Http() {
    static CCurlHttpGet http;
    return http;
}

}  // namespace qv2::platform
