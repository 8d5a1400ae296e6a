/*
 * Builds each request as one URL, fetches the reply lines and turns their tagged values into the
 * friend list and the login state. Login adds the friends by name alone; Update sends those names
 * and fills in state, address and port; Logout empties the list. All three pass reply lines
 * through TakeError, which keeps the error text. Update before a Login names no friends and so
 * learns nothing.
 */
#include "presence/PresenceClient.h"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

#include "cddb/CddbClient.h"

namespace {

std::string Encoded(std::string_view value) { return qv2::cddb::UrlEncode(value); }

}  // namespace

CPresenceClient::CPresenceClient(qv2::IHttpGet& http, std::string serviceBase, AddressSource localAddress)
    : m_http(http), m_localAddress(std::move(localAddress)), m_strServiceBase(std::move(serviceBase)) {}

// An error tag without its closing tag still counts as an error, with an empty text.
bool CPresenceClient::TakeError(const std::string& line) {
    if (line.find("<error>") == std::string::npos) return false;
    m_strLastError = TagValue(line, "error");
    return true;
}

// The pointer goes straight into m_friends, so it must not be kept across a push_back or clear
// there. With equal names the first entry is found.
CPresenceUser* CPresenceClient::FindFriend(std::string_view name) {
    for (CPresenceUser& user : m_friends)
        if (user.m_strName == name) return &user;
    return nullptr;
}

bool CPresenceClient::Login(const std::string& id, const std::string& userName, const std::string& password) {
    const std::string url = m_strServiceBase + "?todo=login&id=" + Encoded(id) + "&username=" + Encoded(userName) +
                            "&password=" + Md5Hex(password) + "&ip=" + Encoded(LocalAddress()) +
                            "&port=" + Encoded(m_strPort);
    for (const std::string& line : m_http.GetLines(url)) {
        if (TakeError(line)) return false;  // the friends read so far stay
        if (line.find("<usr>") != std::string::npos) {
            CPresenceUser user;
            user.m_strName = TagValue(line, "usr");
            m_friends.push_back(std::move(user));
        }
    }
    // Reached only when no line held an error, so a reply without lines also counts as a login.
    // When GetLines throws, the list and this flag are still unchanged.
    m_nLoggedIn = 1;
    return true;
}

bool CPresenceClient::Logout(const std::string& id, const std::string& userName, const std::string& password) {
    const std::string url = m_strServiceBase + "?todo=logout&id=" + Encoded(id) + "&username=" + Encoded(userName) +
                            "&password=" + Md5Hex(password);
    const std::vector<std::string> reply = m_http.GetLines(url);
    // Only the first line counts.
    if (!reply.empty() && TakeError(reply.front())) return false;
    // An error reply returns before this, so the friends and the logged-in state both stay.
    m_friends.clear();
    m_nLoggedIn = 0;
    return true;
}

bool CPresenceClient::Update(const std::string& userName, const std::string& password) {
    // The file name is joined directly to the base, which therefore has to end in a slash, as
    // IsServiceBase demands.
    std::string url = m_strServiceBase + "update.php?username=" + Encoded(userName) + "&password=" +
                      Encoded(password) + "&ip=" + Encoded(LocalAddress()) + "&port=" + Encoded(m_strPort);
    // The parameters count from 1: friends anna and bob give "&friend1=anna&friend2=bob".
    for (std::size_t k = 0; k < m_friends.size(); ++k)
        url += "&friend" + std::to_string(k + 1) + "=" + Encoded(m_friends[k].m_strName);
    for (const std::string& line : m_http.GetLines(url)) {
        if (TakeError(line)) return false;
        if (line.find("<usr>") == std::string::npos) continue;
        CPresenceUser* user = FindFriend(TagValue(line, "usr"));
        // Update never adds a friend: a name that Login did not bring is skipped.
        if (!user) continue;
        const std::string status = TagValue(line, "status");
        // Any other status text keeps the earlier state, while address and port are replaced even
        // by empty values.
        if (status == "on") user->m_nOnline = 1;
        if (status == "off") user->m_nOnline = 0;
        user->m_strAddress = TagValue(line, "ip");
        user->m_strPort = TagValue(line, "port");
    }
    return true;
}

std::string CPresenceClient::TagValue(std::string_view line, std::string_view tag) {
    const std::string opening = "<" + std::string(tag) + ">";
    const std::string closing = "</" + std::string(tag) + ">";
    const std::size_t open = line.find(opening);
    if (open == std::string_view::npos) return {};
    // In "<usr>anna</usr>" the opening tag is at 0, so start is 5; the closing tag is at 9, which
    // leaves 4 characters.
    const std::size_t start = open + opening.size();
    const std::size_t close = line.find(closing);
    if (close == std::string_view::npos || close < start) return {};
    return std::string(line.substr(start, close - start));
}

std::string CPresenceClient::Md5Hex(std::string_view bytes) {
    // The smart pointer frees the context on the throwing path too.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1 ||
        EVP_DigestUpdate(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
        throw std::runtime_error("MD5 is not available.");
    static const char* const kHex = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // High half first: byte 0xAF gives 10 and 15, so "af".
        text += kHex[digest[i] >> 4];
        text += kHex[digest[i] & 15];
    }
    return text;
}

bool CPresenceClient::IsServiceBase(std::string_view address) {
    std::string_view rest;
    if (address.substr(0, 7) == "http://")
        rest = address.substr(7);
    else if (address.substr(0, 8) == "https://")
        rest = address.substr(8);
    else
        return false;
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos || slash == 0) return false;
    const std::string_view host = rest.substr(0, slash);
    const std::string_view path = rest.substr(slash);
    if (host.find_first_of("@?#") != std::string_view::npos || !qv2::cddb::IsServerName(host)) return false;
    if (path.find_first_of("?#") != std::string_view::npos) return false;
    // The final slash is part of the test: "/chat" has only 5 characters and fails, "/my/chat/"
    // passes.
    return path.size() >= 6 && path.substr(path.size() - 6) == "/chat/";
}
