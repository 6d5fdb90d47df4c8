#pragma once
// What a command of the host program gets: the six exports resolved from the
// loaded library, and where to print. The commands themselves are listed in
// host/CommandTable.cpp.

#include <ostream>
#include <string>
#include <vector>

#include "vorlane/vorlane.h"

struct VorlaneExports {
  TSS_InitVorlaneFn initVorlane = nullptr;
  TSS_FreeVorlaneFn freeVorlane = nullptr;
  TSS_StrokeDismantlingFn strokeDismantling = nullptr;
  TSQE_CheckReplaceGlyphFn checkReplaceGlyph = nullptr;
  TSS_VorlaneFn vorlane = nullptr;
  TSS_StrokeClusteringFn strokeClustering = nullptr;
};

struct HostContext {
  const VorlaneExports& exports;
  std::ostream& out;
  std::ostream& err;
};

using CommandArgs = std::vector<std::string>;

// A command's body: its arguments after the command name; returns the exit
// status (0 done, 1 failed on its input, 2 bad usage).
using HostCommandFn = int (*)(HostContext& context, const CommandArgs& args);

struct HostCommandEntry {
  const char* name;
  const char* synopsis;
  const char* summary;
  HostCommandFn run;
};

extern const HostCommandEntry kHostCommands[];
extern const size_t kHostCommandCount;
