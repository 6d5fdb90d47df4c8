#pragma once
// The host program's svg command: one picture of every glyph of one or more
// glyph files, a cell per glyph.

#include <ostream>
#include <string>
#include <vector>

// args: [-o PICTURE.svg] GLYPHFILE...; without -o the picture goes to out.
// Returns the program's exit status (0 done, 1 bad input, 2 bad usage);
// errors go to err and then nothing is written.
int RunSvgCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
