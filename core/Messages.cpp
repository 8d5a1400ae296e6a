#include "Messages.h"

#include <cstdio>
#include <utility>

namespace qv2 {

namespace {
MessageSink& Sink() {
    static MessageSink sink;
    return sink;
}
}  // namespace

MessageSink SetMessageSink(MessageSink sink) { return std::exchange(Sink(), std::move(sink)); }

MsgAnswer ShowMessage(const std::string& text, MsgIcon icon, MsgButtons buttons) {
    if (Sink()) return Sink()(text, icon, buttons);
    // Nobody can answer: print the text and refuse, so no path without a window
    // confirms a delete or an overwrite on its own.
    std::fprintf(stderr, "%s\n", text.c_str());
    return SafestAnswer(buttons);
}

MsgAnswer SafestAnswer(MsgButtons buttons) {
    switch (buttons) {
        case MsgButtons::Ok: return MsgAnswer::Ok;
        case MsgButtons::YesNo: return MsgAnswer::No;
        case MsgButtons::OkCancel:
        case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    }
    return MsgAnswer::Cancel;
}

}  // namespace qv2
