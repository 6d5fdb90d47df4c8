#include "host/SvgCommand.h"

#include <cstdio>

#include "host/GlyphFile.h"
#include "host/SvgWriter.h"

namespace {

std::string CellTitle(const TS_Glyph& glyph) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", glyph.unicode);
  return glyph.character.empty() ? std::string(code) : glyph.character + " " + code;
}

}  // namespace

int RunSvgCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty() || args.size() > 2) {
    err << "usage: svg GLYPHFILE [PICTURE.svg]\n";
    return 2;
  }
  glyphfile::GlyphList glyphs;
  try {
    glyphs = glyphfile::ReadGlyphFile(args[0]);
  } catch (const glyphfile::GlyphFileError& e) {
    err << e.what() << "\n";
    return 1;
  }
  SvgWriter svg;
  for (const auto& glyph : glyphs) {
    if (!glyph) continue;
    svg.BeginCell(CellTitle(*glyph));
    svg.AddGlyph(*glyph);
  }
  if (args.size() == 1) {
    out << svg.Document();
    return out ? 0 : 1;
  }
  if (!svg.WriteFile(args[1])) {
    err << "cannot write " << args[1] << "\n";
    return 1;
  }
  return 0;
}
