/*
 * Counts a stroke's parts by code and compares them with the counts its class template gives. The
 * check and the pre-check take the same path: class from the stroke code, whole replacement
 * classes settled by the number of parts, template lookup, acceptance of a template with two
 * hooks, then the counts, three turn parts making one turn. The check records the differences it
 * meets and still returns 0, while the pre-check returns 0 at the first one, so their results read
 * in opposite senses.
 */
#include "interface/ReplaceCheck.h"

#include "interface/HostConversion.h"
#include "interface/ModuleState.h"
#include "kernel/CurveTool.h"

namespace {

using Counts = std::map<int, int>;

// Problem codes of the stroke message table.
enum : int {
  kTooManyHeads = 0,
  kHeadMissing = 1,
  kTooManyTails = 2,
  kTailMissing = 3,
  kTooManyHooks = 4,
  kTooFewHooks = 5,
  kTooManyTurns = 6,
  kTooFewTurns = 7,
  kTurnsNotTriples = 8,
  kWholeReplacementTooManyParts = 9,
  kNoParts = 10,
  kStrokeTypeMaybeWrong = 11,
};

// A missing key reads as 0 and is not inserted, so lookups leave the map sizes comparable.
int CountOf(const Counts& counts, int key) {
  const auto it = counts.find(key);
  return it == counts.end() ? 0 : it->second;
}

// The stroke's parts that exist; an empty pointer in the list counts as no part.
int PartCount(TS_Stroke& stroke) {
  int n = 0;
  for (const boost::shared_ptr<TS_Contour>& part : *stroke.Parts())
    if (part) ++n;
  return n;
}

const std::vector<Point16>* TemplateOf(const StrokeKeyPointMap& table, int cls) {
  const auto it = table.find(cls);
  return it == table.end() ? nullptr : &it->second;
}

Counts TemplateCounts(const std::vector<Point16>* keyPoints) {
  Counts t;
  CurveTool::PartCountsFromKeyPoints(keyPoints, &t);
  // Adds a hook count of 0 only where none exists, matching the entry PartCounts adds, so a
  // hookless template does not differ in size for that reason.
  t.emplace(2, 0);
  return t;
}

// Every code above 3 is a turn part.
Counts PartCounts(TS_Stroke& stroke) {
  Counts c;
  // Parts coded 0, 1, 3, 4 and 5 give one head, one tail and three turn parts.
  for (const boost::shared_ptr<TS_Contour>& part : *stroke.Parts())
    if (part) ++c[part->Code() < 3 ? part->Code() : 3];
  c.emplace(2, 0);
  c.emplace(3, 0);
  return c;
}

class ProblemRecorder {
 public:
  ProblemRecorder(boost::shared_ptr<TS_Stroke> stroke, StrokeProblemMap* problems)
      : stroke_(stroke), problems_(problems) {}
  // Entry k starts afresh, then takes the start points of the parts coded
  // kind (none for kind -2).
  void Record(int k, int kind = kNoPoints) {
    if (!problems_) return;
    // The lookup creates the entry, so a problem shows in the map even when it has no points.
    std::vector<Point2d>& points = (*problems_)[k];
    points.clear();
    if (kind != kNoPoints) CollectPartStartPoints(stroke_, &points, kind);
  }
  static constexpr int kNoPoints = -2;

 private:
  boost::shared_ptr<TS_Stroke> stroke_;
  StrokeProblemMap* problems_;
};

}  // namespace

void CollectPartStartPoints(boost::shared_ptr<TS_Stroke> stroke, std::vector<Point2d>* out, int kind) {
  if (!stroke || !out) return;
  for (const boost::shared_ptr<TS_Contour>& part : *stroke->Parts()) {
    if (!part || (kind != -1 && part->Code() != kind)) continue;
    for (const boost::shared_ptr<TS_Curve>& curve : part->curves) {
      if (!curve) continue;
      Point2d p[4];
      curve->GetPoints(p, false);
      out->push_back(p[0]);
    }
  }
}

int CheckReplaceStroke(boost::shared_ptr<TS_Stroke> stroke, const StrokeKeyPointMap& table,
                       StrokeProblemMap* problems) {
  if (!stroke) return 1;
  ProblemRecorder record(stroke, problems);
  const int cls = StrokeClassOf(stroke->Code());
  const int parts = PartCount(*stroke);
  if (parts == 0) {
    record.Record(kNoParts);
    return 1;
  }
  if (IsWholeReplacementClass(cls)) {
    if (parts == 1) return 0;
    record.Record(kWholeReplacementTooManyParts, -1);
    return 1;
  }
  const std::vector<Point16>* keyPoints = TemplateOf(table, cls);
  // A class without a template gives 1 with no problem recorded.
  if (!keyPoints) return 1;
  const Counts t = TemplateCounts(keyPoints);
  // Hooks at both ends: such strokes are not compared by counts.
  if (CountOf(t, 2) == 2) return 0;
  Counts c = PartCounts(*stroke);
  bool turnPoints = true;
  if (c[3] % 3 != 0) {
    record.Record(kTurnsNotTriples, 3);
    // With 7 turn parts and one turn wanted, the points go under code 8; 7 / 3 = 2 then also
    // records code 6, but without points.
    turnPoints = false;
  }
  // A turn piece and its two displaced copies make one turn.
  c[3] /= 3;
  if (c.size() != t.size()) record.Record(kStrokeTypeMaybeWrong);
  for (const auto& [key, have] : c) {
    const int want = CountOf(t, key);
    if (have == want) continue;
    const bool fewer = have < want;
    switch (key) {
      case 0:
        fewer ? record.Record(kHeadMissing) : record.Record(kTooManyHeads, 0);
        break;
      case 1:
        fewer ? record.Record(kTailMissing) : record.Record(kTooManyTails, 1);
        break;
      case 2:
        fewer ? record.Record(kTooFewHooks) : record.Record(kTooManyHooks, 2);
        break;
      default:
        fewer ? record.Record(kTooFewTurns)
              : record.Record(kTooManyTurns, turnPoints ? 3 : ProblemRecorder::kNoPoints);
        break;
    }
  }
  return 0;
}

int ReformPrecheck(boost::shared_ptr<TS_Stroke> stroke, const StrokeKeyPointMap& table) {
  if (!stroke) return 0;
  const int cls = StrokeClassOf(stroke->Code());
  if (IsWholeReplacementClass(cls)) return PartCount(*stroke) == 1 ? 1 : 0;
  const std::vector<Point16>* keyPoints = TemplateOf(table, cls);
  if (!keyPoints) return 0;
  const Counts t = TemplateCounts(keyPoints);
  if (CountOf(t, 2) == 2) return 1;
  Counts c = PartCounts(*stroke);
  // Without a hook part a stroke needs exactly one head and one tail.
  if (CountOf(c, 2) == 0 && !(CountOf(c, 0) == 1 && CountOf(c, 1) == 1)) return 0;
  // Must come before the division, since 4 / 3 = 1 would pass for one whole turn.
  if (c[3] % 3 != 0) return 0;
  c[3] /= 3;
  // The loop below visits only the keys of c, so a template key that no part has is caught here.
  if (c.size() != t.size()) return 0;
  for (const auto& [key, have] : c)
    if (have != CountOf(t, key)) return 0;
  return 1;
}

// While the module table is empty, only the whole replacement classes can give 1.
int ReformPrecheck(boost::shared_ptr<TS_Stroke> stroke) { return ReformPrecheck(stroke, *ModuleKeyPointMap()); }
