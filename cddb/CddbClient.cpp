/*
 * Looks up a CD on a CDDB server: it builds the command URLs from a disc's table, fetches the
 * reply lines and parses them. A lookup runs in two steps, where Query yields a category that Read
 * then needs together with the same table to fill an entry. Requests go through Fetch, which
 * refuses a host text that is no server name. Replies that may be lists are tested for their
 * closing line before parsing, so a cut-off one throws and leaves the caller's data unchanged.
 */
#include "CddbClient.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <utility>

namespace qv2::cddb {

namespace {

// substr shortens itself to what is there, so a text shorter than the prefix compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// Leading decimal digits; none read as 0. Saturates far beyond any track count.
long long LeadingNumber(std::string_view text) {
    long long value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') break;
        // Digits beyond this limit are skipped, which keeps the value below 10,000,000,000,000 and
        // rules out overflow however long the number is.
        if (value < 1'000'000'000'000LL) value = value * 10 + (c - '0');
    }
    return value;
}

// Reply indexes count from 0 and titles from 1: index 0 gives "01", index 9 gives "10".
std::string TrackPrefix(long long index) {
    const long long number = index + 1;
    return (number <= 9 ? "0" : "") + std::to_string(number);
}

// The year text of an extended-data line: everything after "YEAR:" and the blank
// that follows it ("EXTD= YEAR: 1999 ID3G: 17" gives "1999 ID3G: 17"). Only a blank
// is skipped, so "YEAR:2004" keeps its first digit.
std::string YearOf(std::string_view line, std::size_t at) {
    std::string_view rest = line.substr(at + 5);
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    return std::string(rest);
}

}  // namespace

void CheckComplete(const std::vector<std::string>& reply) {
    if (reply.empty()) return;
    const std::string_view status = reply.front();
    // The bounds test lets a status line shorter than three characters pass as one that announces
    // no list.
    const auto digit = [&](std::size_t i) { return i < status.size() && status[i] >= '0' && status[i] <= '9'; };
    const bool announcesList = digit(0) && digit(1) && digit(2) && status[1] == '1';
    if (!announcesList) return;
    // The search starts after the status line; "210 ..." without a later "." throws, while "200
    // ..." has already returned above.
    if (std::find(reply.begin() + 1, reply.end(), ".") == reply.end()) throw HttpError(kIncompleteReplyText);
}

void ParseCategories(const std::vector<std::string>& reply, std::vector<std::string>& categories) {
    // The first line is the status line, whatever it says.
    for (std::size_t i = 1; i < reply.size(); ++i) {
        // Appends to what the caller's list already holds; the closing "." is not a category.
        if (reply[i] != ".") categories.push_back(reply[i]);
    }
}

std::string ParseQuery(const std::vector<std::string>& reply) {
    // Only code 200, one exact match, gives a category; a list of several candidates counts as
    // failure.
    if (reply.empty() || !StartsWith(reply.front(), "200")) return CCddbClient::kFailure;
    // Skips "200 ", so "200 rock 05008302 Artist / Title" gives "rock". The minimum keeps a bare
    // "200" from making substr throw; it ends as an empty category and thus as failure.
    const std::string_view rest = std::string_view(reply.front()).substr(std::min<std::size_t>(4, reply.front().size()));
    const std::string_view category = rest.substr(0, rest.find(' '));
    if (category.empty()) return CCddbClient::kFailure;
    return std::string(category);
}

