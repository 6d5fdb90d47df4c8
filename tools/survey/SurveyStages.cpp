/*
 * Measures how the library handles each stroke of a glyph and carries the findings as text.
 * SurveyGlyph makes one record per stroke, runs the enabled stages on it in a fixed order, and
 * carries strokes over only after that loop, because carry-over alters the glyph's outlines. The
 * stages share the stroke itself: dismantling leaves the parts that the check then reads, while
 * the weight and ends stages work from a record form of the outline taken beforehand. FormatRecord
 * and ParseRecord are a pair that must list the fields in the same order.
 */
#include "tools/survey/SurveyStages.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>


#include "analysis/StrokeDismantler.h"
#include "host/DismantleCommand.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "interface/StrokeReform.h"
#include "kernel/CurveTool.h"
#include "tools/survey/StrokeMeasures.h"

namespace survey {
namespace {

// Each value is an index into StageContext::enabled and into StageNames(), so the order here and
// the order of the names must change together.
enum Stage { kStageDismantle, kStageCheck, kStageWeight, kStageEnds, kStageReform };

void DismantleStage(const StageContext& c, TS_Stroke& stroke, StrokeRecord& r) {
  stroke.Parts()->clear();
  DismantleStrokeForHost(c.exports, stroke);
  r.parts = static_cast<int>(stroke.Parts()->size());
  if (IsWholeReplacementClass(r.strokeClass)) {
    // One part, the outline itself: nothing to place or order.
    r.placed = r.complete = r.parts == 1;
    r.closed = r.parts == 1 && measures::IsClosed(*stroke.Parts()->front());
    return;
  }
  // The counts come from the template table for this stroke's class, so the same parts can be
  // complete for one class and incomplete for another.
  const measures::DismantleVerdict v =
      measures::JudgeParts(*stroke.Parts(), measures::TemplateCounts(*c.templates, r.strokeClass));
  r.placed = v.placed;
  r.complete = v.complete;
  r.closed = v.closed;
  r.inOrder = v.inOrder;
}

void CheckStage(const StageContext& c, const boost::shared_ptr<TS_Stroke>& stroke, StrokeRecord& r) {
  StrokeProblemMap problems;
  r.checkResult = c.exports.checkReplaceGlyph(stroke, &problems);
  // Code 3 sets bit 3, which adds 8 to problemBits. Codes outside 0 to 29 set no bit, which keeps
  // the shift inside a positive int.
  for (const auto& entry : problems)
    if (entry.first >= 0 && entry.first < 30) r.problemBits |= 1 << entry.first;
}

void WeightStage(const RecordContour& outline, StrokeRecord& r) {
  // With fewer than two records the fields keep their zeros, so every case reads as not closed and
  // not moved the right way.
  if (outline.size() < 2) return;
  const double area = measures::Area(outline);
  for (int i = 0; i < kWeightCaseCount; ++i) {
    const WeightCase& w = kWeightCases[i];
    const measures::WeightChange change = measures::ChangeWeight(outline, w.distance, w.bold);
    r.weightClosed[i] = change.closed;
    r.weightKinds[i] = change.linesAndCubics;
    r.weightFarthest[i] = change.farthest;
    // The comparison is strict: from an area of 1000, a bold case needs more than 1000 and a thin
    // case less, and an unchanged area counts as wrong for both.
    r.weightAreaRight[i] = w.bold ? change.area > area : change.area < area;
  }
}

void EndsStage(const StageContext& c, const RecordContour& outline, StrokeRecord& r) {
  if (IsWholeReplacementClass(r.strokeClass)) return;
  // The dismantler gets a pointer to this copy, so the outline handed to ReformOwnEnd below is
  // still the one that came in.
  RecordContour work = outline;
  StrokeDismantler dismantler(&work);
  dismantler.SetStrokeClass(r.strokeClass);
  dismantler.SetKeyPointMap(c.templates);
  RecordContourList pieces;
  if (dismantler.Dismantle(&pieces)) {
    std::vector<int> kinds;
    dismantler.GetPieceKinds(kinds);
    const std::vector<Point16>& keys = dismantler.MatchedKeyPoints();
    // Pieces and kinds are matched by position, so the loop stops at the shorter list. Without
    // matched key points neither end is tried, since front() and back() need at least one.
    for (size_t p = 0; p < pieces.size() && p < kinds.size() && !keys.empty(); ++p) {
      if (kinds[p] != kPieceStart && kinds[p] != kPieceEnd) continue;
      if (pieces[p]->size() < 3) continue;
      const int isHead = kinds[p] == kPieceStart ? 1 : 0;
      // Slot 0 of the end fields is the head and slot 1 the tail. Should two pieces have the same
      // kind, the later one overwrites the earlier.
      const int e = isHead ? 0 : 1;
      const measures::EndReform end =
          measures::ReformOwnEnd(outline, r.strokeClass, *pieces[p], isHead, isHead ? keys.front() : keys.back());
      r.endTried[e] = 1;
      r.endReformed[e] = end.reformed;
      r.endBeyond[e] = end.beyond;
      r.endGap[e] = end.largestGap;
    }
  }
  // Reached whether or not Dismantle succeeded, so pieces left by a failed cut are released too.
  CurveTool::DeleteOwnedVectors(&pieces);
}

// The stroke's own parts as the export cuts them, all flagged.
void GiveOwnParts(const StageContext& c, TS_Stroke& stroke) {
  stroke.Parts()->clear();
  c.exports.strokeDismantling(stroke.outline, stroke.Parts());
  for (auto& part : *stroke.Parts()) part->SetFlag(1);
}

struct ReformOutcome {
  int changed = 0;
  int closed = 0;
  double distance = 0;
};

ReformOutcome Outcome(const boost::shared_ptr<TS_Contour>& before, const boost::shared_ptr<TS_Contour>& after) {
  ReformOutcome o;
  // Compares the path text of both outlines, so a difference that does not show in that text
  // counts as no change.
  o.changed = glyphfile::SvgPathFromContour(*before) != glyphfile::SvgPathFromContour(*after);
  RecordContour a, b;
  ContourToRecords(after, &a);
  ContourToRecords(before, &b);
  o.closed = IsWholeOutline(a);
  o.distance = measures::FarthestFrom(a, b);
  return o;
}

// Self-reform on a copy of the outline, which the stroke gets back after.
void SelfReformStage(const StageContext& c, const boost::shared_ptr<TS_Glyph>& glyph,
                     const boost::shared_ptr<TS_Stroke>& stroke, StrokeRecord& r) {
  if (IsWholeReplacementClass(r.strokeClass) || !stroke->outline) return;
  // Holds the real outline while the stroke works on a copy. The parts list is saved as well,
  // because GiveOwnParts empties it.
  const boost::shared_ptr<TS_Contour> original = stroke->outline;
  const std::list<boost::shared_ptr<TS_Contour>> parts = *stroke->Parts();
  stroke->outline = glyphfile::CopyContour(*original);
  GiveOwnParts(c, *stroke);
  // Only the low byte is replaced: 0x00010203 becomes 0x000102FF for the call, and the saved code
  // goes back right after it.
  const uint32_t code = stroke->Code();
  // A code of its own, so that no other stroke of the glyph follows.
  stroke->SetCode((code & ~0xFFu) | 0xFFu);
  c.exports.vorlane(glyph, stroke, boost::shared_ptr<TS_Stroke>());
  stroke->SetCode(code);
  const ReformOutcome o = Outcome(original, stroke->outline);
  r.selfTried = 1;
  r.selfChanged = o.changed;
  r.selfClosed = o.closed;
  r.selfDistance = o.distance;
  stroke->outline = original;
  *stroke->Parts() = parts;
}

// Carry-over, once per glyph after every other stage: the first stroke of
// each code that the glyph has twice or more, with its own parts, onto the
// others. The glyph's outlines change; nothing runs on them after this.
void CarryOverStage(const StageContext& c, const boost::shared_ptr<TS_Glyph>& glyph,
                    std::vector<StrokeRecord>& records) {
  // Indices are added in glyph order, so the first member of each group is the earliest stroke
  // with that code. If strokes 0, 2 and 5 share a code, stroke 0 is the source and 2 and 5 are
  // judged.
  std::map<uint32_t, std::vector<size_t>> byCode;
  std::vector<boost::shared_ptr<TS_Stroke>> strokes(glyph->Strokes()->begin(), glyph->Strokes()->end());
  for (size_t i = 0; i < strokes.size(); ++i)
    if (strokes[i] && strokes[i]->outline) byCode[strokes[i]->Code()].push_back(i);
  for (const auto& [code, members] : byCode) {
    if (members.size() < 2 || IsWholeReplacementClass(StrokeClassOf(code))) continue;
    // Deep copies made before the call, since the export changes the outlines in place. Entry k
    // belongs to members[k].
    std::vector<boost::shared_ptr<TS_Contour>> before;
    for (size_t i : members) before.push_back(glyphfile::CopyContour(*strokes[i]->outline));
    GiveOwnParts(c, *strokes[members[0]]);
    c.exports.vorlane(glyph, strokes[members[0]], boost::shared_ptr<TS_Stroke>());
    for (size_t k = 1; k < members.size(); ++k) {
      // Records are found by stroke number, not by position: a null stroke or a single-stroke run
      // leaves out fewer or more records than the glyph has strokes.
      for (StrokeRecord& r : records) {
        if (r.stroke != static_cast<int>(members[k])) continue;
        const ReformOutcome o = Outcome(before[k], strokes[members[k]]->outline);
        r.carryTried = 1;
        r.carryChanged = o.changed;
        r.carryClosed = o.closed;
        r.carryDistance = o.distance;
      }
    }
  }
}

std::string GlyphName(const TS_Glyph& glyph) {
  if (!glyph.character.empty()) return glyph.character;
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X", glyph.unicode);
  return code;
}

}  // namespace

const std::vector<std::string>& StageNames() {
  static const std::vector<std::string> names = {"dismantle", "check", "weight", "ends", "reform"};
  return names;
}

std::vector<StrokeRecord> SurveyGlyph(const StageContext& c, const boost::shared_ptr<TS_Glyph>& glyphPtr,
                                      const std::string& file, int onlyStroke) {
  std::vector<StrokeRecord> out;
  TS_Glyph& glyph = *glyphPtr;
  int index = 0;
  for (const boost::shared_ptr<TS_Stroke>& stroke : *glyph.Strokes()) {
    StrokeRecord r;
    r.file = file;
    r.glyph = GlyphName(glyph);
    // Counted before the skip below, so the number stays the stroke's position in the glyph even
    // when earlier strokes are null or left out.
    r.stroke = index++;
    if (!stroke || (onlyStroke >= 0 && r.stroke != onlyStroke)) continue;
    r.strokeClass = StrokeClassOf(stroke->Code());
    RecordContour outline;
    ContourToRecords(stroke->outline, &outline);
    // The check compares parts, so it always follows a dismantling.
    if (c.enabled[kStageDismantle] || c.enabled[kStageCheck]) DismantleStage(c, *stroke, r);
    if (c.enabled[kStageCheck]) CheckStage(c, stroke, r);
    if (c.enabled[kStageWeight]) WeightStage(outline, r);
    if (c.enabled[kStageEnds]) EndsStage(c, outline, r);
    if (c.enabled[kStageReform]) SelfReformStage(c, glyphPtr, stroke, r);
    out.push_back(r);
  }
  if (c.enabled[kStageReform]) CarryOverStage(c, glyphPtr, out);
  return out;
}

std::string FormatRecord(const StrokeRecord& r) {
  std::ostringstream s;
  // 17 significant digits bring a double back unchanged through ParseRecord. Tabs end the first
  // two fields, so a path or character may contain spaces but no tab.
  s.precision(17);
  s << r.file << '\t' << r.glyph << '\t' << r.stroke << ' ' << r.strokeClass << ' ' << r.parts << ' ' << r.placed
    << ' ' << r.complete << ' ' << r.closed << ' ' << r.inOrder << ' ' << r.checkResult << ' ' << r.problemBits;
  for (int i = 0; i < kWeightCaseCount; ++i)
    s << ' ' << r.weightClosed[i] << ' ' << r.weightKinds[i] << ' ' << r.weightFarthest[i] << ' '
      << r.weightAreaRight[i];
  for (int e = 0; e < 2; ++e)
    s << ' ' << r.endTried[e] << ' ' << r.endReformed[e] << ' ' << r.endBeyond[e] << ' ' << r.endGap[e];
  s << ' ' << r.selfTried << ' ' << r.selfChanged << ' ' << r.selfClosed << ' ' << r.selfDistance << ' '
    << r.carryTried << ' ' << r.carryChanged << ' ' << r.carryClosed << ' ' << r.carryDistance;
  return s.str();
}

bool ParseRecord(const std::string& line, StrokeRecord& r) {
  const size_t tab1 = line.find('\t');
  if (tab1 == std::string::npos) return false;
  const size_t tab2 = line.find('\t', tab1 + 1);
  if (tab2 == std::string::npos) return false;
  r.file = line.substr(0, tab1);
  r.glyph = line.substr(tab1 + 1, tab2 - tab1 - 1);
  std::istringstream s(line.substr(tab2 + 1));
  s >> r.stroke >> r.strokeClass >> r.parts >> r.placed >> r.complete >> r.closed >> r.inOrder >> r.checkResult >>
      r.problemBits;
  for (int i = 0; i < kWeightCaseCount; ++i)
    s >> r.weightClosed[i] >> r.weightKinds[i] >> r.weightFarthest[i] >> r.weightAreaRight[i];
  for (int e = 0; e < 2; ++e) s >> r.endTried[e] >> r.endReformed[e] >> r.endBeyond[e] >> r.endGap[e];
  s >> r.selfTried >> r.selfChanged >> r.selfClosed >> r.selfDistance >> r.carryTried >> r.carryChanged >>
      r.carryClosed >> r.carryDistance;
  // A failed read makes all later ones fail too, so this one test catches a line that is short or
  // malformed anywhere. By then r may be partly filled.
  return !s.fail();
}

}  // namespace survey
