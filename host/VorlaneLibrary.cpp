/*
 * Loads a shared library with dlopen and turns its exports into typed function pointers. Open must
 * succeed before Exports is used, and the pointers must not be called once this object is
 * destroyed, because the destructor closes the handle.
 */
#include "host/VorlaneLibrary.h"

#include <dlfcn.h>

#include "platform/MessageSink.h"

namespace {
template <typename Fn>
bool Resolve(void* handle, const char* name, Fn& out, std::string* error) {
  dlerror();
  out = reinterpret_cast<Fn>(dlsym(handle, name));
  if (out) return true;
  if (error) *error = std::string("export ") + name + " not found";
  return false;
}
}  // namespace

VorlaneLibrary::~VorlaneLibrary() {
  if (handle_) dlclose(handle_);
}

bool VorlaneLibrary::Open(const std::string& path, std::string* error) {
  // Each library keeps its own copies of what it links: nothing it defines
  // is bound to the host's symbols.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    if (error) *error = std::string("cannot load ") + path + ": " + dlerror();
    return false;
  }
  // Filled locally and copied to exports_ only when all six names resolve, so a failed Open leaves
  // no half-filled table. The chain stops at the first missing name, which is the one reported.
  // The handle stays open until the destructor.
  VorlaneExports e;
  if (!Resolve(handle_, "TSS_InitVorlane", e.initVorlane, error) ||
      !Resolve(handle_, "TSS_FreeVorlane", e.freeVorlane, error) ||
      !Resolve(handle_, "TSS_StrokeDismantling", e.strokeDismantling, error) ||
      !Resolve(handle_, "TSQE_CheckReplaceGlyph", e.checkReplaceGlyph, error) ||
      !Resolve(handle_, "TSS_Vorlane", e.vorlane, error) ||
      !Resolve(handle_, "TSS_StrokeClustering", e.strokeClustering, error))
    return false;
  exports_ = e;
  return true;
}

bool VorlaneLibrary::InstallMessageSink(void (*fn)(const char* utf8Text, void* context), void* context) {
  if (!handle_) return false;
  using SetSinkFn = void (*)(void (*)(const char*, void*), void*);
  auto set = reinterpret_cast<SetSinkFn>(dlsym(handle_, platform::kMessageSinkSymbol));
  if (!set) return false;
  set(fn, context);
  return true;
}
