/*
 * Draws the glyphs of the given files as SVG, into a picture file or to the output stream.
 * RunSvgCommand sorts the arguments and reads the files; with -o it passes the glyphs to an
 * SvgBook, which may split them into pages, and otherwise it puts them in one SvgWriter document.
 * Bad usage returns 2, a failed read or write 1.
 */
#include "host/SvgCommand.h"

#include <cstdio>
#include <cstdlib>

#include "host/GlyphFile.h"
#include "host/SvgBook.h"
#include "host/SvgWriter.h"

namespace {

std::string CellTitle(const TS_Glyph& glyph) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", glyph.unicode);
  return glyph.character.empty() ? std::string(code) : glyph.character + " " + code;
}

}  // namespace

const char kSvgUsage[] = "usage: svg [-o PICTURE.svg] [--page N] GLYPHFILE...\n";

// Six digits at most keep atoi within int; 0 passes the digit test but is refused at the end, with
// perPage already overwritten.
bool ParsePageSize(const std::string& text, int& perPage) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  perPage = std::atoi(text.c_str());
  return perPage > 0;
}

int RunSvgCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string picture;
  std::vector<std::string> files;
  int perPage = SvgBook::kDefaultGlyphsPerPage;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" && i + 1 < args.size() && picture.empty()) {
      picture = args[++i];
    } else if (args[i] == "--page" && i + 1 < args.size()) {
      if (!ParsePageSize(args[++i], perPage)) {
        err << "svg: --page needs a number of glyphs\n" << kSvgUsage;
        return 2;
      }
    } else {
      files.push_back(args[i]);
    }
  }
  if (files.empty()) {
    err << kSvgUsage;
    return 2;
  }
  // Every file is read before anything is drawn, so a bad one costs no
  // half-written picture.
  std::vector<glyphfile::GlyphList> all;
  for (const std::string& file : files) {
    try {
      all.push_back(glyphfile::ReadGlyphFile(file));
    } catch (const glyphfile::GlyphFileError& e) {
      err << e.what() << "\n";
      return 1;
    }
  }
  if (!picture.empty()) {
    SvgBook book(picture, perPage);
    for (const glyphfile::GlyphList& glyphs : all)
      for (const auto& glyph : glyphs)
        if (glyph) book.NextGlyph(CellTitle(*glyph)).AddGlyph(*glyph);
    std::string failed;
    if (!book.Finish(&failed)) {
      err << "cannot write " << failed << "\n";
      return 1;
    }
    // Files counts the index too: 250 glyphs at 120 per page make 3 pages and 4 files. A lone
    // picture prints no message.
    if (book.Files().size() > 1)
      out << "svg: " << book.Files().size() - 1 << " pages, index " << picture << "\n";
    return 0;
  }
  // Without -o the page size plays no part: the stream gets a single document, however many glyphs
  // there are.
  SvgWriter svg;
  for (const glyphfile::GlyphList& glyphs : all) {
    for (const auto& glyph : glyphs) {
      if (!glyph) continue;
      svg.BeginCell(CellTitle(*glyph));
      svg.AddGlyph(*glyph);
    }
  }
  out << svg.Document();
  return out ? 0 : 1;
}
