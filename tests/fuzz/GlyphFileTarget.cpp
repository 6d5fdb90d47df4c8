// The host's glyph file reader: anything it accepts, the writer writes back
// so that it reads again as the same glyphs.

#include "FuzzTarget.h"
#include "host/GlyphFile.h"

VORLANE_FUZZ_TARGET("glyph-file") {
  const std::string text(reinterpret_cast<const char*>(data), size);
  glyphfile::GlyphList glyphs;
  try {
    glyphs = glyphfile::ParseGlyphJson(text);
  } catch (const glyphfile::GlyphFileError&) {
    return 0;
  }
  const std::string written = glyphfile::FormatGlyphJson(glyphs);
  std::string again;
  try {
    again = glyphfile::FormatGlyphJson(glyphfile::ParseGlyphJson(written));
  } catch (const glyphfile::GlyphFileError& e) {
    FUZZ_CHECK(false, std::string("the written file does not read back: ") + e.what());
  }
  FUZZ_CHECK(again == written, "the written file reads back as other glyphs");
  return 0;
}
