#pragma once
// The host program's svg command: a picture of every glyph of a glyph file.

#include <ostream>
#include <string>
#include <vector>

// args: the glyph file, then optionally the picture's path (else the picture
// goes to out). Returns the program's exit status; errors go to err.
int RunSvgCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
