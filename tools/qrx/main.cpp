// vorlane-qrx OUT.qrx GLYPHFILE...
// Writes a glyph library from glyph files (data/glyph-format.md), for
// instance every bundled glyph: vorlane-qrx glyphs.qrx data/glyphs/*.json

#include <iostream>
#include <string>
#include <vector>

#include "tools/qrx/GlyphLibraryBuilder.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::cerr << "usage: " << argv[0] << " OUT.qrx GLYPHFILE...\n";
    return 2;
  }
  const std::vector<std::string> files(argv + 2, argv + argc);
  std::string error;
  if (!qrxbuild::BuildGlyphLibrary(files, argv[1], &error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}
