#pragma once
// The one way the program shows a message box. Model code calls ShowMessage; the
// window program installs a sink that shows a real box, tests install a recorder.
// Texts are UTF-8.
#include <functional>
#include <string>

namespace qv2 {

enum class MsgIcon { Exclamation, Information, Error, Question };
enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MsgAnswer { Ok, Cancel, Yes, No };

using MessageSink = std::function<MsgAnswer(const std::string& text, MsgIcon icon, MsgButtons buttons)>;

// Installs the sink and returns the previous one. Without a sink a message is
// written to stderr and answered with SafestAnswer.
MessageSink SetMessageSink(MessageSink sink);
// The answer that changes nothing: OK for a box with one button, else No or Cancel,
// as closing the box gives.
MsgAnswer SafestAnswer(MsgButtons buttons);
MsgAnswer ShowMessage(const std::string& text, MsgIcon icon = MsgIcon::Exclamation,
                      MsgButtons buttons = MsgButtons::Ok);

}  // namespace qv2
