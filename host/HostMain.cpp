// The host program: loads libvorlane.so the way the glyph editor does, starts
// the module, runs one command on glyph files and stops the module.
//
//   vorlane_host [--library PATH] COMMAND [ARGS...]

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "host/HostCommand.h"
#include "host/VorlaneLibrary.h"
#include "platform/ModulePath.h"

namespace {

void Usage(std::ostream& out) {
  out << "usage: vorlane_host [--library PATH] COMMAND [ARGS...]\n"
         "  --library PATH  the library to load (default: libvorlane.so beside this program)\n"
         "commands:\n";
  for (size_t i = 0; i < kHostCommandCount; ++i) {
    const HostCommandEntry& c = kHostCommands[i];
    out << "  " << c.name << " " << c.synopsis << "\n      " << c.summary << "\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string library = platform::FolderOf(platform::ExecutablePath());
  library = (library.empty() ? std::string(".") : library) + "/libvorlane.so";
  size_t next = 0;
  while (next < args.size() && args[next].rfind("--", 0) == 0) {
    if (args[next] == "--library" && next + 1 < args.size()) {
      library = args[next + 1];
      next += 2;
    } else if (args[next] == "--help") {
      Usage(std::cout);
      return 0;
    } else {
      std::cerr << "vorlane_host: unknown option " << args[next] << "\n";
      Usage(std::cerr);
      return 2;
    }
  }
  if (next >= args.size()) {
    Usage(std::cerr);
    return 2;
  }
  const HostCommandEntry* command = nullptr;
  for (size_t i = 0; i < kHostCommandCount; ++i)
    if (args[next] == kHostCommands[i].name) command = &kHostCommands[i];
  if (!command) {
    std::cerr << "vorlane_host: unknown command " << args[next] << "\n";
    Usage(std::cerr);
    return 2;
  }
  const std::vector<std::string> commandArgs(args.begin() + static_cast<long>(next) + 1, args.end());

  VorlaneLibrary vorlane;
  std::string error;
  if (!vorlane.Open(library, &error)) {
    std::cerr << "vorlane_host: " << error << "\n";
    return 2;
  }
  // Start first and stop last; every host object the command built is gone
  // before the library is unloaded, since objects the library made carry
  // code of the library.
  // The library's messages (an open contour, an unsupported quadratic, a
  // file that cannot be opened) reach the user on stderr, marked as such.
  vorlane.InstallMessageSink(
      [](const char* text, void*) { std::cerr << "vorlane_host: message: " << text << "\n"; }, nullptr);
  vorlane.Exports().initVorlane();
  int status = 0;
  {
    HostContext context{vorlane.Exports(), std::cout, std::cerr};
    status = command->run(context, commandArgs);
  }
  vorlane.Exports().freeVorlane();
  vorlane.InstallMessageSink(nullptr, nullptr);
  return status;
}
