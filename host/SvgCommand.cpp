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
  std::string picture;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size() && picture.empty()) {
      picture = args[++i];
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) {
    err << "usage: svg [-o PICTURE.svg] GLYPHFILE...\n";
    return 2;
  }
  SvgWriter svg;
  for (const std::string& file : files) {
    glyphfile::GlyphList glyphs;
    try {
      glyphs = glyphfile::ReadGlyphFile(file);
    } catch (const glyphfile::GlyphFileError& e) {
      err << e.what() << "\n";
      return 1;
    }
    for (const auto& glyph : glyphs) {
      if (!glyph) continue;
      svg.BeginCell(CellTitle(*glyph));
      svg.AddGlyph(*glyph);
    }
  }
  if (picture.empty()) {
    out << svg.Document();
    return out ? 0 : 1;
  }
  if (!svg.WriteFile(picture)) {
    err << "cannot write " << picture << "\n";
    return 1;
  }
  return 0;
}