// Keys count at the start of a line only: a title that merely holds "DTITLE=" or
// "TITLE" must not replace the album title or add a track. A key that repeats
// continues its value, as the entry format defines (a long title arrives in
// pieces): a second track line for the same track would shift every later title
// onto the wrong track.
void ParseEntry(const std::vector<std::string>& reply, CCddbEntry& entry) {
    std::string discTitle;
    bool hasDiscTitle = false;
    std::vector<std::pair<long long, std::string>> tracks;  // index, title; first appearance order
    // Maps a track index to its place in tracks, so that a continued title finds its first piece
    // while the reply order is kept.
    std::unordered_map<long long, std::size_t> trackByIndex;

    for (const std::string& line : reply) {
        const std::string_view text(line);
        if (StartsWith(text, "DTITLE=")) {
            discTitle.append(text.substr(7));
            hasDiscTitle = true;
        } else if (StartsWith(text, "EXTD=")) {
            // Extended data without "YEAR:" is ignored; if several lines have it, the last one
            // wins.
            if (const std::size_t at = text.find("YEAR:"); at != std::string_view::npos) {
                entry.m_strYear = YearOf(text, at);
            }
        } else if (StartsWith(text, "TTITLE")) {
            const std::string_view rest = text.substr(6);
            const std::size_t equals = rest.find('=');
            if (equals == std::string_view::npos) continue;  // no title without "="
            // "TTITLE4=Song" gives index 4 and the title "Song"; a key without digits counts as
            // index 0.
            const long long index = LeadingNumber(rest.substr(0, equals));
            const std::string_view title = rest.substr(equals + 1);
            // tracks.size() is taken before the new element is added, so it is exactly the place
            // that element will get. For a known index nothing is inserted and the stored place is
            // returned.
            const auto [at, isNew] = trackByIndex.try_emplace(index, tracks.size());
            if (isNew) {
                tracks.emplace_back(index, std::string(title));
            } else {
                tracks[at->second].second.append(title);
            }
        }
    }

    if (hasDiscTitle) {
        // Split only after all pieces are joined, since " / " may itself be divided between two
        // lines. The first separator counts: "A / B / C" gives artist "A" and title "B / C".
        // Without one, the artist keeps its former value.
        const std::size_t slash = discTitle.find(" / ");
        if (slash != std::string::npos) {
            entry.m_strArtist = discTitle.substr(0, slash);
            entry.m_strTitle = discTitle.substr(slash + 3);
        } else {
            entry.m_strTitle = discTitle;
        }
    }
    // Adds to the entry's tracks without clearing them, so pass a fresh entry for each disc.
    for (const auto& [index, title] : tracks) entry.m_tracks.push_back(TrackPrefix(index) + " " + title);
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // char may be signed; without the cast a byte such as E9 would shift to a negative index
        // into kHex instead of giving "%E9".
        const auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
                                byte == '~';
        if (unreserved) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

// TrackCount() leaves out the lead-out, so it is not listed; an empty table, with count -1, gives
// an empty text.
std::string TrackOffsets(const CAudioToc& toc, char separator) {
    std::string out;
    for (int k = 0; k < toc.TrackCount(); ++k) {
        if (k > 0) out += separator;
        out += std::to_string(toc.Position(k).Frames());
    }
    return out;
}

// Splits the text into name and port and allows just the characters these can have. A slash, "@",
// "?" or blank is refused, as it would change which part of the URL is the host.
bool IsServerName(std::string_view host) {
    if (host.empty()) return false;
    std::string_view name = host;
    std::string_view port;
    // Brackets keep the colons of an IPv6 address apart from the one before the port: "[::1]:8080"
    // has the port "8080". Empty brackets and anything but a port after them are refused.
    if (name.front() == '[') {
        const std::size_t close = name.find(']');
        if (close == std::string_view::npos || close == 1) return false;
        for (char c : name.substr(1, close - 1)) {
            const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
                            c == '.';
            if (!ok) return false;
        }
        const std::string_view after = name.substr(close + 1);
        if (!after.empty() && after.front() != ':') return false;
        port = after.empty() ? after : after.substr(1);
        if (!after.empty() && port.empty()) return false;
    } else {
        // Splits at the first colon, so an address such as "fe80::1" without brackets leaves ":1"
        // as port and fails the digit test below.
        const std::size_t colon = name.find(':');
        if (colon != std::string_view::npos) {
            port = name.substr(colon + 1);
            name = name.substr(0, colon);
            if (port.empty()) return false;
        }
        if (name.empty() || name.front() == '-' || name.front() == '.') return false;
        for (char c : name) {
            const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                            c == '.' || c == '_';
            if (!ok) return false;
        }
    }
    if (port.size() > 5) return false;
    // all_of is true for an empty port, which here means that none was given; a colon with nothing
    // after it was refused above.
    return std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace qv2::cddb

CCddbClient::CCddbClient(qv2::IHttpGet& http) : CCddbClient(http, kDefaultHost) {}

// Keeps a reference to the transport, which must outlive the client.
CCddbClient::CCddbClient(qv2::IHttpGet& http, std::string host) : m_http(http), m_strHost(std::move(host)) {}

void CCddbClient::Fetch(const std::string& command, std::vector<std::string>& lines) {
    // The host comes from an editable site text; anything but a server name would
    // make a different address out of the URL.
    if (!qv2::cddb::IsServerName(m_strHost)) throw qv2::HttpError("Not a server name: \"" + m_strHost + "\"");
    std::vector<std::string> reply = m_http.GetLines("http://" + m_strHost + command);
    // Reached only when the whole reply is in, so a transport error leaves the caller's lines as
    // they were.
    lines.insert(lines.end(), std::make_move_iterator(reply.begin()), std::make_move_iterator(reply.end()));
}

std::string CCddbClient::ListCategoriesCommand() const { return m_strPath + "?cmd=cddb+lscat&" + kHello; }

// For tracks at 150 and 9000 frames and a lead-out at 133 s, the arguments read
// "05008302+2+150+9000+133". An empty table has the count -1, hence the maximum with 0.
std::string CCddbClient::QueryCommand(const CAudioToc& toc) const {
    const std::string seconds = toc.TrackCount() >= 1 ? std::to_string(toc.Positions().back().Seconds()) : "0";
    return m_strPath + "?cmd=cddb+query+" + qv2::cddb::UrlEncode(toc.DiscIdText()) + "+" +
           std::to_string(std::max(toc.TrackCount(), 0)) + "+" + qv2::cddb::TrackOffsets(toc, '+') + "+" + seconds +
           "&" + kHello;
}

// The category is text from a server reply, so it is encoded; the "+" signs that separate the
// arguments are added outside the encoding and stay as they are.
std::string CCddbClient::ReadCommand(const std::string& category, const CAudioToc& toc) const {
    return m_strPath + "?cmd=cddb+read+" + qv2::cddb::UrlEncode(category) + "+" +
           qv2::cddb::UrlEncode(toc.DiscIdText()) + "&" + kHello;
}

void CCddbClient::ListCategories(std::vector<std::string>& categories) {
    std::vector<std::string> reply;
    Fetch(ListCategoriesCommand(), reply);
    qv2::cddb::CheckComplete(reply);
    qv2::cddb::ParseCategories(reply, categories);
}

// Without a track no request is sent. The answer used is the status line alone, so the reply needs
// no test for a closing line.
std::string CCddbClient::Query(const CAudioToc& toc) {
    if (toc.TrackCount() < 1) return kFailure;
    std::vector<std::string> reply;
    Fetch(QueryCommand(toc), reply);
    return qv2::cddb::ParseQuery(reply);
}

// An empty table, or a reply without any of the known keys, leaves the entry untouched.
void CCddbClient::Read(CCddbEntry& entry, const CAudioToc& toc, const std::string& category) {
    if (toc.TrackCount() < 1) return;
    std::vector<std::string> reply;
    Fetch(ReadCommand(category, toc), reply);
    qv2::cddb::CheckComplete(reply);
    qv2::cddb::ParseEntry(reply, entry);
}
