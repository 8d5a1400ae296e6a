// What the chat servers say to each other: greeting, lines, limits, who may talk.
#include <gtest/gtest.h>

#include <string>

#include "presence/ChatProtocol.h"
#include "presence/PresenceClient.h"

namespace chat = qv2::chat;

namespace {

TEST(ChatGreeting, RoundTripsAndRefusesWhatNoPeerSends) {
    const std::string line = chat::GreetingLine({"Anna Maria", "4306"});
    // The name comes last because it may contain spaces: whatever follows the port belongs to it.
    EXPECT_EQ(line, "QV2CHAT 1 4306 Anna Maria\n");
    // The parser takes the line without its newline, the form in which CLineReader hands lines
    // out.
    const auto parsed = chat::ParseGreeting(line.substr(0, line.size() - 1));
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->name, "Anna Maria");
    EXPECT_EQ(parsed->port, "4306");
    // The refused lines have a missing or empty name, another version, a port outside 1 to 65535
    // or a foreign first word.
    for (const char* bad : {"", "QV2CHAT 1 4306", "QV2CHAT 2 4306 anna", "QV2CHAT 1 0 anna", "QV2CHAT 1 65536 anna",
                            "QV2CHAT 1 x anna", "QV2CHAT 1 4306 ", "HELLO anna"}) {
        EXPECT_FALSE(chat::ParseGreeting(bad)) << bad;
    }
}

TEST(ChatText, IsUtf8WithoutControls) {
    struct Case {
        std::string text;
        bool ok;
    };
    // The text with a null byte is given its length of 5; a plain C string would end after "nul"
    // and be good text.
    for (const Case& c : {Case{"hello", true}, Case{"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8E\xB5", true},
                          Case{"tab\tok", true}, Case{"", false}, Case{"bell\a", false},
                          Case{std::string("nul\0x", 5), false}, Case{"\xE9t\xE9", false},  // Windows-1252
                          Case{"\xC0\xAF", false},                                        // overlong
                          Case{"\xED\xA0\x80", false},                                    // surrogate
                          Case{"\xC2\x85", false},                                        // C1 control
                          Case{"\xE2\x82", false}}) {                                     // cut short
        EXPECT_EQ(chat::IsChatText(c.text), c.ok) << c.text;
    }
}

TEST(ChatLineReader, CutsLinesAcrossPiecesAndStopsAtTheFirstFault) {
    chat::CLineReader reader;
    // "tw" is held back until the next piece completes it, and the carriage return before a
    // newline is dropped.
    EXPECT_EQ(reader.Feed("one\r\ntw"), chat::CLineReader::Fault::None);
    EXPECT_TRUE(reader.HasPartialLine());
    EXPECT_EQ(reader.Feed("o\nthree\n"), chat::CLineReader::Fault::None);
    EXPECT_EQ(reader.TakeLines(), (std::vector<std::string>{"one", "two", "three"}));
    EXPECT_FALSE(reader.HasPartialLine());

    chat::CLineReader binary;
    // Good lines that came before the fault can still be taken, even when they arrive in the same
    // piece.
    EXPECT_EQ(binary.Feed(std::string("ok\n\x01\x02\xFF\n", 7)), chat::CLineReader::Fault::NotText);
    EXPECT_EQ(binary.TakeLines(), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(binary.Feed("later\n"), chat::CLineReader::Fault::NotText);  // stays refused
    EXPECT_TRUE(binary.TakeLines().empty());

    chat::CLineReader longLine;
    // A line of exactly the limit passes and its newline does not count. The count then starts
    // afresh, and one byte too many is refused at once, without waiting for a newline.
    EXPECT_EQ(longLine.Feed(std::string(chat::kMaxLineBytes, 'x')), chat::CLineReader::Fault::None);
    EXPECT_EQ(longLine.Feed("\n"), chat::CLineReader::Fault::None);
    EXPECT_EQ(longLine.Feed(std::string(chat::kMaxLineBytes, 'x')), chat::CLineReader::Fault::None);
    EXPECT_EQ(longLine.Feed("x"), chat::CLineReader::Fault::TooLong);
}

TEST(ChatFloodGate, AdmitsTheLimitInAnyWindow) {
    using namespace std::chrono_literals;
    // The entries at 0, 1 and 2 s fill the gate, so 3 s is refused. At 10 s the first no longer
    // counts. The refused one must not count either, or 1, 2 and 3 s would still fill the gate.
    chat::CFloodGate gate(3, 10s);
    const auto t0 = chat::CFloodGate::Clock::time_point{};
    EXPECT_TRUE(gate.Admit(t0));
    EXPECT_TRUE(gate.Admit(t0 + 1s));
    EXPECT_TRUE(gate.Admit(t0 + 2s));
    EXPECT_FALSE(gate.Admit(t0 + 3s));
    EXPECT_TRUE(gate.Admit(t0 + 10s));  // the first has left the window
}

TEST(ChatPeers, OnlyAFriendOnlineAtItsAddressAndPortMayTalk) {
    CPresenceUser bob;
    bob.m_strName = "bob";
    bob.m_nOnline = 1;
    bob.m_strAddress = "10.0.0.8";
    bob.m_strPort = "4306";
    // Carl copies bob's address and port, so being offline is the only reason to refuse him.
    CPresenceUser carl = bob;
    carl.m_strName = "carl";
    carl.m_nOnline = 0;
    const std::vector<CPresenceUser> friends{bob, carl};
    struct Case {
        const char* name;
        const char* port;
        const char* address;
        bool ok;
    };
    for (const Case& c : {Case{"bob", "4306", "10.0.0.8", true}, Case{"bob", "4307", "10.0.0.8", false},
                          Case{"bob", "4306", "10.0.0.9", false}, Case{"carl", "4306", "10.0.0.8", false},
                          Case{"eve", "4306", "10.0.0.8", false}, Case{"Bob", "4306", "10.0.0.8", false}}) {
        SCOPED_TRACE(std::string(c.name) + " " + c.port + " " + c.address);
        // Each refused row fails in a single point; "Bob" shows that names are compared with their
        // case.
        EXPECT_EQ(chat::IsKnownPeer(friends, {c.name, c.port}, c.address), c.ok);
    }
}

}  // namespace
