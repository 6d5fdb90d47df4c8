// check: runs the replacement check on every stroke of glyph files and
// prints each problem with its message and points.

#include <cstdio>
#include <string>

#include "host/GlyphFile.h"
#include "host/CheckCommand.h"
#include "interface/StrokeMessageTable.h"

namespace {
// Six significant digits, enough for reading but not for reading back exactly: 123.4567 prints as
// 123.457 and 100 stays 100.
std::string Number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

std::string CodePoint(uint32_t code) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", code);
  return buf;
}
}  // namespace

// Gives 2 when no path is given, 1 when at least one file could not be read and 0 otherwise.
// Problems found by the check are only printed; they leave the status alone.
int RunCheckCommand(HostContext& context, const CommandArgs& args) {
  if (args.empty()) {
    context.err << "check: no glyph file given\n";
    return 2;
  }
  int status = 0;
  int withoutParts = 0;
  for (const std::string& path : args) {
    glyphfile::GlyphList glyphs;
    try {
      glyphs = glyphfile::ReadGlyphFile(path);
    } catch (const glyphfile::GlyphFileError& e) {
      context.err << "check: " << e.what() << "\n";
      status = 1;
      // One unreadable file does not end the run: the status stays 1 and the next path is still
      // tried.
      continue;
    }
    for (const boost::shared_ptr<TS_Glyph>& glyph : glyphs) {
      context.out << "glyph " << CodePoint(glyph->unicode);
      if (!glyph->character.empty()) context.out << " " << glyph->character;
      context.out << " (" << path << ")\n";
      int index = 0;
      for (const boost::shared_ptr<TS_Stroke>& stroke : *glyph->Strokes()) {
        if (!stroke) {
          // A null stroke prints nothing but still uses up its index, so the printed numbers match
          // the positions in the glyph's list.
          ++index;
          continue;
        }
        // The check compares parts; a stroke without any (every imported
        // glyph) has nothing to compare, which is no problem of the stroke.
        if (stroke->Parts()->empty()) {
          // The class is the code without its low eight bits: code 1283 is 5 * 256 + 3, so it
          // prints as class 5.
          context.out << "  stroke " << index++ << " code " << stroke->Code() << " class " << (stroke->Code() >> 8)
                      << ": no parts to compare\n";
          ++withoutParts;
          continue;
        }
        // A new map for each stroke, so one stroke's problems are not printed again under the
        // next.
        StrokeProblemMap problems;
        const int result = context.exports.checkReplaceGlyph(stroke, &problems);
        context.out << "  stroke " << index++ << " code " << stroke->Code() << " class " << (stroke->Code() >> 8)
                    << ": " << stroke->Parts()->size() << " parts, result " << result;
        context.out << (result == 1 ? " (not compared)" : "") << (problems.empty() ? ", no problems\n" : "\n");
        for (const auto& [code, points] : problems) {
          context.out << "    problem " << code << " " << StrokeMessageText(code);
          for (const Point2d& p : points) context.out << " (" << Number(p.x) << ", " << Number(p.y) << ")";
          context.out << "\n";
        }
      }
    }
  }
  if (withoutParts > 0)
    context.out << withoutParts << " strokes have no parts to compare: dismantle them first, then check the result"
                << " (vorlane_host dismantle -o parts.json GLYPHFILE...; vorlane_host check parts.json)\n";
  return status;
}
