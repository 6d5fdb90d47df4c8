#pragma once
// Collects what the library shows through its message sink while it lives.

#include <string>
#include <vector>

#include "platform/MessageSink.h"

namespace testmessages {

struct MessageCapture {
  MessageCapture() { platform::SetMessageSink(&Collect, this); }
  ~MessageCapture() { platform::SetMessageSink(nullptr, nullptr); }
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;
  static void Collect(const char* text, void* self) { static_cast<MessageCapture*>(self)->shown.push_back(text); }
  std::vector<std::string> shown;
};

}  // namespace testmessages
