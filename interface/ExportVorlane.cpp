// The stroke reform: the edited stroke's parts carried onto every stroke of
// the glyph with its code.

#include <algorithm>
#include <numeric>

#include "analysis/ContourAnalyzer.h"
#include "analysis/ContourNesting.h"
#include "interface/HostConversion.h"
#include "interface/ModuleState.h"
#include "interface/ReplaceCheck.h"
#include "interface/StrokeReform.h"
#include "kernel/CurveTool.h"
#include "vorlane/vorlane.h"

namespace {

constexpr int kHookCode = 2;
constexpr int kFirstTurnCode = 3;

// Compares the full code, exemplar byte included; sharing a class is not enough.
bool HasStrokeWithCode(boost::shared_ptr<TS_Glyph> glyph, uint32_t code) {
  for (const boost::shared_ptr<TS_Stroke>& s : *glyph->Strokes())
    if (s && s->Code() == code) return true;
  return false;
}

// A null contour yields an empty record list rather than no entry, so positions in the caller's
// lists stay aligned. The caller owns the result.
RecordContour* NewRecords(boost::shared_ptr<TS_Contour> contour) {
  RecordContour* records = new RecordContour();
  if (contour) ContourToRecords(contour, records);
  return records;
}

// Writes the reformed records back, unless they are not a whole outline:
// then the host keeps the outline it had before the call.
void WriteBack(RecordContour* records, boost::shared_ptr<TS_Contour> contour) {
  if (contour && IsWholeOutline(*records)) RecordsToContour(records, contour);
}

}  // namespace

// Returns positions, not values: {3, 0, 1} gives {1, 2, 0}. The stable sort keeps equal values in
// their input order.
std::vector<int> SortIndicesByValue(const std::vector<double>& values) {
  std::vector<int> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&values](int a, int b) { return values[a] < values[b]; });
  return order;
}

OrderedParts::~OrderedParts() { CurveTool::DeleteOwnedVectors(&records); }

// Converts the parts to records and sorts them by code, keeping flags in step. The record lists
// belong to *out, whose destructor deletes them.
void OrderParts(boost::shared_ptr<TS_Stroke> stroke, OrderedParts* out) {
  RecordContourList records;
  std::vector<int> flags;
  std::vector<double> keys;
  int hooks = 0;
  out->turnParts = 0;
  for (const boost::shared_ptr<TS_Contour>& part : *stroke->Parts()) {
    const int code = part ? part->Code() : -1;
    // Counts the turn pieces and their copies alike, so a complete set has three for each turn.
    if (code >= kFirstTurnCode) ++out->turnParts;
    if (code == kHookCode) ++hooks;
    records.push_back(NewRecords(part));
    flags.push_back(part ? static_cast<int>(part->Flag()) : 0);
    keys.push_back(static_cast<double>(code));
  }
  if (hooks == 2) {
    // Two hooks come from the dismantling already in the adjuster's order.
    out->records.swap(records);
    out->flags.swap(flags);
    return;
  }
  if (hooks > 0) {
    // Behind the last turn piece (code turns + 2) and before the first copy.
    auto hook = std::find(keys.begin(), keys.end(), static_cast<double>(kHookCode));
    *hook = (out->turnParts / 3 - 1) + 3.5;
  }
  for (int i : SortIndicesByValue(keys)) {
    out->records.push_back(records[i]);
    out->flags.push_back(flags[i]);
  }
}

// Relies on exactly two other parts standing before the copies besides the turn pieces. With two
// turns the pairs are entries 4 and 5, then 6 and 7. The pointers are borrowed, so parts must
// outlive the map.
TurnPairMap PairTurns(const RecordContourList& parts, int turns) {
  TurnPairMap pairs;
  const int n = static_cast<int>(parts.size());
  for (int i = 0; i < turns; ++i) {
    const int a = turns + 2 + 2 * i;
    const int b = a + 1;
    // A copy missing from the list is missing: never the previous turn's.
    pairs[i] = {a < n ? parts[a] : nullptr, b < n ? parts[b] : nullptr};
  }
  return pairs;
}

bool IsWholeOutline(const RecordContour& records) {
  if (records.size() < 3) return false;
  for (const CurveRecord& r : records) {
    const int kind = r.Kind();
    if (!IsLineKind(kind) && kind != kKindCubic && kind != kKindQuadratic && !IsTiedCurveKind(kind)) return false;
  }
  return ContourAnalyzer(const_cast<RecordContour*>(&records)).IsClosed(0) == 1;
}

