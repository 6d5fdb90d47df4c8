#pragma once
// dismantle [-o OUTFILE] [--svg PICTURE.svg] [--stroke N] [--fresh]
// GLYPHFILE...: cuts strokes into their parts with the library, prints the
// part codes and writes the glyphs with their parts back, and a picture.

#include "host/HostCommand.h"

int RunDismantleCommand(HostContext& context, const CommandArgs& args);
