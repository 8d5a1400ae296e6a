/*
 * Stands in for the program's message sink during a test: each box is stored first, then answered
 * from the front of a queue that Answer fills beforehand. With the queue empty, an Ok box is
 * answered Ok without failing the test, while a question adds a failure and gets SafestAnswer, so
 * the code under test can go on.
 */
#pragma once
// Records every message box and answers from a script; a box that nobody scripted
// fails the test.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "core/Messages.h"

namespace qv2::test {

struct RecordedMessage {
    std::string text;
    MsgIcon icon;
    MsgButtons buttons;
};

class MessageRecorder {
public:
    MessageRecorder() {
        m_previous = SetMessageSink([this](const std::string& text, MsgIcon icon, MsgButtons buttons) {
            m_messages.push_back({text, icon, buttons});
            if (m_answers.empty()) {
                if (buttons == MsgButtons::Ok) return MsgAnswer::Ok;
                ADD_FAILURE() << "unexpected question: " << text;
                return SafestAnswer(buttons);
            }
            // Ok boxes take from the queue too, so one shown ahead of a scripted question uses up
            // its answer.
            const MsgAnswer answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        });
    }
    // The sink holds this, so it must be replaced before the recorder goes.
    ~MessageRecorder() { SetMessageSink(std::move(m_previous)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    // The answers for the next questions, in order.
    void Answer(std::initializer_list<MsgAnswer> answers) { m_answers.insert(m_answers.end(), answers); }
    const std::vector<RecordedMessage>& Messages() const { return m_messages; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const auto& m : m_messages) texts.push_back(m.text);
        return texts;
    }
    // Queued answers stay.
    void Clear() { m_messages.clear(); }

private:
    MessageSink m_previous;
    std::vector<RecordedMessage> m_messages;
    std::deque<MsgAnswer> m_answers;
};

}  // namespace qv2::test
