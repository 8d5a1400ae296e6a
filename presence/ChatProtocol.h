#pragma once
// What two chat servers say to each other. A sender connects to the friend's chat
// server and sends one greeting line, "QV2CHAT 1 <port> <name>", naming itself and
// the port of its own chat server; the server answers "OK" when the sender is a
// friend it knows at that address and port, else "NO" and closes. Then every line
// is one message. Lines end in LF, are UTF-8 text without control characters and
// at most kMaxLineBytes long.
#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CPresenceUser;

namespace qv2::chat {

inline constexpr std::size_t kMaxLineBytes = 4096;
inline constexpr const char* kAccepted = "OK";
inline constexpr const char* kRefused = "NO";

struct Greeting {
    std::string name;
    std::string port;
};

std::string GreetingLine(const Greeting& greeting);  // with its LF
std::optional<Greeting> ParseGreeting(std::string_view line);

// Valid UTF-8 without control characters (a tab is allowed), not empty.
bool IsChatText(std::string_view text);
// A decimal port from 1 to 65535.
bool IsPort(std::string_view text);

// Cuts arriving bytes into lines and refuses what no chat peer sends.
class CLineReader {
public:
    enum class Fault { None, TooLong, NotText };

    // Adds bytes; the complete lines are then in TakeLines(). A fault stays.
    Fault Feed(std::string_view bytes);
    std::vector<std::string> TakeLines() { return std::exchange(m_lines, {}); }
    // Bytes of a line that has not ended yet.
    bool HasPartialLine() const { return !m_partial.empty(); }

private:
    std::string m_partial;
    std::vector<std::string> m_lines;
    Fault m_fault = Fault::None;
};

// At most `limit` lines in any `window`; a peer that sends more is flooding.
class CFloodGate {
public:
    using Clock = std::chrono::steady_clock;
    CFloodGate(std::size_t limit, Clock::duration window) : m_limit(limit), m_window(window) {}
    // Counts one line; false when it is one too many.
    bool Admit(Clock::time_point now);

private:
    std::size_t m_limit;
    Clock::duration m_window;
    std::deque<Clock::time_point> m_times;
};

// Whether the greeting comes from a friend who is online at that address and
// announces the port the friend is known by. Addresses are compared as dotted text.
bool IsKnownPeer(const std::vector<CPresenceUser>& friends, const Greeting& greeting, std::string_view peerAddress);

}  // namespace qv2::chat
