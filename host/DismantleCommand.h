#pragma once
// dismantle [-o OUTFILE] [--svg PICTURE.svg] [--stroke N] [--fresh]
// GLYPHFILE...: cuts strokes into their parts with the library, prints the
// part codes and writes the glyphs with their parts back, and a picture.

#include "host/HostCommand.h"

int RunDismantleCommand(HostContext& context, const CommandArgs& args);

// How the host dismantles one stroke: a stroke of a whole-replacement class
// (5, 77, 78) gets a copy of its outline as its one part (code 0), since
// the check and the reform take such a stroke as one piece; every other
// stroke gets the parts the library's dismantling export cuts. Parts are
// appended to the stroke's list.
void DismantleStrokeForHost(const VorlaneExports& exports, TS_Stroke& stroke);
