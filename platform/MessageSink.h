#pragma once
// Stands in for the message boxes: the few user-facing messages of the
// library go to a sink the host may install. The default writes the text
// (UTF-8) and a newline to stderr. Showing a message never blocks.

#include <string>

namespace platform {

using MessageSinkFn = void (*)(const char* utf8Text, void* context);

// Installs fn (nullptr restores the stderr default); the previous sink is
// simply replaced. Visible from the shared library (C++ linkage, so the six
// exports stay its only C names): a host resolves it by its mangled name,
// kMessageSinkSymbol.
__attribute__((visibility("default"))) void SetMessageSink(MessageSinkFn fn, void* context);
inline constexpr const char kMessageSinkSymbol[] = "_ZN8platform14SetMessageSinkEPFvPKcPvES2_";

// Shows one message through the installed sink.
void ShowMessage(const std::string& utf8Text);

}  // namespace platform
