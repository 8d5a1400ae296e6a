/*
 * Turns the bytes between two chat programs into checked text and decides whether a sender is a
 * known friend. CLineReader::Feed cuts a stream into lines and passes each through IsChatText,
 * which relies on Utf8Sequence; a greeting line goes through ParseGreeting, and its result can be
 * given to IsKnownPeer. CFloodGate limits the pace separately. The reader and the gate keep the
 * state of one stream, so two connections must not share them.
 */
#include "presence/ChatProtocol.h"

#include <utility>

#include "presence/PresenceClient.h"

namespace qv2::chat {

namespace {

constexpr std::string_view kGreetingHead = "QV2CHAT 1 ";

// Length of the UTF-8 sequence that starts at text[i], or 0 when it is no valid one.
std::size_t Utf8Sequence(std::string_view text, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    std::size_t length;
    unsigned int value;
    if (lead < 0x80) return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each following byte adds six bits: E2 82 AC starts with 2, becomes 0x82, then 0x20AC,
        // the euro sign.
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Two-byte overlong forms need no test here, since the leads C0 and C1 were refused above. E0
    // 80 80 gives 0, below 0x800, and is refused.
    const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
    const bool surrogate = value >= 0xD800 && value <= 0xDFFF;
    if (overlong || surrogate || value > 0x10FFFF) return 0;
    return length;
}

}  // namespace

std::string GreetingLine(const Greeting& greeting) {
    return std::string(kGreetingHead) + greeting.port + " " + greeting.name + "\n";
}

std::optional<Greeting> ParseGreeting(std::string_view line) {
    if (line.substr(0, kGreetingHead.size()) != kGreetingHead) return std::nullopt;
    line.remove_prefix(kGreetingHead.size());
    // Only the first blank divides, so a name may hold blanks: "4306 Blue Fox" gives port 4306 and
    // name "Blue Fox".
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    Greeting greeting{std::string(line.substr(blank + 1)), std::string(line.substr(0, blank))};
    if (!IsPort(greeting.port) || !IsChatText(greeting.name)) return std::nullopt;
    return greeting;
}

bool IsChatText(std::string_view text) {
    if (text.empty()) return false;
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t') || c == 0x7F) return false;
        const std::size_t n = Utf8Sequence(text, i);
        if (n == 0) return false;
        // C1 control characters, U+0080 to U+009F.
        if (n == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0) return false;
        i += n;
    }
    return true;
}

bool IsPort(std::string_view text) {
    // A leading zero is refused, so a port has one spelling; IsKnownPeer compares ports as text.
    if (text.empty() || text.size() > 5 || text[0] == '0') return false;
    unsigned int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + static_cast<unsigned int>(c - '0');
    }
    return value >= 1 && value <= 65535;
}

CLineReader::Fault CLineReader::Feed(std::string_view bytes) {
    while (m_fault == Fault::None && !bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        // Tested before appending, so the partial line stays within kMaxLineBytes even when no LF
        // comes; a CR before the LF counts too.
        if (m_partial.size() + piece.size() > kMaxLineBytes) {
            m_fault = Fault::TooLong;
            break;
        }
        m_partial += piece;
        if (end == std::string_view::npos) break;
        bytes.remove_prefix(end + 1);
        if (!m_partial.empty() && m_partial.back() == '\r') m_partial.pop_back();
        if (!IsChatText(m_partial)) {
            m_fault = Fault::NotText;
            break;
        }
        m_lines.push_back(std::exchange(m_partial, {}));
    }
    return m_fault;
}

// Times stand in ascending order, the oldest in front. With a limit of 40, a 41st line inside the
// window is refused and not recorded.
bool CFloodGate::Admit(Clock::time_point now) {
    while (!m_times.empty() && now - m_times.front() >= m_window) m_times.pop_front();
    if (m_times.size() >= m_limit) return false;
    m_times.push_back(now);
    return true;
}

bool IsKnownPeer(const std::vector<CPresenceUser>& friends, const Greeting& greeting, std::string_view peerAddress) {
    // The first entry with the name decides; a later one with the same name is not looked at.
    for (const CPresenceUser& user : friends)
        if (user.m_strName == greeting.name)
            return user.m_nOnline == 1 && user.m_strAddress == peerAddress && user.m_strPort == greeting.port;
    return false;
}

}  // namespace qv2::chat
