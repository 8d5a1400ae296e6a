// Reading the table of contents through a scripted device: every failing step, the
// messages, the closing of the device and the all-or-nothing table.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cddb/AudioToc.h"
#include "tests/support/MessageRecorder.h"

namespace {

using qv2::ICdAudioDisc;

// The steps at which the scripted device can fail. Each has its own error code, from 11 for Open
// to 15 for LeadOut, so LastError shows which step stopped the read.
enum class FailAt { Nothing, Open, Count, Type, Start, LeadOut };

// By default a good disc with two audio tracks, from which each test changes only what it needs.
struct Script {
    std::vector<bool> audio = {true, true};
    std::vector<CMsf> starts = {{0, 2, 0}, {3, 10, 0}};
    CMsf leadOut{6, 0, 0};
    FailAt failAt = FailAt::Nothing;
    int failTrack = 1;  // for Type and Start
    int count = -1;     // reported track count; -1: the size of audio
};

// Counts itself in the device's open counter from construction to destruction, so a counter of 0
// after a read proves that the disc was released. It holds references to the script and the
// counter, so the device must outlive it.
class ScriptedDisc : public ICdAudioDisc {
public:
    ScriptedDisc(const Script& script, int& open) : m_script(script), m_open(open) { ++m_open; }
    ~ScriptedDisc() override { --m_open; }
    int NumberOfTracks(int& count) override {
        if (m_script.failAt == FailAt::Count) return 12;
        // Zero is a real answer, a disc without tracks, so only a negative count falls back to the
        // size of the audio list.
        count = m_script.count >= 0 ? m_script.count : static_cast<int>(m_script.audio.size());
        return 0;
    }
    int IsAudioTrack(int track, bool& audio) override {
        if (m_script.failAt == FailAt::Type && track == m_script.failTrack) return 13;
        // Tracks are numbered from 1, the vector from 0. With at(), a request for track 0 or one
        // past the end throws instead of reading stray memory.
        audio = m_script.audio.at(static_cast<std::size_t>(track - 1));
        return 0;
    }
    int TrackStart(int track, CMsf& start) override {
        if (m_script.failAt == FailAt::Start && track == m_script.failTrack) return 14;
        start = m_script.starts.at(static_cast<std::size_t>(track - 1));
        return 0;
    }
    int LeadOut(CMsf& leadOut) override {
        if (m_script.failAt == FailAt::LeadOut) return 15;
        leadOut = m_script.leadOut;
        return 0;
    }

private:
    const Script& m_script;
    int& m_open;
};

class ScriptedDevice : public qv2::ICdAudioDevice {
public:
    std::unique_ptr<ICdAudioDisc> Open(const std::string& drive, int& error) override {
        m_drives.push_back(drive);
        if (script.failAt == FailAt::Open) {
            error = 11;
            return nullptr;
        }
        // The disc refers to this device's script rather than copying it, so a test can change the
        // script between two reads.
        return std::make_unique<ScriptedDisc>(script, open);
    }
    Script script;
    int open = 0;  // discs opened and not yet closed
    std::vector<std::string> m_drives;
};

const std::vector<std::string> kBothMessages = {"Could not read track information", "Please, insert a CD."};

TEST(AudioTocReadTest, ReadsEveryTrackAndTheLeadOut) {
    qv2::test::MessageRecorder messages;
    ScriptedDevice device;
    const CAudioToc toc(device, "E:\\");
    // One entry shows that the device was opened once, with the drive text unchanged.
    EXPECT_EQ(device.m_drives, std::vector<std::string>{"E:\\"});
    ASSERT_EQ(toc.TrackCount(), 2);
    EXPECT_EQ(toc.Position(0), (CMsf{0, 2, 0}));
    EXPECT_EQ(toc.Position(1), (CMsf{3, 10, 0}));
    EXPECT_EQ(toc.Position(2), (CMsf{6, 0, 0}));
    // The id follows from the starts in seconds, 2 and 190: their digit sums 2 and 10 give 12, hex
    // 0c; the length 360 - 2 = 358 is hex 0166; the last byte is the track count, 02.
    EXPECT_EQ(toc.DiscIdText(), "0c016602");
    EXPECT_EQ(toc.LastError(), 0);
    EXPECT_EQ(device.open, 0);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST(AudioTocReadTest, FirstTrackDataSecondAudioIsRead) {
    qv2::test::MessageRecorder messages;
    ScriptedDevice device;
    device.script.audio = {false, true};
    const CAudioToc toc(device, "E:\\");
    EXPECT_EQ(toc.TrackCount(), 2);  // the data track is listed too
    EXPECT_TRUE(messages.Texts().empty());
}

// An expected lastError of 0 marks discs refused for their contents, with no tracks or only data,
// although no device call failed.
struct FailureCase {
    const char* name;
    Script script;
    int lastError;
};

class AudioTocFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(AudioTocFailureTest, ShowsBothMessagesAndKeepsNoTable) {
    // Created before the table, since the CAudioToc constructor already reads the disc and shows
    // its messages.
    qv2::test::MessageRecorder messages;
    ScriptedDevice device;
    device.script = GetParam().script;
    const CAudioToc toc(device, "E:\\");
    EXPECT_LT(toc.TrackCount(), 1);
    EXPECT_TRUE(toc.Positions().empty());
    EXPECT_EQ(toc.DiscId(), 0u);
    EXPECT_EQ(toc.LastError(), GetParam().lastError);
    EXPECT_EQ(messages.Texts(), kBothMessages);
    for (const auto& message : messages.Messages()) {
        EXPECT_EQ(message.icon, qv2::MsgIcon::Exclamation) << message.text;
        EXPECT_EQ(message.buttons, qv2::MsgButtons::Ok) << message.text;
    }
    EXPECT_EQ(device.open, 0) << "the device must be closed on every path";
}

// The track matters only for Type and Start; the default fails at the first track.
Script Failing(FailAt at, int track = 1) {
    Script s;
    s.failAt = at;
    s.failTrack = track;
    return s;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AudioTocFailureTest,
    ::testing::Values(FailureCase{"OpenFails", Failing(FailAt::Open), 11},
                      FailureCase{"CountFails", Failing(FailAt::Count), 12},
                      FailureCase{"NoTracks", [] { Script s; s.count = 0; return s; }(), 0},
                      FailureCase{"TypeFails", Failing(FailAt::Type), 13},
                      FailureCase{"DataOnly", [] { Script s; s.audio = {false, false}; return s; }(), 0},
                      // The second start fails after the first was stored: no half table.
                      FailureCase{"SecondStartFails", Failing(FailAt::Start, 2), 14},
                      FailureCase{"LeadOutFails", Failing(FailAt::LeadOut), 15}),
    [](const auto& p) { return std::string(p.param.name); });

// The table is kept as the device reports it, even one no pressed disc could have;
// its id is then one that no server knows.
TEST(AudioTocReadTest, PositionsAreTakenAsReported) {
    qv2::test::MessageRecorder messages;
    ScriptedDevice device;
    device.script.leadOut = {3, 9, 74};  // before the last track's start
    const CAudioToc toc(device, "E:\\");
    ASSERT_EQ(toc.TrackCount(), 2);
    EXPECT_EQ(toc.Position(2), (CMsf{3, 9, 74}));
    // The lead-out 03:09:74 counts as 189 whole seconds, so the length is 189 - 2 = 187, hex 00bb;
    // the digit sum 0c and the track count 02 are as on the default disc.
    EXPECT_EQ(toc.DiscIdText(), "0c00bb02");
    EXPECT_EQ(toc.LastError(), 0);
    EXPECT_TRUE(messages.Texts().empty());
}

// Uses one object for three reads: a good one, one failing at the last step and a good one again.
// The failure must clear the two tracks stored earlier, and the next success must clear error 15.
TEST(AudioTocReadTest, AFailedReadEmptiesAnEarlierTable) {
    qv2::test::MessageRecorder messages;
    ScriptedDevice device;
    CAudioToc toc(device, "E:\\");
    ASSERT_EQ(toc.TrackCount(), 2);
    device.script.failAt = FailAt::LeadOut;
    EXPECT_FALSE(toc.ReadToc(device, "E:\\"));
    EXPECT_EQ(toc.TrackCount(), -1);
    EXPECT_EQ(toc.DiscId(), 0u);
    EXPECT_EQ(toc.LastError(), 15);
    device.script.failAt = FailAt::Nothing;
    EXPECT_TRUE(toc.ReadToc(device, "E:\\"));
    EXPECT_EQ(toc.LastError(), 0);
    EXPECT_EQ(toc.DiscIdText(), "0c016602");
}

}  // namespace
