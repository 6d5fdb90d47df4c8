#pragma once
// cluster [-d FOLDER] [-o OUTFILE] [--svg PICTURE.svg] GLYPHFILE...: builds
// a glyph library (.qrx) from the glyph files, has the library cluster its
// strokes (the stroke classifier labels them, exemplars are chosen per
// label), writes the glyphs back with their new stroke codes and draws the
// exemplars of every class.

#include "host/HostCommand.h"

int RunClusterCommand(HostContext& context, const CommandArgs& args);
