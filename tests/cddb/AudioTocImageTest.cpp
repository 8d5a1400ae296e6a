// The table of contents read by libcdio from generated BIN/CUE images, also through
// a drive letter of the drive table.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "cddb/AudioToc.h"
#include "platform/sys/CdioAudioDevice.h"
#include "tests/cddb/CdImage.h"
#include "tests/support/MessageRecorder.h"

namespace {

using qv2::test::CueTrack;

const std::vector<std::string> kBothMessages = {"Could not read track information", "Please, insert a CD."};

class AudioTocImageTest : public ::testing::Test {
protected:
    qv2::test::CdImageFolder images;
    qv2::test::MessageRecorder messages;
    qv2::ICdAudioDevice& device = qv2::platform::CdAudioDevice();
};

TEST_F(AudioTocImageTest, AllAudioDisc) {
    // The worked example: tracks at 00:02:00 and 03:10:00, lead-out 06:00:00.
    const auto cue = images.Write("audio", {{true, 0}, {true, (3 * 60 + 8) * 75}}, 27000 - 150);
    const CAudioToc toc(device, cue);
    ASSERT_EQ(toc.TrackCount(), 2);
    EXPECT_EQ(toc.Position(0), (CMsf{0, 2, 0}));
    EXPECT_EQ(toc.Position(1), (CMsf{3, 10, 0}));
    EXPECT_EQ(toc.Position(2), (CMsf{6, 0, 0}));
    EXPECT_EQ(toc.DiscIdText(), "0c016602");
    EXPECT_EQ(toc.LastError(), 0);
    EXPECT_TRUE(messages.Texts().empty());
}

// One track from 00:02:00 that the Windows device would call 03:00:10 long: the
// lead-out is one frame beyond, 03:02:11, which libcdio reports directly.
TEST_F(AudioTocImageTest, LeadOutIsTheEndOfTheLastTrack) {
    const auto cue = images.Write("one", {{true, 0}}, (3 * 60) * 75 + 10 + 1);
    const CAudioToc toc(device, cue);
    ASSERT_EQ(toc.TrackCount(), 1);
    EXPECT_EQ(toc.Position(0), (CMsf{0, 2, 0}));
    EXPECT_EQ(toc.Position(1), (CMsf{3, 2, 11}));
}

TEST_F(AudioTocImageTest, MixedDiscWithDataFirst) {
    const auto cue = images.Write("mixed", {{false, 0}, {true, 5 * 60 * 75}, {true, 9 * 60 * 75 + 30}}, 20 * 60 * 75);
    const CAudioToc toc(device, cue);
    ASSERT_EQ(toc.TrackCount(), 3);  // the data track is listed
    EXPECT_EQ(toc.Position(0).Frames(), 150);
    EXPECT_EQ(toc.Position(1).Frames(), 150 + 5 * 60 * 75);
    EXPECT_EQ(toc.Position(2).Frames(), 150 + 9 * 60 * 75 + 30);
    EXPECT_EQ(toc.Position(3).Frames(), 150 + 20 * 60 * 75);
    EXPECT_TRUE(messages.Texts().empty());
}

TEST_F(AudioTocImageTest, DataOnlyDisc) {
    const auto cue = images.Write("data", {{false, 0}}, 1000);
    const CAudioToc toc(device, cue);
    EXPECT_LT(toc.TrackCount(), 1);
    EXPECT_EQ(messages.Texts(), kBothMessages);
}

TEST_F(AudioTocImageTest, MissingImage) {
    const CAudioToc toc(device, (images.Path() / "none.cue").string());
    EXPECT_LT(toc.TrackCount(), 1);
    EXPECT_EQ(toc.LastError(), qv2::kCdCannotOpen);
    EXPECT_EQ(messages.Texts(), kBothMessages);
}

TEST_F(AudioTocImageTest, DriveLetterThroughTheDriveTable) {
    const auto cue = images.Write("drive", {{true, 0}, {true, 14100}}, 26850);
    const std::string drives = "E=" + cue + ",F=" + images.Path().string();
    ASSERT_EQ(::setenv("QV2_DRIVES", drives.c_str(), 1), 0);
    // Later tests see the machine's own drives again, also when a check here fails.
    const std::unique_ptr<void, void (*)(void*)> unset(this, [](void*) { ::unsetenv("QV2_DRIVES"); });
    for (const char* root : {"E:\\", "e:", "E:/"}) {
        const CAudioToc toc(device, root);
        EXPECT_EQ(toc.DiscIdText(), "0c016602") << root;
    }
    // A drive that holds a folder and a letter the table lacks have no table of contents.
    for (const char* root : {"F:\\", "G:\\"}) {
        messages.Clear();
        const CAudioToc toc(device, root);
        EXPECT_LT(toc.TrackCount(), 1) << root;
        EXPECT_EQ(messages.Texts(), kBothMessages) << root;
    }
}

}  // namespace
