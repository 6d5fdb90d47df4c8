#pragma once
// check GLYPHFILE...: the replacement check on every stroke of glyph files;
// prints each stroke's result and each problem with its message and points.

#include "host/HostCommand.h"

int RunCheckCommand(HostContext& context, const CommandArgs& args);
