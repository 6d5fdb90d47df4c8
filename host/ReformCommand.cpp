// reform: the host's side of a stroke edit. The user dismantles a glyph,
// reshapes some parts in the output file and marks them with flag 1; this
// command hands that edited stroke to the library for every glyph of a glyph
// file, so each stroke with the edited stroke's code follows the edit, and
// shows the glyphs before and after.
//
// The edited stroke is the first stroke of the parts file with a flagged
// part, or stroke N of its first glyph. --edit CODE PATH makes a scripted
// edit first: the part of that code of the edited stroke (stroke N, or the
// first stroke, of the first glyph) takes the outline PATH and flag 1. Strokes replaced as a whole take
// their reference (the part as it was before the edit) from the stroke at
// the same place in the glyph file's glyph of the same code point, when the
// glyph file has one.

#include "host/ReformCommand.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include <boost/make_shared.hpp>

#include "host/GlyphFile.h"
#include "host/SvgWriter.h"

namespace {

const char kUsage[] =
    "usage: reform -o OUTFILE [--svg PICTURE.svg] [--stroke N] [--edit PARTCODE SVGPATH] GLYPHFILE PARTSFILE\n";

std::string CellTitle(const TS_Glyph& glyph, const char* when) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", glyph.unicode);
  return (glyph.character.empty() ? std::string(code) : glyph.character + " " + code) + " " + when;
}

bool ParseIndex(const std::string& text, int& index) {
  if (text.empty() || text.size() > 6 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  index = std::atoi(text.c_str());
  return true;
}

bool HasFlaggedPart(TS_Stroke& stroke) {
  for (const auto& part : *stroke.Parts())
    if (part && part->Flag() != 0) return true;
  return false;
}

// A deep copy, so the picture keeps the outlines from before the reform.
boost::shared_ptr<TS_Glyph> CopyGlyph(const glyphfile::GlyphList& one) {
  const glyphfile::GlyphList copy = glyphfile::ParseGlyphJson(glyphfile::FormatGlyphJson(one));
  return copy.empty() ? boost::shared_ptr<TS_Glyph>() : copy.front();
}

// The outline as SVG path text: equal texts are equal outlines.
std::string OutlineText(TS_Stroke& stroke) {
  return *stroke.Outline() ? glyphfile::SvgPathFromContour(**stroke.Outline()) : std::string();
}

}  // namespace

