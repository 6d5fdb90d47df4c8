#pragma once
// Stands in for the message boxes: the few user-facing messages of the
// library go to a sink the host may install. The default writes the text
// (UTF-8) and a newline to stderr. Showing a message never blocks.

#include <string>

namespace platform {

using MessageSinkFn = void (*)(const char* utf8Text, void* context);

// Installs fn (nullptr restores the stderr default). Returns nothing; the
// previous sink is simply replaced.
void SetMessageSink(MessageSinkFn fn, void* context);

// Shows one message through the installed sink.
void ShowMessage(const std::string& utf8Text);

}  // namespace platform
