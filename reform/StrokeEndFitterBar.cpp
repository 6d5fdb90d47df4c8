// Carrying a new head or tail shape over to the same end of another stroke
// outline: the template is simplified and shortened, then fitted by three
// anchors (and attached and spliced), or by an anchor at the middle of one
// of its records.

#include "analysis/ContourAnalyzer.h"
#include "kernel/CurveTool.h"
#include "kernel/FitbezierCurve.h"
#include "kernel/Numeric.h"
#include "platform/AffineEstimation.h"
#include "reform/StrokeEndFitter.h"

namespace {

// Three records make the smallest end: record 0 as the cut line and one flank on each side. Once
// this holds, records 0, 1 and n - 1 are indexed below without further checks. A null contour
// counts as holding no end.
bool HoldsAnEnd(const RecordContour* contour) { return contour && contour->size() >= 3; }

Point2d ToPoint2d(Point16 p) { return Point2d(p.X(), p.Y()); }

// The middle of the chord, not of the curve, so for a bent record it can lie off the outline.
// Dividing by 2.0 keeps halves: x of 3 and 4 gives 3.5.
Point2d Midpoint(const CurveRecord& r) {
  const Point16 a = r.P(0), b = r.EndPoint();
  return Point2d((a.X() + b.X()) / 2.0, (a.Y() + b.Y()) / 2.0);
}

// Tests both ends of the angle range, so a near-horizontal chord counts whether its angle comes
// out as 1 or as 179.
bool AxisLike(double a) { return a < 2 || a > 178; }
bool Upright(double a) { return a > 88 && a < 92; }

enum class AnchorRecord { kTop, kLeft, kMaxSum };

}  // namespace

// Joins the two records beside the cut line on each side, (1, 2) and (n - 2, n - 1). Merges are
// only marked in dropped and the contour is rebuilt at the end, so the indices of the second pair
// stay valid after the first. With four records at most one pair merges; with five both can,
// leaving 0, 1 and 4.
void StrokeEndFitter::MergeNearlyCollinear() {
  if (!HoldsAnEnd(templateRecords)) return;
  RecordContour& tpl = *templateRecords;
  const int n = static_cast<int>(tpl.size());
  std::vector<bool> dropped(n, false);
  int kept = n;
  auto tryPair = [&](int first, int second, int inner, int replaced) {
    // A merge that would leave fewer than a cut line and two flanks, or
    // that takes a record the other pair has already merged away, would
    // leave no end or a broken one.
    if (kept <= 3 || dropped[inner] || dropped[first] || dropped[second]) return;
    const CurveRecord a = tpl[first], b = tpl[second];
    double unused = 0.0;
    // Written as !(x < limit), the three tests also refuse the merge when a value is NaN.
    if (!(ContourAnalyzer::JunctionAngle(a, b) < 20)) return;
    if (!(ContourAnalyzer::AngleBetweenChords(a, b) < 30)) return;
    // Only the record that disappears has to be nearly straight; the one beside the cut line is
    // not tested for bulge.
    if (!(tpl[inner].MaxBulge(unused) < 0.1)) return;
    CurveRecord merged;
    if (!MergeRecords(a, b, &merged)) return;
    tpl[replaced] = merged;
    dropped[inner] = true;
    --kept;
  };
  tryPair(1, 2, 2, 1);
  tryPair(n - 2, n - 1, n - 2, n - 1);
  RecordContour rebuilt;
  for (int k = 0; k < n; ++k) {
    if (!dropped[k]) rebuilt.push_back(tpl[k]);
  }
  tpl = rebuilt;
}

// The flags are raised but never cleared, so the caller must start both at 0. At most one is set:
// record 1 going from y 100 to y 60 can set rises if its angle is under 88, and equal y values set
// neither.
void StrokeEndFitter::DirectionFlags(int* rises, int* descends) const {
  if (!rises || !descends || !HoldsAnEnd(templateRecords)) return;
  if (strokeClass == 1 || strokeClass == 2) return;
  const CurveRecord& r1 = (*templateRecords)[1];
  const int dy = r1.EndPoint().Y() - r1.P(0).Y();
  if (dy < 0 && r1.ChordAngle() < 88) *rises = 1;
  if (dy > 0) *descends = 1;
}

// Appends to cuts without clearing them, and a point 10 or more units from the outline adds
// nothing. The result is 1 either way, so a caller has to look at the number of cuts, as AnchorFit
// does.
int StrokeEndFitter::CutsFromPoints(const std::vector<Point16>* points) {
  if (!points || !outline) return 1;
  const ContourAnalyzer view(outline);
  for (const Point16& p : *points) {
    int index = 0;
    double t = 0.0;
    Point16 foot;
    if (view.NearestRecord(p, index, t, foot) < 10) cuts.push_back(CutPos{index, t});
  }
  return 1;
}

