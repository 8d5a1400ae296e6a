// Bytes from the network, both ways in: a presence service's reply, read by login and
// update, and what a chat peer sends, cut into lines and read as a greeting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "presence/ChatProtocol.h"
#include "presence/PresenceClient.h"

namespace {

// Answers every request with the same lines, whatever the address, so Login and Update both read
// the fuzzer's bytes.
class CCannedHttp : public qv2::IHttpGet {
public:
    explicit CCannedHttp(const std::string& body) {
        std::size_t start = 0;
        while (start < body.size()) {
            std::size_t end = body.find('\n', start);
            if (end == std::string::npos) end = body.size();
            // Cuts at the newline only: a carriage return before it stays in the line and reaches
            // the client.
            m_lines.emplace_back(body, start, end - start);
            start = end + 1;
        }
    }
    std::vector<std::string> GetLines(const std::string&) override { return m_lines; }

private:
    std::vector<std::string> m_lines;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    CCannedHttp http(bytes);
    CPresenceClient client(http, "http://127.0.0.1/chat/", [] { return std::string("127.0.0.1"); });
    client.Login("id", "anna", "secret");
    // Bounds the list by the input: more friends than bytes would mean entries made from nothing.
    if (client.Friends().size() > bytes.size()) __builtin_trap();
    client.Update("anna", "secret");
    // Checked after both calls; whatever number the reply carries, the state must come out as 0 or
    // 1.
    for (const CPresenceUser& user : client.Friends())
        if (user.m_nOnline != 0 && user.m_nOnline != 1) __builtin_trap();

    qv2::chat::CLineReader reader;
    reader.Feed(bytes);
    for (const std::string& line : reader.TakeLines()) {
        // Lines from the reader must already keep the length limit and the text rule.
        // ParseGreeting may refuse a line, but a greeting it accepts must carry a valid port.
        if (line.size() > qv2::chat::kMaxLineBytes || !qv2::chat::IsChatText(line)) __builtin_trap();
        if (const auto greeting = qv2::chat::ParseGreeting(line); greeting && !qv2::chat::IsPort(greeting->port))
            __builtin_trap();
    }
    return 0;
}
