#pragma once
// dismantle GLYPHFILE OUTFILE [PICTURE.svg] [--stroke N] [--fresh]: cuts
// strokes into their parts with the library and writes them back.

#include "host/HostCommand.h"

int RunDismantleCommand(HostContext& context, const CommandArgs& args);