// Finds the outline's counterparts of the three source points in AnchorFit, in the same order: the
// middle of record start, then a point on one flank, then the point across the stroke. Fewer than
// three points in out means no match.
void StrokeEndFitter::GlyphAnchorsMid(int start, double length, std::vector<Point2d>* out) const {
  if (!out) return;
  out->clear();
  if (!HoldsAnEnd(outline)) return;
  const RecordContour& glyph = *outline;
  const int m = static_cast<int>(glyph.size());
  const Point2d mid = Midpoint(glyph[CyclicIndex(start, m)]);
  out->push_back(mid);
  const Point16 mRounded = RoundHalfAwayPoint(mid);

  const int j = CyclicIndex(start + 1, m);
  const Point16 a = glyph[j].P(0);
  Point16 b = glyph[j].EndPoint();
  // A long record gives its direction from its first 10 units only, so a later bend does not turn
  // the line that is walked along.
  if (glyph[j].ArcLength() > 10) {
    double t = 0.0;
    glyph[j].ParamAtDistance(a, 10, t);
    b = RoundHalfAwayPoint(glyph[j].PointAt(t));
  }
  const Point16 f = RoundHalfAwayPoint(CurveTool::FootOfPerpendicular(a, b, mRounded));
  const Point16 q = CurveTool::PointAlongDirection(a, b, f, length);

  // q lies on a straight line while the outline may bend away from it, so up to three records are
  // tried. The first one closer than 6 units decides, even if its normal then hits nothing.
  for (int k = 0; k < 3; ++k) {
    const int r = CyclicIndex(j + k, m);
    Point16 nearest;
    double t = 0.0;
    if (!(glyph[r].DistanceToPoint(q, nearest, t) < 6)) continue;
    out->push_back(ToPoint2d(nearest));
    CurveRecord normal;
    glyph[r].NormalLineAt(t, 500.0, normal);
    if (normal.Kind() != kKindLine) return;
    int hit = 0;
    Point16 crossing;
    double th = 0.0;
    // The search is given the record after r as its start, because the normal touches r itself at
    // its foot.
    if (ContourAnalyzer(outline).IntersectLine(normal, CyclicIndex(r + 1, m), hit, crossing, th)) {
      out->push_back(ToPoint2d(crossing));
    }
    return;
  }
}

namespace {

// What the three anchor fits share; they differ in the template record that
// places the anchor, the length walked and how the end is joined.
struct AnchorFitPlan {
  int midRecord;
  // Distance measured on the template, which GlyphAnchorsMid then walks on the outline from the
  // foot of the midpoint.
  double length;
};

AnchorFitPlan PlanAnchorFit(const RecordContour& tpl, AnchorRecord which, int k) {
  const int n = static_cast<int>(tpl.size());
  const Point16 cutStart = tpl[0].P(0), cutEnd = tpl[0].EndPoint();
  const CurveRecord& rk = tpl[k];
  switch (which) {
    // The anchor is the record before k, and its midpoint is dropped onto k. This mirrors
    // GlyphAnchorsMid, which drops the middle of record start onto record start + 1. With k = 0
    // the anchor wraps to n - 1.
    case AnchorRecord::kTop: {
      const int mid = CyclicIndex(k - 1, n);
      const Point2d foot =
          CurveTool::FootOfPerpendicular(rk.P(0), rk.EndPoint(), RoundHalfAwayPoint(Midpoint(tpl[mid])));
      return {mid, CurveTool::PointDistance(cutStart.X(), cutStart.Y(), foot.x, foot.y)};
    }
    case AnchorRecord::kLeft:
      return {k, CurveTool::Distance16(cutStart, rk.EndPoint())};
    case AnchorRecord::kMaxSum:
    default:
      return {k, CurveTool::Distance16(rk.P(0), cutEnd)};
  }
}

}  // namespace

