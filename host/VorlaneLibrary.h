#pragma once
// The library loaded at run time, as the glyph editor loads it: dlopen, then
// the six exports resolved by name.

#include <string>

#include "host/HostCommand.h"

class VorlaneLibrary {
 public:
  VorlaneLibrary() = default;
  ~VorlaneLibrary();
  VorlaneLibrary(const VorlaneLibrary&) = delete;
  VorlaneLibrary& operator=(const VorlaneLibrary&) = delete;

  // Loads the library and resolves all six exports; false with a reason
  // when the file cannot be loaded or an export is missing.
  bool Open(const std::string& path, std::string* error);
  const VorlaneExports& Exports() const { return exports_; }
  // Routes the library's user-facing messages to fn (nullptr: back to the
  // library's stderr default). False when the library offers no sink.
  bool InstallMessageSink(void (*fn)(const char* utf8Text, void* context), void* context);

 private:
  void* handle_ = nullptr;
  VorlaneExports exports_;
};