// Handles classes whose stroke is a single part. Returns 1 once the inputs qualify, even if no
// outline ends up written back, and 0 when nothing was tried.
int WholeReplace(boost::shared_ptr<TS_Glyph> glyph, boost::shared_ptr<TS_Stroke> stroke,
                 boost::shared_ptr<TS_Stroke> replacement) {
  if (!glyph || !stroke || !replacement) return 0;
  if (stroke->Parts()->size() != 1 || replacement->Parts()->size() != 1) return 0;
  boost::shared_ptr<TS_Contour> shapePart = stroke->Parts()->front();
  boost::shared_ptr<TS_Contour> referencePart = replacement->Parts()->front();
  // The edited part must carry its flag; without it the glyph is left alone.
  if (!shapePart || !referencePart || shapePart->Flag() == 0) return 0;
  if (!HasStrokeWithCode(glyph, stroke->Code())) return 0;
  RecordContour reference;
  RecordContour shape;
  ContourToRecords(referencePart, &reference);
  ContourToRecords(shapePart, &shape);
  for (const boost::shared_ptr<TS_Stroke>& s : *glyph->Strokes()) {
    if (!s || s->Code() != stroke->Code() || !*s->Outline()) continue;
    // Fresh for each stroke, while reference and shape are converted once and shared by all of
    // them.
    RecordContour records;
    ContourToRecords(*s->Outline(), &records);
    StrokeAdjuster adjuster(&records);
    adjuster.ReplaceByReference(&reference, &shape);
    WriteBack(&records, *s->Outline());
  }
  return 1;
}

extern "C" VORLANE_API int TSS_Vorlane(boost::shared_ptr<TS_Glyph> glyph, boost::shared_ptr<TS_Stroke> stroke,
                                       boost::shared_ptr<TS_Stroke> replacement) {
  if (!glyph || !stroke) return 0;
  if (ReformPrecheck(stroke) == 0) return 0;
  const uint32_t code = stroke->Code();
  const int cls = StrokeClassOf(code);
  // Only this branch uses the replacement stroke, so a null one does not stop the other classes.
  if (IsWholeReplacementClass(cls)) {
    WholeReplace(glyph, stroke, replacement);
    return 0;
  }
  if (!HasStrokeWithCode(glyph, code)) return 0;

  // One entry per stroke, null strokes included, so an index here, and in the nesting built from
  // it, is the stroke's position in the glyph.
  RecordContourList glyphRecords;
  for (const boost::shared_ptr<TS_Stroke>& s : *glyph->Strokes())
    glyphRecords.push_back(NewRecords(s ? *s->Outline() : boost::shared_ptr<TS_Contour>()));
  OrderedParts parts;
  OrderParts(stroke, &parts);
  // An incomplete triple leaves no way to pair the copies, so the glyph stays unchanged. The glyph
  // records need deleting by hand here; parts releases its own.
  if (parts.turnParts % 3 != 0) {
    CurveTool::DeleteOwnedVectors(&glyphRecords);
    return 0;
  }
  const int turns = parts.turnParts / 3;
  // Points into parts.records, so parts has to live until the last adjuster has run.
  const TurnPairMap pairs = PairTurns(parts.records, turns);
  // The glyph's outlines stay as they were for the whole call, so one
  // nesting serves every stroke reformed.
  NestingMap nesting;
  ContourNesting::Nest(glyphRecords, nesting);
  // Declared outside the loop: every adjuster of this call is given the same list.
  std::vector<int> modes;

  for (const boost::shared_ptr<TS_Stroke>& s : *glyph->Strokes()) {
    if (!s || s->Code() != code || !*s->Outline()) continue;
    boost::shared_ptr<TS_Contour> outline = *s->Outline();
    // Set before the reform, so the outline carries the stroke's code even when WriteBack keeps
    // its old curves.
    outline->SetCode(static_cast<int>(code));
    // A separate working copy; the stroke's entry in glyphRecords keeps the outline from before
    // the call, and later strokes are reformed against that.
    RecordContour records;
    ContourToRecords(outline, &records);
    StrokeAdjuster adjuster(&records);
    adjuster.SetRecords(&records);
    adjuster.SetPartRecords(&parts.records);
    adjuster.SetPartFlags(&parts.flags);
    adjuster.SetKeyPointMap(ModuleKeyPointMap());
    adjuster.SetStrokeClass(cls);
    adjuster.SetTurnCount(turns);
    adjuster.SetPartModes(&modes);
    adjuster.SetTurnPairs(pairs);
    adjuster.SetGlyphRecords(&glyphRecords);
    adjuster.SetGlyphNesting(&nesting);
    adjuster.Run();
    WriteBack(&records, outline);
  }

  ContourNesting::FreeNesting(nesting);
  CurveTool::DeleteOwnedVectors(&glyphRecords);
  return 0;
}