int RunReformCommand(HostContext& context, const CommandArgs& args) {
  std::vector<std::string> inputs;
  std::string outPath, picturePath;
  int chosen = -1;
  int editCode = -1;
  std::string editPath;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--edit") {
      if (i + 2 >= args.size() || !ParseIndex(args[i + 1], editCode)) {
        context.err << "reform: --edit needs a part code and an SVG path\n" << kUsage;
        return 2;
      }
      editPath = args[i + 2];
      i += 2;
    } else if (a == "--stroke") {
      if (!hasValue || !ParseIndex(args[i + 1], chosen)) {
        context.err << "reform: --stroke needs a stroke index (0 is the first stroke)\n" << kUsage;
        return 2;
      }
      ++i;
    } else if (a == "-o" || a == "--svg") {
      if (!hasValue) {
        context.err << "reform: " << a << " needs a file name\n" << kUsage;
        return 2;
      }
      (a == "-o" ? outPath : picturePath) = args[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      context.err << "reform: unknown option " << a << "\n" << kUsage;
      return 2;
    } else {
      inputs.push_back(a);
    }
  }
  if (inputs.size() != 2 || outPath.empty()) {
    context.err << "reform: needs -o OUTFILE, a glyph file and an edited parts file\n" << kUsage;
    return 2;
  }

  glyphfile::GlyphList glyphs, edited;
  try {
    glyphs = glyphfile::ReadGlyphFile(inputs[0]);
    edited = glyphfile::ReadGlyphFile(inputs[1]);
  } catch (const glyphfile::GlyphFileError& e) {
    context.err << "reform: " << e.what() << "\n";
    return 1;
  }

  if (editCode >= 0 && chosen < 0) chosen = 0;
  boost::shared_ptr<TS_Stroke> stroke;
  boost::shared_ptr<TS_Glyph> source;
  int strokeIndex = -1;
  for (const auto& glyph : edited) {
    int index = 0;
    for (const auto& s : *glyph->Strokes()) {
      const int here = index++;
      if (!s || stroke) continue;
      if (chosen >= 0 ? here == chosen : HasFlaggedPart(*s)) {
        stroke = s;
        source = glyph;
        strokeIndex = here;
      }
    }
    if (chosen >= 0) break;  // --stroke names a stroke of the first glyph
  }
  if (!stroke) {
    context.err << "reform: " << inputs[1]
                << (chosen >= 0 ? " has no stroke " + std::to_string(chosen) + " in its first glyph"
                                : " has no stroke with a flagged part (flag 1 marks an edited part)")
                << "\n";
    return 1;
  }
  if (editCode >= 0) {
    boost::shared_ptr<TS_Contour> shape;
    try {
      shape = glyphfile::ContourFromSvgPath(editPath, editCode, 1);
    } catch (const glyphfile::GlyphFileError& e) {
      context.err << "reform: --edit: " << e.what() << "\n";
      return 1;
    }
    // Glyph files may hold open contours; an edited part must be closed.
    if (!glyphfile::IsClosedContour(*shape)) {
      context.err << "reform: --edit: the part outline must be closed (end in Z): \"" << editPath << "\"\n";
      return 1;
    }
    bool found = false;
    for (auto& part : *stroke->Parts())
      if (part && part->Code() == editCode && !found) {
        part = shape;
        found = true;
      }
    if (!found) {
      context.err << "reform: the edited stroke has no part " << editCode << "\n";
      return 1;
    }
  }
  context.out << "edited stroke " << strokeIndex << " of " << CellTitle(*source, "") << "code "
              << stroke->Code() << " class " << (stroke->Code() >> 8) << ", " << stroke->Parts()->size()
              << " parts\n";

  SvgWriter svg(2);
  for (const auto& glyph : glyphs) {
    if (!glyph) continue;
    // The part before the edit, for the strokes replaced as a whole.
    auto replacement = boost::make_shared<TS_Stroke>();
    if (glyph->unicode == source->unicode && strokeIndex < static_cast<int>(glyph->Strokes()->size())) {
      auto it = glyph->Strokes()->begin();
      std::advance(it, strokeIndex);
      if (*it) replacement->parts = (*it)->parts;
    }
    const boost::shared_ptr<TS_Glyph> before = CopyGlyph({glyph});
    std::vector<std::string> old;
    for (const auto& s : *glyph->Strokes()) old.push_back(s ? OutlineText(*s) : std::string());
    context.exports.vorlane(glyph, stroke, replacement);

    int matching = 0, changed = 0;
    size_t k = 0;
    for (const auto& s : *glyph->Strokes()) {
      const size_t here = k++;
      if (!s || s->Code() != stroke->Code()) continue;
      ++matching;
      if (OutlineText(*s) != old[here]) ++changed;
    }
    context.out << "glyph " << CellTitle(*glyph, "") << matching << " strokes of code " << stroke->Code() << ", "
                << changed << " reformed\n";
    if (before) {
      svg.BeginCell(CellTitle(*before, "before"));
      svg.AddGlyph(*before);
    }
    svg.BeginCell(CellTitle(*glyph, "after"));
    svg.AddGlyph(*glyph);
  }

  try {
    glyphfile::WriteGlyphFile(outPath, glyphs);
  } catch (const glyphfile::GlyphFileError& e) {
    context.err << "reform: " << e.what() << "\n";
    return 1;
  }
  if (!picturePath.empty() && !svg.WriteFile(picturePath)) {
    context.err << "reform: cannot write " << picturePath << "\n";
    return 1;
  }
  return 0;
}