void StrokeEndFitter::FitByTopAnchor(int start) {
  if (!HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return;
  const int k = ContourAnalyzer(templateRecords).FindTopmostRecord();
  const AnchorFitPlan plan = PlanAnchorFit(*templateRecords, AnchorRecord::kTop, k);
  if (!AnchorFit(start, plan.midRecord, plan.length)) return;
  SnapTemplateEnds();
  SpliceEndKeepCut();
}

void StrokeEndFitter::FitByLeftAnchor(int start) {
  if (!HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return;
  const int k = ContourAnalyzer(templateRecords).FindLeftmostRecord();
  const AnchorFitPlan plan = PlanAnchorFit(*templateRecords, AnchorRecord::kLeft, k);
  if (!AnchorFit(start, plan.midRecord, plan.length)) return;
  SnapTemplateEnds();
  SpliceEnd();
}

void StrokeEndFitter::FitByMaxSumAnchor(int start) {
  if (!HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return;
  const int k = ContourAnalyzer(templateRecords).FindMaxSumRecord();
  const AnchorFitPlan plan = PlanAnchorFit(*templateRecords, AnchorRecord::kMaxSum, k);
  if (!AnchorFit(start, plan.midRecord, plan.length)) return;
  SpliceEnd();
}

// Moves the template onto the outline and leaves exactly two cuts, start before end, when it
// returns 1. A 0 from the first two tests comes before the template is changed; a 0 from the cut
// count comes after it has been moved.
int StrokeEndFitter::AnchorFit(int start, int midRecord, double length) {
  RecordContour& tpl = *templateRecords;
  const std::vector<Point2d> source = {Midpoint(tpl[midRecord]), ToPoint2d(tpl[0].P(0)),
                                       ToPoint2d(tpl[0].EndPoint())};
  std::vector<Point2d> target;
  GlyphAnchorsMid(start, length, &target);
  if (target.size() < 3) return 0;
  double map[6];
  platform::EstimateAffineMap(source, target, map);
  // Must precede the transform: targets nearly on one line would flatten the template. The map
  // passes only if it stretches by at most 10 and shrinks to no less than a tenth in every
  // direction.
  if (!FitKeepsScale(map)) return 0;
  CurveTool::TransformRecords(templateRecords, map);
  // Cuts left from an earlier fit would make the pair below three or four.
  cuts.clear();
  // Read after the transform, so the cuts fall where the moved cut line meets the outline.
  const std::vector<Point16> ends = {tpl[0].P(0), tpl[0].EndPoint()};
  CutsFromPoints(&ends);
  return cuts.size() == 2 ? 1 : 0;
}

int StrokeEndFitter::ReformBarEnd(int isHead, Point16 keyPoint) {
  if (!HoldsAnEnd(templateRecords) || !HoldsAnEnd(outline)) return 0;
  const RecordContour before = *outline, part = *templateRecords;
  const int done = FitBarEnd(isHead, keyPoint);
  // The key point also limits where old outline may vanish. A template with a box of 30 by 40 has
  // a diagonal of 50, and with the reach of 50 nothing farther than 100 units from the key point
  // may be lost.
  if (ReformStaysInPlace(before, part, *outline, &keyPoint)) return done;
  // An end that runs far off the stroke, or a splice that kept the wrong
  // side of its cuts, is worse than the old end: nothing changes. The
  // result stays that of the fit, as the anchor fits report 1 whatever
  // they did.
  *outline = before;
  *templateRecords = part;
  return done;
}

int StrokeEndFitter::FitBarEnd(int isHead, Point16 keyPoint) {
  int s = 0;
  if (!ContourAnalyzer::FindRecordByStart(outline, keyPoint, s)) return 0;

  // Copied before the merge and the trims, which can replace record 1; the choice of forward below
  // compares this old record with the trimmed one.
  const CurveRecord r1 = (*templateRecords)[1];
  const double a1 = r1.ChordAngle();
  const bool axisParallel = AxisLike(a1) || Upright(a1);

  MergeNearlyCollinear();

  double trimWidth = 10;
  if (strokeClass == 3) {
    const int top = ContourAnalyzer(outline).FindTopmostRecord();
    if ((*outline)[top].ChordAngle() < 20) trimWidth = 20;
  }

  if (!isHead && (strokeClass == 3 || strokeClass == 6)) {
    TrimCorner(30);
    TrimCorner(20);
    if (strokeClass == 3) {
      FitByLeftAnchor(s);
    } else {
      FitByTopAnchor(s);
    }
    return 1;
  }

  // Trimming comes before DirectionFlags, which reads record 1 as the trims leave it.
  TrimCorner(30);
  TrimCorner(trimWidth);

  if (isHead) {
    int rises = 0, descends = 0;
    DirectionFlags(&rises, &descends);
    if (rises) {
      FitByTopAnchor(s);
      return 1;
    }
    if (descends) {
      FitByLeftAnchor(s);
      return 1;
    }
  }

  if (!isHead && strokeClass == 1) {
    const int k = ContourAnalyzer(outline).FindMaxDiffRecord();
    if ((*outline)[k].ChordAngle() > 1.5) {
      FitByMaxSumAnchor(s);
      return 1;
    }
  }

  int forward = isHead;
  const CurveRecord& current = (*templateRecords)[1];
  // Example: an upright record 1 that ended at y 40, while the trimmed one now starts at y 60,
  // sets forward. The next line is the horizontal counterpart and clears it; no angle satisfies
  // both tests.
  if (Upright(a1) && r1.EndPoint().Y() < current.P(0).Y()) forward = 1;
  if (AxisLike(a1) && r1.EndPoint().X() > current.P(0).X() && forward) forward = 0;

  if (!FitByThreePoints(forward, keyPoint)) return 0;
  // A slanted first flank gets a second pass from the state the first one left. A failure in
  // either pass returns before the splice.
  if (!axisParallel && !FitByThreePoints(forward, keyPoint)) return 0;

  Attach();
  SpliceEnd();
  ContourAnalyzer(outline).MergeCollinear();
  return 1;
}
