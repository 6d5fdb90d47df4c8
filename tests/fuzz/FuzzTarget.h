#pragma once
// One fuzz target per door through which outside data enters the library.
// A target is a function of the raw input bytes. Built for libFuzzer
// (VORLANE_LIBFUZZER), the source of a target provides the engine's entry
// LLVMFuzzerTestOneInput; built into the ordinary test program, it registers
// itself by name instead, so the replay test feeds it every kept input.
//
// A target that finds a result it can prove wrong reports it through
// FUZZ_CHECK: under libFuzzer that aborts, so the input is kept as a crash;
// in the replay it becomes a test failure that names the input.

#include <cstddef>
#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>

using FuzzTargetFn = int (*)(const uint8_t* data, size_t size);

// Every registered target by name (the folder name of its inputs).
std::map<std::string, FuzzTargetFn>& FuzzTargets();

struct FuzzTargetRegistrar {
  FuzzTargetRegistrar(const char* name, FuzzTargetFn fn) { FuzzTargets()[name] = fn; }
};

// A result the target could prove wrong.
class FuzzCheckFailure : public std::runtime_error {
 public:
  explicit FuzzCheckFailure(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] void FuzzCheckFailed(const char* file, int line, const std::string& what);

#define FUZZ_CHECK(cond, what)                                           \
  do {                                                                   \
    if (!(cond)) FuzzCheckFailed(__FILE__, __LINE__, std::string(what)); \
  } while (0)

// One target per source file, so the body's name never collides.
#ifdef VORLANE_LIBFUZZER
#define VORLANE_FUZZ_TARGET(name)                                           \
  static int VorlaneFuzzBody(const uint8_t* data, size_t size);             \
  extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { \
    return VorlaneFuzzBody(data, size);                                     \
  }                                                                         \
  static int VorlaneFuzzBody(const uint8_t* data, size_t size)
#else
#define VORLANE_FUZZ_TARGET(name)                                                        \
  static int VorlaneFuzzBody(const uint8_t* data, size_t size);                          \
  static const FuzzTargetRegistrar vorlaneFuzzRegistrar(name, &VorlaneFuzzBody);         \
  static int VorlaneFuzzBody(const uint8_t* data, size_t size)
#endif
