#pragma once
// The host program's svg command: one picture of every glyph of one or more
// glyph files, a cell per glyph.

#include <ostream>
#include <string>
#include <vector>

// args: [-o PICTURE.svg] [--page N] GLYPHFILE...; without -o the picture
// goes to out. With -o, more than N glyphs (default
// SvgBook::kDefaultGlyphsPerPage) go to pages beside PICTURE.svg, which
// becomes their index.
// Returns the program's exit status (0 done, 1 bad input, 2 bad usage);
// errors go to err and then nothing is written.
int RunSvgCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

extern const char kSvgUsage[];
// A --page value: a positive number of glyphs.
bool ParsePageSize(const std::string& text, int& perPage);
