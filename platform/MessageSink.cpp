/*
 * Keeps one process-wide callback with its context and hands each message to it, or to stderr
 * while none is set.
 */
#include "platform/MessageSink.h"

#include <cstdio>

namespace platform {
namespace {
MessageSinkFn g_sink = nullptr;
void* g_context = nullptr;
}  // namespace

void SetMessageSink(MessageSinkFn fn, void* context) {
  g_sink = fn;
  g_context = context;
}

void ShowMessage(const std::string& utf8Text) {
  if (g_sink) {
    g_sink(utf8Text.c_str(), g_context);
    return;
  }
  std::fputs(utf8Text.c_str(), stderr);
  std::fputc('\n', stderr);
}

}  // namespace platform
