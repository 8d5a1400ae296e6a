// The CDDB disc id: the worked example, the rules that are easy to get wrong, ids
// published by other CDDB libraries, and libdiscid as an independent reference.
#include <gtest/gtest.h>

#include <discid/discid.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cddb/AudioToc.h"

namespace {

CMsf Msf(int m, int s, int f) { return CMsf{m, s, f}; }

// Track starts in frames followed by the lead-out in frames.
CAudioToc TocOfFrames(const std::vector<int>& starts, int leadOut) {
    std::vector<CMsf> positions;
    for (int frames : starts) positions.push_back(CMsf::FromFrames(frames));
    positions.push_back(CMsf::FromFrames(leadOut));
    return CAudioToc::FromPositions(positions);
}

std::string LibdiscidFreedbId(const std::vector<int>& starts, int leadOut) {
    DiscId* disc = discid_new();
    int offsets[100] = {};
    offsets[0] = leadOut;
    for (std::size_t i = 0; i < starts.size(); ++i) offsets[i + 1] = starts[i];
    std::string id;
    if (discid_put(disc, 1, static_cast<int>(starts.size()), offsets)) id = discid_get_freedb_id(disc);
    discid_free(disc);
    return id;
}

TEST(MsfTest, ConvertsToFramesAndWholeSeconds) {
    EXPECT_EQ(Msf(3, 10, 74).Frames(), (3 * 60 + 10) * 75 + 74);
    EXPECT_EQ(Msf(3, 10, 74).Seconds(), 190);  // frames dropped, not rounded
    EXPECT_EQ(CMsf::FromFrames(13661), Msf(3, 2, 11));
    EXPECT_EQ(CMsf{}, Msf(0, 0, 0));
}

TEST(DiscIdTest, WorkedExample) {
    const auto toc = CAudioToc::FromPositions({Msf(0, 2, 0), Msf(3, 10, 0), Msf(6, 0, 0)});
    EXPECT_EQ(toc.TrackCount(), 2);
    EXPECT_EQ(toc.ComputeDiscId(), 0x0C016602u);
    EXPECT_EQ(toc.DiscId(), 0x0C016602u);
    EXPECT_EQ(toc.DiscIdText(), "0c016602");
}

struct IdCase {
    const char* name;
    std::vector<CMsf> positions;
    std::uint32_t id;
};

class DiscIdRuleTest : public ::testing::TestWithParam<IdCase> {};

TEST_P(DiscIdRuleTest, Id) {
    EXPECT_EQ(CAudioToc::FromPositions(GetParam().positions).ComputeDiscId(), GetParam().id);
}

// sum of digit sums mod 255 << 24 | (lead-out s - first start s) << 8 | n
INSTANTIATE_TEST_SUITE_P(
    Rules, DiscIdRuleTest,
    ::testing::Values(
        // Frames never count: 00:02:74 is 2 seconds, 03:02:11 is 182.
        IdCase{"FramesDropped", {Msf(0, 2, 74), Msf(3, 2, 11)}, (2u << 24) | (180u << 8) | 1u},
        // A first track at 01:00:00 or later: t subtracts its whole seconds.
        IdCase{"LateFirstTrack", {Msf(1, 0, 0), Msf(2, 30, 40), Msf(10, 0, 0)},
               (12u << 24) | (540u << 8) | 2u},
        IdCase{"LateFirstTrackWithFrames", {Msf(1, 5, 60), Msf(9, 59, 74)}, (11u << 24) | (534u << 8) | 1u},
        // mod 255, not 256: 99 tracks of digit sum 9 give 891 = 3 * 255 + 126.
        IdCase{"Mod255", [] {
                   std::vector<CMsf> p;
                   for (int i = 0; i < 99; ++i) p.push_back(CMsf{0, 9, 0});  // not ascending, id only
                   p.push_back(CMsf{0, 59, 0});
                   return p;
               }(),
               (126u << 24) | (50u << 8) | 99u}),
    [](const auto& p) { return std::string(p.param.name); });

struct PublishedCase {
    const char* source;
    std::vector<int> starts;
    int leadOut;  // frames
    const char* id;
};

// TOCs from the test suites of libdiscid, libcddb and ARver, with their freedb ids.
// libcddb gives the disc length in seconds; any lead-out within that second serves.
TEST(DiscIdTest, PublishedDiscs) {
    const std::vector<PublishedCase> cases = {
        {"libdiscid test_put",
         {150, 9700, 25887, 39297, 53795, 63735, 77517, 94877, 107270, 123552, 135522, 148422, 161197, 174790,
          192022, 205545, 218010, 228700, 239590, 255470, 266932, 288750},
         303602, "370fce16"},
        {"libcddb check_discid",
         {150, 28615, 51027, 75835, 102620, 121460, 148977, 175697, 204322, 231082, 268002},
         3826 * 75, "920ef00b"},
        {"libcddb example",
         {150, 23627, 44723, 60527, 91311, 126360, 144562, 160236, 174360, 194624, 217273, 233402, 259181, 276582,
          291679, 314363},
         4454 * 75 + 40, "fe116410"},
        {"ARver data_track",
         {150, 12767, 40487, 63225, 93410, 118115, 151865, 184340, 215260, 247455},
         270335, "890e120a"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TocOfFrames(c.starts, c.leadOut).DiscIdText(), c.id) << c.source;
        EXPECT_EQ(LibdiscidFreedbId(c.starts, c.leadOut), c.id) << c.source;
    }
}

// Random valid tables of 1 to 99 tracks, each at least four seconds long, the first
// anywhere in the first minutes, the disc up to 80 minutes: the id is libdiscid's.
TEST(DiscIdTest, AgreesWithLibdiscid) {
    std::mt19937 random(20261222);
    for (int round = 0; round < 400; ++round) {
        const int tracks = std::uniform_int_distribution<int>(1, 99)(random);
        const int maxLength = (80 * 60 * 75 - 3000) / tracks;
        std::vector<int> starts;
        int position = 150 + (round % 4 == 0 ? std::uniform_int_distribution<int>(0, 20000)(random) : 0);
        for (int t = 0; t < tracks; ++t) {
            starts.push_back(position);
            position += std::uniform_int_distribution<int>(300, std::max(300, maxLength))(random);
        }
        const std::string reference = LibdiscidFreedbId(starts, position);
        ASSERT_FALSE(reference.empty()) << "libdiscid refused round " << round;
        EXPECT_EQ(TocOfFrames(starts, position).DiscIdText(), reference) << "round " << round;
    }
}

TEST(DiscIdTest, NoTableNoId) {
    const CAudioToc empty;
    EXPECT_EQ(empty.TrackCount(), -1);
    EXPECT_EQ(empty.ComputeDiscId(), 0u);
    EXPECT_EQ(CAudioToc::FromPositions({Msf(0, 2, 0)}).TrackCount(), -1);  // a lead-out alone is no table
}

}  // namespace
