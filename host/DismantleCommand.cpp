// dismantle: has the library cut every stroke of a glyph file (or one chosen
// stroke of each glyph) into its parts, prints the part codes per stroke,
// writes the glyphs with their parts back in the glyph file format, and
// draws them so a person can look at the cuts: the strokes grey, each part
// and each displaced copy of a turn in a colour of its own.

#include "host/DismantleCommand.h"

#include <cstdio>
#include <cstdlib>
#include <string>


#include "host/GlyphFile.h"
#include "host/SvgBook.h"
#include "host/SvgCommand.h"
#include "host/SvgWriter.h"

namespace {

const char kUsage[] =
    "usage: dismantle [-o OUTFILE] [--svg PICTURE.svg] [--page N] [--stroke N] [--fresh] GLYPHFILE...\n";

std::string CellTitle(const TS_Glyph& glyph) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", glyph.unicode);
  return glyph.character.empty() ? std::string(code) : glyph.character + " " + code;
}

// A stroke index: decimal digits only, so "2x" or "-1" is refused rather
// than read as something else.
bool ParseIndex(const std::string& text, int& index) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  index = std::atoi(text.c_str());
  return true;
}

}  // namespace

void DismantleStrokeForHost(const VorlaneExports& exports, TS_Stroke& stroke) {
  const int cls = static_cast<int>(stroke.Code() >> 8);
  if (cls == 5 || cls == 77 || cls == 78) {
    // An outline without curves gives nothing to replace.
    if (!stroke.outline || stroke.outline->Curves()->empty()) return;
    boost::shared_ptr<TS_Contour> whole = glyphfile::CopyContour(*stroke.outline);
    whole->SetCode(0);
    whole->SetFlag(0);
    stroke.Parts()->push_back(whole);
    return;
  }
  exports.strokeDismantling(stroke.outline, stroke.Parts());
}

int RunDismantleCommand(HostContext& context, const CommandArgs& args) {
  std::vector<std::string> inputs;
  std::string outPath, picturePath;
  int chosen = -1;
  int perPage = SvgBook::kDefaultGlyphsPerPage;
  bool fresh = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--stroke") {
      if (!hasValue || !ParseIndex(args[i + 1], chosen)) {
        context.err << "dismantle: --stroke needs a stroke index (0 is the first stroke)\n" << kUsage;
        return 2;
      }
      ++i;
    } else if (a == "--page") {
      if (!hasValue || !ParsePageSize(args[i + 1], perPage)) {
        context.err << "dismantle: --page needs a number of glyphs\n" << kUsage;
        return 2;
      }
      ++i;
    } else if (a == "-o" || a == "--svg") {
      if (!hasValue) {
        context.err << "dismantle: " << a << " needs a file name\n" << kUsage;
        return 2;
      }
      (a == "-o" ? outPath : picturePath) = args[++i];
    } else if (a == "--fresh") {
      fresh = true;
    } else if (a.size() > 1 && a[0] == '-') {
      context.err << "dismantle: unknown option " << a << "\n" << kUsage;
      return 2;
    } else {
      inputs.push_back(a);
    }
  }
  if (inputs.empty()) {
    context.err << "dismantle: no glyph file given\n" << kUsage;
    return 2;
  }

  glyphfile::GlyphList glyphs;
  try {
    glyphs = glyphfile::ReadGlyphFiles(inputs);
  } catch (const glyphfile::GlyphFileError& e) {
    context.err << "dismantle: " << e.what() << "\n";
    return 1;
  }

  int strokesSeen = 0;
  for (const boost::shared_ptr<TS_Glyph>& glyph : glyphs) {
    if (!glyph) continue;
    context.out << "glyph " << CellTitle(*glyph) << "\n";
    int index = 0;
    for (const boost::shared_ptr<TS_Stroke>& stroke : *glyph->Strokes()) {
      const int here = index++;
      if (!stroke || (chosen >= 0 && here != chosen)) continue;
      ++strokesSeen;
      std::list<boost::shared_ptr<TS_Contour>>* parts = stroke->Parts();
      if (fresh) parts->clear();
      const size_t before = parts->size();
      DismantleStrokeForHost(context.exports, *stroke);
      context.out << "  stroke " << here << " code " << stroke->Code() << " class " << (stroke->Code() >> 8) << ": "
                  << parts->size() - before << " parts";
      size_t k = 0;
      for (const auto& part : *parts)
        if (k++ >= before) context.out << " " << part->Code();
      context.out << "\n";
    }
  }
  if (chosen >= 0 && strokesSeen == 0) {
    context.err << "dismantle: no glyph has a stroke " << chosen << "\n";
    return 1;
  }

  if (!outPath.empty()) {
    try {
      std::vector<std::string> open;
      glyphfile::WriteGlyphFile(outPath, glyphs, &open);
      // Written as they are, so they can be seen; said here, so they are.
      if (!open.empty()) {
        context.err << "dismantle: " << open.size() << " open contours written to " << outPath << " as they are:";
        for (size_t i = 0; i < open.size() && i < 10; ++i) context.err << (i ? ", " : " ") << open[i];
        context.err << (open.size() > 10 ? ", ...\n" : "\n");
      }
    } catch (const glyphfile::GlyphFileError& e) {
      context.err << "dismantle: " << e.what() << "\n";
      return 1;
    }
  }
  if (!picturePath.empty()) {
    SvgBook book(picturePath, perPage);
    for (const auto& glyph : glyphs)
      if (glyph) book.NextGlyph(CellTitle(*glyph)).AddGlyph(*glyph);
    std::string failed;
    if (!book.Finish(&failed)) {
      context.err << "dismantle: cannot write " << failed << "\n";
      return 1;
    }
    if (book.Files().size() > 1)
      context.out << "picture: " << book.Files().size() - 1 << " pages, index " << picturePath << "\n";
  }
  return 0;
}
