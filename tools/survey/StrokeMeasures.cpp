/*
 * Turns the outcome of library operations on a stroke into plain flags and figures. JudgeParts
 * checks the closure and code order of dismantled parts, while ChangeWeight and ReformOwnEnd first
 * run an operation and then measure the outline it leaves. Distances and areas come from points
 * sampled along the records; boxes come from the stored points, control points included. No state
 * is kept between calls.
 */
#include "tools/survey/StrokeMeasures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "kernel/CurveTool.h"
#include "reform/BoldThinCircle.h"
#include "reform/StrokeEndFitter.h"

namespace measures {
namespace {

bool Same(const Point2d& a, const Point2d& b) { return a.x == b.x && a.y == b.y; }

// Points along every record, each record's end shared with the next.
std::vector<Point2d> SampledPoints(const RecordContour& contour, double step) {
  std::vector<Point2d> pts;
  for (const CurveRecord& r : contour) {
    std::vector<Point2d> s;
    r.Sample(s, step);
    // The next record's samples begin with this point. On a closed contour nothing is lost, but an
    // open chain loses its final end point.
    if (!s.empty()) s.pop_back();
    pts.insert(pts.end(), s.begin(), s.end());
  }
  return pts;
}

}  // namespace

bool IsClosed(const TS_Contour& contour) {
  const auto& curves = *contour.Curves();
  if (curves.empty()) return false;
  Point2d last[4];
  curves.back()->GetPoints(last, false);
  // Starting from the last curve's end makes the first pass of the loop test the wrap from last to
  // first.
  Point2d previousEnd = last[3];
  for (const auto& curve : curves) {
    Point2d p[4];
    curve->GetPoints(p, false);
    if (!Same(p[0], previousEnd)) return false;
    previousEnd = p[3];
  }
  return true;
}

bool IsClosed(const RecordContour& contour) {
  // A lone record is compared with itself, so it is closed only if it ends where it starts.
  for (size_t i = 0; i < contour.size(); ++i)
    if (contour[i].EndPoint() != contour[(i + 1) % contour.size()].P(0)) return false;
  return !contour.empty();
}

int LargestJoinGap(const RecordContour& contour) {
  int worst = 0;
  for (size_t i = 0; i < contour.size(); ++i) {
    const Point16 a = contour[i].EndPoint(), b = contour[(i + 1) % contour.size()].P(0);
    // The larger of the two axis differences counts, not the straight distance: a gap of 30 by 40
    // gives 40, not 50.
    worst = std::max(worst, std::max(std::abs(a.X() - b.X()), std::abs(a.Y() - b.Y())));
  }
  return worst;
}

bool CodesInOrder(const std::vector<int>& codes, PartCounts& counts) {
  counts = PartCounts();
  // Each turn piece comes with two copies: a third of the codes from 3 up.
  const long turnCodes = std::count_if(codes.begin(), codes.end(), [](int c) { return c >= 3; });
  if (turnCodes % 3 != 0) return false;
  // With m = 2, the codes 0, 1, 3, 4, 2, 2, 6, 8, 10, 12 pass: the highest piece code is 4 and the
  // four copies follow in steps of 2. An empty list passes too, with all counts zero.
  const int m = static_cast<int>(turnCodes / 3);
  size_t i = 0;
  if (i < codes.size() && codes[i] == 0) ++counts.heads, ++i;
  if (i < codes.size() && codes[i] == 1) ++counts.tails, ++i;
  for (; counts.turns < m; ++counts.turns, ++i)
    if (i >= codes.size() || codes[i] != 3 + counts.turns) return false;
  while (i < codes.size() && codes[i] == 2 && counts.hooks < 2) ++counts.hooks, ++i;
  int highest = 0;
  for (size_t j = 0; j < i; ++j) highest = std::max(highest, codes[j]);
  for (int c = 1; c <= 2 * m; ++c, ++i)
    if (i >= codes.size() || codes[i] != highest + c * m) return false;
  // Codes left over fail the test. After a failure the counts hold only what was matched up to
  // that point.
  return i == codes.size();
}

PartCounts TemplateCounts(const StrokeKeyPointMap& map, int strokeClass) {
  PartCounts out;
  const auto entry = map.find(strokeClass);
  if (entry == map.end()) return out;
  std::map<int, int> expected;
  // The callee takes a pointer to the keys, so it gets a copy and the map's entry stays as it is.
  std::vector<Point16> keys = entry->second;
  CurveTool::PartCountsFromKeyPoints(&keys, &expected);
  out.heads = expected[0];
  out.tails = expected[1];
  out.hooks = expected[2];
  out.turns = expected[3];
  return out;
}

DismantleVerdict JudgeParts(const PartList& parts, const PartCounts& expected) {
  DismantleVerdict v;
  for (const auto& part : parts) {
    // A null part is recorded as -1, which fits no place in the order, so inOrder becomes false as
    // well as closed.
    v.codes.push_back(part ? part->Code() : -1);
    if (!part || !IsClosed(*part)) v.closed = false;
  }
  v.inOrder = CodesInOrder(v.codes, v.counts);
  v.placed = !v.codes.empty();
  // An empty part list counts as closed and in order, so placed is needed here to keep it from
  // being complete when nothing is expected.
  v.complete = v.placed && v.inOrder && v.counts == expected;
  return v;
}

double FarthestFrom(const RecordContour& result, const RecordContour& reference, double enough) {
  const std::vector<Point2d> ref = SampledPoints(reference, 0.05);
  if (ref.empty()) return 0;
  double farthest = 0;
  for (const Point2d& p : SampledPoints(result, 0.05)) {
    double nearest = 1e300;
    // The search for this point ends once some segment is as near as the maximum so far.
    for (size_t i = 0; i < ref.size() && nearest > farthest; ++i) {
      const Point2d& a = ref[i];
      const Point2d& b = ref[(i + 1) % ref.size()];
      nearest = std::min(nearest, CurveTool::SegmentDistance(p.x, p.y, a.x, a.y, b.x, b.y));
    }
    // A point no farther than one already found cannot raise the maximum.
    if (nearest > farthest && nearest < 1e300) farthest = nearest;
    if (enough > 0 && farthest > enough) break;
  }
  return farthest;
}

namespace {

// The points a record's kind uses: a line's two unused points hold
// whatever the maps applied to all four points left there, and belong to
// no outline.
int UsedPoints(const CurveRecord& r) {
  if (r.Kind() == kKindCubic) return 4;
  if (r.Kind() == kKindQuadratic) return 3;
  return 2;
}

}  // namespace

Box16 BoxOf(const RecordContour& records) {
  Box16 box;
  for (const CurveRecord& r : records)
    for (int i = 0; i < UsedPoints(r); ++i) box.Add(r.P(i));
  return box;
}

Box16 UnionOf(const Box16& a, const Box16& b) {
  Box16 u = a;
  u.minX = std::min(a.minX, b.minX);
  u.minY = std::min(a.minY, b.minY);
  u.maxX = std::max(a.maxX, b.maxX);
  u.maxY = std::max(a.maxY, b.maxY);
  return u;
}

double ReachBeyond(const RecordContour& records, const Box16& box) {
  double reach = 0;
  for (const CurveRecord& r : records) {
    for (int i = 0; i < UsedPoints(r); ++i) {
      const Point16 p = r.P(i);
      // The closing 0 stands for a point inside the box; with maxX 100, a point at x 130 reaches
      // 30 beyond.
      reach = std::max<double>(reach, std::max({box.minX - p.X(), p.X() - box.maxX, box.minY - p.Y(),
                                                p.Y() - box.maxY, 0}));
    }
  }
  return reach;
}

double Area(const RecordContour& contour) {
  std::vector<Point2d> pts = SampledPoints(contour, 0.05);
  return std::fabs(CurveTool::PolygonArea2(&pts)) / 2;
}

WeightChange ChangeWeight(const RecordContour& outline, double distance, int bold) {
  WeightChange w;
  RecordContour out;
  BoldThinCircle(outline, distance, bold).OffsetContour(out);
  w.closed = IsClosed(out);
  for (const CurveRecord& r : out) w.linesAndCubics &= r.Kind() == kKindLine || r.Kind() == kKindCubic;
  // The limit makes this the first distance found past it, not always the largest: for a distance
  // of 2 the search stops at the first point over 6.
  w.farthest = FarthestFrom(out, outline, kFarOffsetFactor * distance);
  w.area = Area(out);
  return w;
}

EndReform ReformOwnEnd(const RecordContour& outline, int strokeClass, const RecordContour& piece, int isHead,
                       Point16 keyPoint) {
  EndReform e;
  // The fitter works on copies, so the caller's outline and piece stay unchanged for the boxes
  // compared below.
  RecordContour tpl = piece, result = outline;
  StrokeEndFitter fitter;
  fitter.SetRecords(&tpl);
  fitter.SetGlyphAndClass(&result, strokeClass);
  e.reformed = fitter.ReformBarEnd(isHead, keyPoint) != 0;
  e.records = result.size();
  // A refused end reports only its record count; beyond and largestGap stay 0.
  if (!e.reformed) return e;
  e.beyond = ReachBeyond(result, UnionOf(BoxOf(outline), BoxOf(piece)));
  e.largestGap = LargestJoinGap(result);
  return e;
}

}  // namespace measures
