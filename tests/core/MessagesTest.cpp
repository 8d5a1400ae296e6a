// With no window to ask, every question is refused and its text goes to stderr.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "core/Messages.h"

namespace {

// Takes the sink away for one test and puts the old one back.
class NoSink : public ::testing::Test {
protected:
    // SetMessageSink returns the sink it replaces. It is kept so that TearDown can hand it back
    // and later tests in this process find it unchanged.
    void SetUp() override { m_previous = qv2::SetMessageSink(nullptr); }
    void TearDown() override { qv2::SetMessageSink(std::move(m_previous)); }

private:
    qv2::MessageSink m_previous;
};

TEST_F(NoSink, EveryQuestionIsRefusedAndPrinted) {
    using qv2::MsgAnswer;
    using qv2::MsgButtons;
    // Where a button set has Cancel, that is the refusal, even beside No. With Ok alone there is
    // nothing to refuse with.
    const struct {
        MsgButtons buttons;
        MsgAnswer answer;
    } cases[] = {
        {MsgButtons::Ok, MsgAnswer::Ok},
        {MsgButtons::OkCancel, MsgAnswer::Cancel},
        {MsgButtons::YesNo, MsgAnswer::No},
        {MsgButtons::YesNoCancel, MsgAnswer::Cancel},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.buttons));
        ::testing::internal::CaptureStderr();
        const MsgAnswer answer = qv2::ShowMessage("Delete CD 12 Fotos?", qv2::MsgIcon::Question, c.buttons);
        // This also ends the capture, so it comes before the checks and once for each row.
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(answer, qv2::SafestAnswer(c.buttons));
        EXPECT_EQ(printed, "Delete CD 12 Fotos?\n");
    }
}

TEST_F(NoSink, ASinkAnswersUntilItIsTakenAway) {
    // Yes is the answer that the fallback for YesNo does not give, so getting it proves that the
    // sink was asked.
    qv2::SetMessageSink([](const std::string&, qv2::MsgIcon, qv2::MsgButtons) { return qv2::MsgAnswer::Yes; });
    EXPECT_EQ(qv2::ShowMessage("Overwrite?", qv2::MsgIcon::Question, qv2::MsgButtons::YesNo), qv2::MsgAnswer::Yes);
    qv2::SetMessageSink(nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(qv2::ShowMessage("Overwrite?", qv2::MsgIcon::Question, qv2::MsgButtons::YesNo), qv2::MsgAnswer::No);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Overwrite?\n");
}

}  // namespace
