#pragma once
// A client of the CDDB protocol (level 4) over HTTP: categories, query, read.
#include <string>
#include <string_view>
#include <vector>

#include "AudioToc.h"
#include "HttpGet.h"

// What a read yields. Texts are the reply's bytes (Latin-1 at protocol level 4),
// kept as catalogue text.
struct CCddbEntry {
    std::string m_strYear;
    std::vector<std::string> m_tracks;  // "01 Title", "02 Title", ... in reply order
    std::string m_strTitle;
    std::string m_strArtist;

    bool operator==(const CCddbEntry&) const = default;
};

class CCddbClient {
public:
    static constexpr const char* kScriptPath = "/~cddb/cddb.cgi";
    static constexpr const char* kHello = "hello=x+x+vaultaro+2&proto=4";
    // The host of a client made without one: the host of the Berlin site entry
    // (qv2::cddb::kDefaultHostSite), which a test holds equal.
    static constexpr const char* kDefaultHost = "gnudb.gnudb.org";
    static constexpr const char* kFailure = "failure";

    explicit CCddbClient(qv2::IHttpGet& http);
    CCddbClient(qv2::IHttpGet& http, std::string host);

    const std::string& Host() const noexcept { return m_strHost; }
    const std::string& Path() const noexcept { return m_strPath; }

    // GETs "http://" + host + command and appends the reply's lines. Throws
    // qv2::HttpError, also for a host text that is no server name.
    void Fetch(const std::string& command, std::vector<std::string>& lines);

    void ListCategories(std::vector<std::string>& categories);
    // The category of the one exact match, or kFailure.
    std::string Query(const CAudioToc& toc);
    void Read(CCddbEntry& entry, const CAudioToc& toc, const std::string& category);

    // The command texts (path and query part of the URL).
    std::string ListCategoriesCommand() const;
    std::string QueryCommand(const CAudioToc& toc) const;
    std::string ReadCommand(const std::string& category, const CAudioToc& toc) const;

private:
    qv2::IHttpGet& m_http;
    std::string m_strHost;
    std::string m_strPath = kScriptPath;
};

namespace qv2::cddb {

inline constexpr const char* kIncompleteReplyText =
    "Incomplete reply from the CDDB server: it ended before its closing \".\" line.";

// A reply whose status line announces a list (the middle digit of its code is 1, as
// in "210 ... follows (until terminating `.')") ends with a line holding only ".";
// without it the reply was cut off on the way. Throws qv2::HttpError then.
void CheckComplete(const std::vector<std::string>& reply);

// The reply parsers, separate from the transport so that they can be fed anything.
void ParseCategories(const std::vector<std::string>& reply, std::vector<std::string>& categories);
std::string ParseQuery(const std::vector<std::string>& reply);
void ParseEntry(const std::vector<std::string>& reply, CCddbEntry& entry);

// Percent-encodes everything but A-Z a-z 0-9 - . _ ~ (a blank becomes %20).
std::string UrlEncode(std::string_view text);
// Track offsets in frames joined by the separator ("150+9000+9990").
std::string TrackOffsets(const CAudioToc& toc, char separator);
// A host name, IPv4 or bracketed IPv6 address, with an optional port.
bool IsServerName(std::string_view host);

}  // namespace qv2::cddb
