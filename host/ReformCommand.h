#pragma once
// reform -o OUTFILE [--svg PICTURE.svg] [--stroke N] GLYPHFILE PARTSFILE:
// carries an edited stroke (its parts and their flags, as the user left them
// in a copy of the dismantle output) onto every stroke of its code in the
// glyphs of a glyph file, writes the reformed glyphs and draws them before
// and after.

#include "host/HostCommand.h"

int RunReformCommand(HostContext& context, const CommandArgs& args);
