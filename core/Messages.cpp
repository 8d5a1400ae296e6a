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
    std::fprintf(stderr, "%s\n", text.c_str());
    switch (buttons) {
        case MsgButtons::Ok:
        case MsgButtons::OkCancel: return MsgAnswer::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
    }
    return MsgAnswer::Ok;
}

}  // namespace qv2
