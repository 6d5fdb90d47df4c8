#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/CurveTool.h"
#include "reform/BoldThinCircle.h"

namespace {

// A closed contour of lines through the points, the last back to the first.
RecordContour Lines(std::initializer_list<std::pair<int, int>> pts) {
  std::vector<std::pair<int, int>> v(pts);
  RecordContour c;
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& a = v[i];
    const auto& b = v[(i + 1) % v.size()];
    c.push_back(CurveRecord(kKindLine, Point16(a.first, a.second), Point16(b.first, b.second)));
  }
  return c;
}

CurveRecord Cubic(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  return CurveRecord(kKindCubic, Point16(x0, y0), Point16(x1, y1), Point16(x2, y2), Point16(x3, y3));
}

CurveRecordD LineD(double x0, double y0, double x1, double y1) {
  CurveRecordD r;
  r.kind = kKindLine;
  r.p[0] = Point2d(x0, y0);
  r.p[1] = Point2d(x1, y1);
  return r;
}

CurveRecordD CubicD(double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
  CurveRecordD r;
  r.kind = kKindCubic;
  r.p[0] = Point2d(x0, y0);
  r.p[1] = Point2d(x1, y1);
  r.p[2] = Point2d(x2, y2);
  r.p[3] = Point2d(x3, y3);
  return r;
}

std::string Describe(const RecordContour& c) {
  std::string s;
  for (const CurveRecord& r : c) {
    s += std::to_string(r.Kind()) + ":(" + std::to_string(r.P(0).X()) + "," + std::to_string(r.P(0).Y()) + ")->(" +
         std::to_string(r.EndPoint().X()) + "," + std::to_string(r.EndPoint().Y()) + ") ";
  }
  return s;
}

// The start and end corners of each record, in order.
std::vector<std::pair<int, int>> Corners(const RecordContour& c) {
  std::vector<std::pair<int, int>> v;
  for (const CurveRecord& r : c) v.push_back({r.P(0).X(), r.P(0).Y()});
  return v;
}

bool IsClosed(const RecordContour& c) {
  for (size_t i = 0; i < c.size(); ++i) {
    if (c[i].EndPoint() != c[(i + 1) % c.size()].P(0)) return false;
  }
  return !c.empty();
}

void ExpectNear(Point2d p, double x, double y, const std::string& what) {
  EXPECT_NEAR(p.x, x, 1e-5) << what;
  EXPECT_NEAR(p.y, y, 1e-5) << what;
}

// The distance from p to the record, over a fine sampling of it.
double DistanceToRecord(Point2d p, const CurveRecord& r) {
  std::vector<Point2d> pts;
  r.Sample(pts, 0.001);
  double best = 1e9;
  for (const Point2d& q : pts) best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
  return best;
}

// Every point of the inner 60% of offset lies about distance off source
// (near the ends a mitre absorbed into the curve bends it).
void ExpectOffsetBy(const CurveRecord& offset, const CurveRecord& source, double distance, double tolerance,
                    const std::string& what) {
  for (double t = 0.2; t < 0.81; t += 0.1) {
    EXPECT_NEAR(DistanceToRecord(offset.PointAt(t), source), distance, tolerance) << what << " t " << t;
  }
}

// A bar running as stroke outlines run: the clockwise normal points inside.
RecordContour Bar() { return Lines({{100, 450}, {100, 550}, {900, 550}, {900, 450}}); }

}  // namespace

// The bar's flanks move out by the distance and meet at mitres when bolder;
// move in and are cut where they cross when thinner. Line offsets round by
// adding one half, so an odd distance still lands on whole units.
TEST(BoldThinCircle, BarMadeBolderAndThinnerByTheDistance) {
  struct Case {
    const char* name;
    double distance;
    int bold;
    std::vector<std::pair<int, int>> corners;
  } cases[] = {
      {"bolder by 10", 10, 1, {{90, 440}, {90, 560}, {910, 560}, {910, 440}}},
      {"thinner by 10", 10, 0, {{110, 460}, {110, 540}, {890, 540}, {890, 460}}},
      {"bolder by 7", 7, 1, {{93, 443}, {93, 557}, {907, 557}, {907, 443}}},
      {"thinner by 7", 7, 0, {{107, 457}, {107, 543}, {893, 543}, {893, 457}}},
  };
  for (const Case& c : cases) {
    RecordContour out;
    BoldThinCircle(Bar(), c.distance, c.bold).OffsetContour(out);
    ASSERT_EQ(out.size(), 4u) << c.name << ": " << Describe(out);
    EXPECT_EQ(Corners(out), c.corners) << c.name << ": " << Describe(out);
    EXPECT_TRUE(IsClosed(out)) << c.name << ": " << Describe(out);
    for (const CurveRecord& r : out) EXPECT_EQ(r.Kind(), kKindLine) << c.name;
  }
}

// Where a record runs back along its flank the two offsets meet almost
// head on, and their mitre would run out thousands of units (to x = 1900 at
// a distance of 2, 6700 at 10). Past the mitre limit the corner is bevelled:
// a straight join across from one offset end to the other, both corners of
// the reversal staying within the distance of the outline.
TEST(BoldThinCircle, MitreAtANearReversalIsBevelled) {
  const RecordContour spur = Lines({{100, 450}, {100, 550}, {900, 550}, {900, 450}, {500, 450}, {700, 449}});
  struct Case {
    double distance;
    std::vector<std::pair<int, int>> corners;
  } cases[] = {
      {2, {{98, 448}, {98, 552}, {902, 552}, {902, 448}, {500, 448}, {500, 452}, {700, 451}, {700, 447}}},
      {10, {{90, 440}, {90, 560}, {910, 560}, {910, 440}, {500, 440}, {500, 460}, {700, 459}, {700, 439}}},
  };
  for (const Case& c : cases) {
    RecordContour out;
    BoldThinCircle(spur, c.distance, 1).OffsetContour(out);
    EXPECT_EQ(Corners(out), c.corners) << c.distance << ": " << Describe(out);
    EXPECT_TRUE(IsClosed(out)) << c.distance << ": " << Describe(out);
  }
}

TEST(BoldThinCircle, OffsetsAppendAndNeedTwoRecords) {
  const RecordContour single = {CurveRecord(kKindLine, Point16(0, 0), Point16(100, 0))};
  RecordContour out = {CurveRecord(kKindLine, Point16(1, 2), Point16(3, 4))};
  BoldThinCircle(single, 5, 1).OffsetContour(out);
  BoldThinCircle(single, 5, 1).OffsetSegmentRange(0, 1, out);
  ASSERT_EQ(out.size(), 1u);

  // The caller's records stay in front; the offset follows them.
  BoldThinCircle(Bar(), 10, 1).OffsetContour(out);
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].P(0), Point16(1, 2));
  EXPECT_EQ(out[1].P(0), Point16(90, 440));

  // Ranges outside the contour, or empty, give nothing.
  for (auto range : {std::make_pair(-1, 2), std::make_pair(2, 5), std::make_pair(2, 2), std::make_pair(3, 1)}) {
    RecordContour none;
    BoldThinCircle(Bar(), 10, 1).OffsetSegmentRange(range.first, range.second, none);
    EXPECT_TRUE(none.empty()) << range.first << ".." << range.second;
  }
}

// A quadratic is offset as the curve it is, not as the line to its control.
TEST(BoldThinCircle, QuadraticIsOffsetAsItsCurve) {
  RecordContour c = {CurveRecord(kKindLine, Point16(0, 0), Point16(0, 100)),
                     CurveRecord(kKindQuadratic, Point16(0, 100), Point16(200, 200), Point16(400, 100)),
                     CurveRecord(kKindLine, Point16(400, 100), Point16(0, 0))};
  RecordContour out;
  BoldThinCircle(c, 5, 1).OffsetContour(out);
  ASSERT_TRUE(IsClosed(out)) << Describe(out);
  bool curve = false;
  for (const CurveRecord& r : out) {
    if (r.Kind() != kKindCubic) continue;
    curve = true;
    // The refit through offset points, and the refit that absorbs a mitre's
    // join line, follow the curve within a few units.
    ExpectOffsetBy(r, c[1], 5, 3.0, Describe(out));
    EXPECT_GT(r.PointAt(0.5).y, 150) << Describe(out);
  }
  EXPECT_TRUE(curve) << Describe(out);
}

// Offset steps of a cubic are kept only where step length times distance
// reaches 1: a straight cubic of 100 units moves 1 unit per 0.01 step.
TEST(BoldThinCircle, CubicOffsetStepsShorterThanTheDistanceAllowsAreMerged) {
  const CurveRecordD straight = CubicD(0, 0, 100.0 / 3, 0, 200.0 / 3, 0, 100, 0);
  struct Case {
    double distance;
    size_t points;
  } cases[] = {
      // Every step kept: t = 0.01 ... 1.01 gives 101, then the end.
      {2.0, 102},
      // Steps of 3 units reach 1.2: every third step, t = 0.03 ... 0.99.
      {0.4, 34},
  };
  for (const Case& c : cases) {
    BoldThinCircle b(RecordContour(), c.distance, 1);
    std::vector<Point2d> pts;
    b.OffsetCurvePoints(straight, pts);
    ASSERT_EQ(pts.size(), c.points) << c.distance;
    ExpectNear(pts.front(), 0, c.distance, "first offset point on the start");
    ExpectNear(pts.back(), 100, c.distance, "last offset point on the end");
    if (c.distance == 0.4) ExpectNear(pts[1], 3, 0.4, "the second base three units on");
  }
  // Side 0 moves to the other side.
  BoldThinCircle thin(RecordContour(), 2.0, 0);
  std::vector<Point2d> pts;
  thin.OffsetCurvePoints(straight, pts);
  ExpectNear(pts.front(), 0, -2, "thinning side");
}

TEST(BoldThinCircle, HelpersOfTheOffset) {
  EXPECT_DOUBLE_EQ(BoldThinCircle::DoubledTriangleArea(0, 0, 10, 0, 0, 5), 50);
  EXPECT_DOUBLE_EQ(BoldThinCircle::DoubledTriangleArea(0, 0, 0, 5, 10, 0), -50);
  ExpectNear(BoldThinCircle::SegmentEndPoint(CubicD(0, 0, 1, 1, 2, 2, 3, 4)), 3, 4, "cubic end");
  CurveRecordD line = LineD(0, 0, 7, 8);
  line.kind = 6;
  line.p[3] = Point2d(99, 99);
  ExpectNear(BoldThinCircle::SegmentEndPoint(line), 7, 8, "line end");
}

// Halving: the first half fitted through samples at t = 0 ... 0.495, the
// second through t = 0.5 ... 1; a merge of the halves gives the cubic back.
TEST(BoldThinCircle, SplitInHalfAndMergeBack) {
  const CurveRecordD arch = CubicD(0, 0, 100, -160, 500, -160, 600, 0);
  BoldThinCircle b(RecordContour(), 1, 1);
  CurveRecordD first = arch, second;
  b.SplitCurveInHalf(first, second);
  ASSERT_EQ(first.kind, kKindCubic);
  ASSERT_EQ(second.kind, kKindCubic);
  ExpectNear(first.p[0], 0, 0, "first half start");
  ExpectNear(second.p[3], 600, 0, "second half end");
  // The first half ends on the sample at 0.495, the second starts at 0.5.
  const Point2d at495 = PublicFunction::PointOnCubicRecordD(arch.p[0], arch.p[1], arch.p[2], arch.p[3], 0.495);
  EXPECT_NEAR(first.p[3].x, at495.x, 1e-6);
  ExpectNear(second.p[0], 300, -120, "second half start");

  b.MergeSegmentPair(first, second);
  ASSERT_EQ(first.kind, kKindCubic);
  for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
    const Point2d a = PublicFunction::PointOnCubicRecordD(arch.p[0], arch.p[1], arch.p[2], arch.p[3], t);
    const Point2d m = PublicFunction::PointOnCubicRecordD(first.p[0], first.p[1], first.p[2], first.p[3], t);
    EXPECT_NEAR(a.x, m.x, 2.0) << t;
    EXPECT_NEAR(a.y, m.y, 2.0) << t;
  }
}

// A long bulgy arch (chord 600, bulge ratio 0.2) is halved before offsetting
// and comes back as one cubic, running the distance off the arch. A chord
// of 500 is not above the bound and is offset whole: same record count.
TEST(BoldThinCircle, LongBulgyCurveIsOffsetInHalvesAndMergedBack) {
  for (int chord : {600, 500}) {
    const int h = chord * 4 / 15;  // controls 4/3 of a bulge of 0.2 x chord
    RecordContour arch = {CurveRecord(kKindLine, Point16(0, 0), Point16(chord, 0)),
                          Cubic(chord, 0, chord - chord / 6, -h, chord / 6, -h, 0, 0)};
    RecordContour out;
    BoldThinCircle(arch, 8, 1).OffsetContour(out);
    ASSERT_EQ(out.size(), 2u) << chord << ": " << Describe(out);
    EXPECT_TRUE(IsClosed(out)) << Describe(out);
    ASSERT_EQ(out[1].Kind(), kKindCubic) << Describe(out);
    ExpectOffsetBy(out[1], arch[1], 8, 3.0, Describe(out));
    // Outward: the top of the arch rises.
    EXPECT_LT(out[1].PointAt(0.5).y, arch[1].PointAt(0.5).y) << chord;
  }
}

TEST(BoldThinCircleJoin, CornerCases) {
  BoldThinCircle b(RecordContour(), 10, 1);
  {
    // A gap below 1: the second record's start moves onto the first's end.
    std::vector<CurveRecordD> r = {LineD(0, 0, 100, 0), LineD(100.5, 0.5, 100.5, 100)};
    ASSERT_EQ(b.JoinCorners(r, {Point2d(0, 0), Point2d(100, 0)}, 0), 1);
    ASSERT_EQ(r.size(), 2u);
    ExpectNear(r[1].p[0], 100, 0, "snapped start");
  }
  {
    // Crossing once (a concave corner): both cut at the crossing.
    std::vector<CurveRecordD> r = {LineD(0, 10, 110, 10), LineD(100, 0, 100, 100)};
    ASSERT_EQ(b.JoinCorners(r, {Point2d(0, 0), Point2d(100, 0)}, 0), 1);
    ASSERT_EQ(r.size(), 2u);
    ExpectNear(r[0].p[1], 100, 10, "first cut");
    ExpectNear(r[1].p[0], 100, 10, "second cut");
    ExpectNear(r[1].p[1], 100, 100, "second end kept");
  }
  {
    // A convex corner of two lines: a mitre whose join lines are absorbed.
    std::vector<CurveRecordD> r = {LineD(0, -10, 100, -10), LineD(110, 0, 110, 100)};
    ASSERT_EQ(b.JoinCorners(r, {Point2d(0, 0), Point2d(100, 0)}, 0), 1);
    ASSERT_EQ(r.size(), 2u);
    ExpectNear(r[0].p[1], 110, -10, "first extended to the mitre");
    ExpectNear(r[1].p[0], 110, -10, "second starts at the mitre");
  }
  {
    // Lists of different lengths: refused, nothing changed.
    std::vector<CurveRecordD> r = {LineD(0, -10, 100, -10), LineD(110, 0, 110, 100)};
    EXPECT_EQ(b.JoinCorners(r, {Point2d(0, 0)}, 0), 0);
    ExpectNear(r[0].p[1], 100, -10, "unchanged");
  }
}

// Next to a curve, a join line is absorbed only when the refit stays within
// a warping distance of 1.5; a kept one stands right after the record whose
// end it starts from.
TEST(BoldThinCircleJoin, JoinLineBesideACurveIsAbsorbedOrKept) {
  BoldThinCircle b(RecordContour(), 10, 1);
  {
    // The curve leaves along the join line's direction: absorbed.
    std::vector<CurveRecordD> r = {CubicD(0, -10, 33, -10, 66, -10, 100, -10), LineD(110, 0, 110, 100)};
    ASSERT_EQ(b.JoinCorners(r, {Point2d(0, 0), Point2d(100, 0)}, 0), 1);
    ASSERT_EQ(r.size(), 2u);
    ExpectNear(BoldThinCircle::SegmentEndPoint(r[0]), 110, -10, "curve runs on to the mitre");
    ExpectNear(r[1].p[0], 110, -10, "line starts at the mitre");
  }
  {
    // The curve arrives heading down and the join line leaves to the right:
    // no cubic follows that bend, so the join line stays, re-chained right
    // after the curve; the other one is absorbed into the line.
    std::vector<CurveRecordD> r = {CubicD(0, -60, 60, -60, 100, -50, 100, -10), LineD(140, 0, 140, 100)};
    ASSERT_EQ(b.JoinCorners(r, {Point2d(0, 0), Point2d(100, 0)}, 0), 1);
    ASSERT_EQ(r.size(), 3u);
    EXPECT_EQ(r[0].kind, kKindCubic);
    ExpectNear(r[0].p[3], 100, -10, "curve unchanged");
    EXPECT_EQ(r[1].kind, kKindLine);
    ExpectNear(r[1].p[0], 100, -10, "join line from the curve's end");
    ExpectNear(r[1].p[1], 140, -10, "to the mitre");
    ExpectNear(r[2].p[0], 140, -10, "line starts at the mitre");
  }
}

TEST(BoldThinCircleJoin, NearestStartTakesTheFirstOfEqualOnes) {
  BoldThinCircle b(RecordContour(), 10, 1);
  const std::vector<CurveRecordD> r = {LineD(5, 0, 0, 0), LineD(0, 5, 0, 0), LineD(3, 4, 0, 0), LineD(1, 1, 0, 0)};
  EXPECT_EQ(b.NearestSegmentByStart(0, 0, r), 3);
  EXPECT_EQ(b.NearestSegmentByStart(0, 0, {r[0], r[1], r[2]}), 0);
  EXPECT_EQ(b.NearestSegmentByStart(0, 0, {}), 0);
}

// The joining by extended samples.
TEST(BoldThinCircleJoin, OpenRunAndClosingCornerBySamples) {
  BoldThinCircle b(RecordContour(), 10, 1);
  {
    // Two lines: their implicit lines' crossing.
    std::vector<CurveRecordD> r = {LineD(0, 0, 90, 0), LineD(100, 10, 100, 100)};
    b.JoinOpenRun(r);
    ExpectNear(r[0].p[1], 100, 0, "first to the crossing");
    ExpectNear(r[1].p[0], 100, 0, "second from the crossing");
  }
  {
    // Nearly parallel lines at the closing corner (|a1 b2 - a2 b1| <= 0.01):
    // the last line's end moves onto the first line's start.
    std::vector<CurveRecordD> r = {LineD(0, 0, 1000, 5), LineD(1000, 5, 2000, 10), LineD(2000, 10, -10, 1)};
    b.JoinClosedContour(r);
    ExpectNear(r[2].p[1], r[0].p[0].x, r[0].p[0].y, "last ends on first's start");
  }
  {
    // A line and a cubic: both meet at the line's nearest sample.
    std::vector<CurveRecordD> r = {LineD(0, 0, 95, 0), CubicD(100, 5, 100, 40, 100, 70, 100, 100)};
    b.JoinOpenRun(r);
    ExpectNear(r[0].p[1], r[1].p[0].x, r[1].p[0].y, "line meets the curve");
    EXPECT_NEAR(r[0].p[1].x, 100, 1.0);
    EXPECT_NEAR(r[0].p[1].y, 0, 1e-9);
    ExpectNear(r[1].p[3], 100, 100, "curve keeps its end");
  }
}

// With no distance nothing is extended: the sample lists hold 101 points,
// shorter than the scan's index ranges, which are read only inside the
// lists.
TEST(BoldThinCircleJoin, ShortSampleListsAreScannedWithinTheirBounds) {
  BoldThinCircle b(RecordContour(), 0, 1);
  std::vector<CurveRecordD> r = {CubicD(0, 0, 30, 0, 60, 0, 90, 0), CubicD(100, 10, 100, 40, 100, 70, 100, 100),
                                 LineD(100, 100, 0, 0)};
  b.JoinClosedContour(r);
  ASSERT_EQ(r.size(), 3u);
  std::vector<Point2d> a(101), c(101);
  int i = -1, j = -1;
  b.FindClosestSamples(a, c, i, j);
  EXPECT_TRUE(i >= 0 && i < 101 && j >= 0 && j < 101);
  // The closing scan starts past the end of so short a list: nothing.
  i = j = -1;
  EXPECT_EQ(b.FindClosestSamplesClosing(a, c, i, j), 1000000);
  EXPECT_EQ(i, -1);
  EXPECT_EQ(j, -1);
}

// The scan over the end region of a and the start region of b: the
// smallest distance, the last scanned of equal ones not replacing it.
TEST(BoldThinCircleJoin, ClosestSamplesOverTheirIndexRanges) {
  BoldThinCircle b(RecordContour(), 10, 1);
  std::vector<Point2d> a(200, Point2d(1000, 1000)), c(200, Point2d(-1000, -1000));
  a[120] = Point2d(0, 0);
  c[40] = Point2d(3, 4);
  c[41] = Point2d(3, 4);
  a[20] = Point2d(0, 0);  // outside a's end region
  c[10] = Point2d(0, 0);  // outside b's start region
  int i = -1, j = -1;
  EXPECT_DOUBLE_EQ(b.FindClosestSamples(a, c, i, j), 5);
  EXPECT_EQ(i, 120);
  EXPECT_EQ(j, 40);
  // The closing scan: a's start region (0 ... 89), b's end (120 ...).
  c[150] = Point2d(0, 0.5);
  i = j = -1;
  EXPECT_DOUBLE_EQ(b.FindClosestSamplesClosing(a, c, i, j), 0.5);
  EXPECT_EQ(i, 20);
  EXPECT_EQ(j, 150);
}

// The end snap of an open run onto the record after it.
TEST(BoldThinCircle, OffsetRunSnapsItsEndOntoAnAxisParallelNeighbour) {
  struct Case {
    const char* name;
    CurveRecord next;
    int x, y;
  } cases[] = {
      {"vertical", CurveRecord(kKindLine, Point16(203, 107), Point16(203, 300)), 203, 110},
      {"horizontal", CurveRecord(kKindLine, Point16(200, 104), Point16(400, 104)), 200, 104},
      {"curve", Cubic(200, 100, 250, 150, 300, 150, 350, 100), 200, 110},
  };
  for (const Case& c : cases) {
    // A run of two lines moved down by 10; it would end at (200, 110).
    RecordContour contour = {CurveRecord(kKindLine, Point16(0, 0), Point16(0, 100)),
                             CurveRecord(kKindLine, Point16(0, 100), Point16(200, 100)), c.next,
                             CurveRecord(kKindLine, c.next.EndPoint(), Point16(0, 0))};
    RecordContour out;
    BoldThinCircle(contour, 10, 1).OffsetSegmentRange(1, 2, out);
    ASSERT_EQ(out.size(), 1u) << c.name;
    EXPECT_EQ(out[0].P(1), Point16(c.x, c.y)) << c.name << ": " << Describe(out);
  }
}

// A run that reaches the last record snaps onto record 0, the record after
// it on the closed contour, not onto its own last record.
TEST(BoldThinCircle, RunToTheLastRecordSnapsOntoRecordZero) {
  RecordContour out;
  BoldThinCircle(Bar(), 10, 1).OffsetSegmentRange(2, 4, out);
  ASSERT_EQ(out.size(), 2u) << Describe(out);
  // The right flank moved to x = 910 and the top to y = 440; record 0 is the
  // vertical left flank at x = 100.
  EXPECT_EQ(out[0].P(0), Point16(910, 550)) << Describe(out);
  EXPECT_EQ(out[0].P(1), Point16(910, 440)) << Describe(out);
  EXPECT_EQ(out[1].P(1), Point16(100, 440)) << Describe(out);
}

// After the run comes back to record 0's start, the next record starts there
// too: the re-chain takes each record once, so record 0 is not taken twice
// and the last record is not lost.
TEST(BoldThinCircleJoin, RechainTakesEachRecordOnceWhereStartsCoincide) {
  BoldThinCircle b(RecordContour(), 10, 1);
  std::vector<CurveRecordD> r = {CubicD(100, -100, 100, -70, 100, -50, 100, -10), LineD(140, 0, 100, -100),
                                 LineD(100, -100, 0, -100)};
  ASSERT_EQ(b.JoinCorners(r, {Point2d(90, -100), Point2d(100, 0), Point2d(100, -100)}, 0), 1);
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].kind, kKindCubic);
  ExpectNear(r[1].p[0], 100, -10, "kept join line after the curve");
  ExpectNear(r[2].p[0], 140, -10, "the line from the mitre");
  ExpectNear(r[3].p[0], 100, -100, "the last record kept");
  ExpectNear(r[3].p[1], 0, -100, "the last record kept");
}

// The two parameters of one crossing round to points a unit apart: the cut
// records still meet, the second starting where the first now ends.
TEST(BoldThinCircleJoin, CutAtACrossingLeavesNoGap) {
  BoldThinCircle b(RecordContour(), 10, 1);
  CurveRecordD a = LineD(0, 0, 100, 0), c = LineD(50, -50, 50, 50);
  b.TrimSegmentsAt(a, c, 0.506, 0.5);
  ExpectNear(a.p[0], 0, 0, "first keeps its start");
  ExpectNear(a.p[1], 51, 0, "first ends at its own rounded crossing");
  ExpectNear(c.p[0], 51, 0, "second starts there too");
  ExpectNear(c.p[1], 50, 50, "second keeps its end");
}

// Joining a run of curves by extended samples: each refit moves only the
// end it joins, so a corner joined before stays joined.
TEST(BoldThinCircleJoin, OpenRunOfCurvesStaysJoinedAtEveryCorner) {
  BoldThinCircle b(RecordContour(), 10, 1);
  std::vector<CurveRecordD> r = {CubicD(0, 0, 30, -10, 60, -10, 90, 0), CubicD(100, 5, 130, 20, 160, 20, 190, 5),
                                 CubicD(200, 0, 230, -10, 260, -10, 290, 0)};
  b.JoinOpenRun(r);
  ASSERT_EQ(r.size(), 3u);
  ExpectNear(r[0].p[0], 0, 0, "run keeps its start");
  ExpectNear(r[2].p[3], 290, 0, "run keeps its end");
  for (size_t q = 1; q < r.size(); ++q) {
    const Point2d e = BoldThinCircle::SegmentEndPoint(r[q - 1]);
    ExpectNear(r[q].p[0], e.x, e.y, "corner " + std::to_string(q));
  }
}

// A cubic with fewer offset points than the fitter needs keeps its shape,
// carried onto the first and last offset points; a line runs from its
// list's first point to its last.
TEST(BoldThinCircle, RebuildWithTooFewPointsForAFitCarriesTheCubic) {
  BoldThinCircle b(RecordContour(), 1, 1);
  const std::vector<CurveRecordD> preSplit = {CubicD(0, 0, 1, -1, 2, -1, 3, 0), LineD(3, 0, 0, 0)};
  BoldThinCircle::PointListArray lists;
  lists.emplace_back(new std::vector<Point2d>{Point2d(0, 1), Point2d(3, 2)});
  lists.emplace_back(new std::vector<Point2d>{Point2d(3, -1), Point2d(1, -1), Point2d(0, -1)});
  std::vector<CurveRecordD> rebuilt;
  b.RebuildSegments(lists, rebuilt, preSplit);
  ASSERT_EQ(rebuilt.size(), 2u);
  EXPECT_EQ(rebuilt[0].kind, kKindCubic);
  ExpectNear(rebuilt[0].p[0], 0, 1, "start on the first point");
  ExpectNear(rebuilt[0].p[1], 1, 0, "first control moved with the start");
  ExpectNear(rebuilt[0].p[2], 2, 1, "second control moved with the end");
  ExpectNear(rebuilt[0].p[3], 3, 2, "end on the last point");
  EXPECT_EQ(rebuilt[1].kind, kKindLine);
  ExpectNear(rebuilt[1].p[0], 3, -1, "line from the first point");
  ExpectNear(rebuilt[1].p[1], 0, -1, "to the last");
  b.FreePointLists(lists);
  EXPECT_TRUE(lists.empty());
}

namespace {

// The farthest of points from the records, each taken as the chain of its
// samples.
double FarthestPointFrom(const std::vector<Point2d>& points, const std::vector<CurveRecordD>& records) {
  std::vector<std::vector<Point2d>> chains;
  for (const CurveRecordD& r : records) {
    chains.emplace_back();
    PublicFunction::SampleRecord(chains.back(), &r, 0.001);
  }
  double worst = 0;
  for (const Point2d& p : points) {
    double best = 1e300;
    for (const std::vector<Point2d>& c : chains)
      for (size_t k = 1; k < c.size(); ++k)
        best = std::min(best, CurveTool::SegmentDistance(p.x, p.y, c[k - 1].x, c[k - 1].y, c[k].x, c[k].y));
    worst = std::max(worst, best);
  }
  return worst;
}

}  // namespace

// The tip of a real stroke (蘧, stroke 11) thinned by 2: its radius is below
// the distance, so the offset points turn sharper than one cubic follows,
// and the one refit misses them by more than the offset itself. Given the
// source list, the refit is split at its worst point into pieces that meet
// exactly, run from the first to the last offset point and each stay within
// the distance; without it the records stay one per list.
TEST(BoldThinCircle, RefitMissingATightTipIsSplitAtItsWorstPoint) {
  const double d = 2;
  BoldThinCircle b(RecordContour(), d, 0);
  const std::vector<CurveRecordD> preSplit = {CubicD(568, 546, 520, 529, 521, 536, 573, 573)};
  BoldThinCircle::PointListArray lists;
  lists.emplace_back(new std::vector<Point2d>());
  b.OffsetCurvePoints(preSplit[0], *lists[0]);
  const std::vector<Point2d>& pts = *lists[0];

  std::vector<CurveRecordD> whole;
  b.RebuildSegments(lists, whole, preSplit);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_GT(FarthestPointFrom(pts, whole), d) << "the single refit no longer shows the miss";

  std::vector<CurveRecordD> pieces;
  std::vector<size_t> sources;
  b.RebuildSegments(lists, pieces, preSplit, &sources);
  ASSERT_GT(pieces.size(), 1u);
  EXPECT_EQ(sources, std::vector<size_t>(pieces.size(), 0));
  ExpectNear(pieces.front().p[0], pts.front().x, pts.front().y, "first piece starts on the first point");
  ExpectNear(pieces.back().p[3], pts.back().x, pts.back().y, "last piece ends on the last point");
  for (size_t k = 1; k < pieces.size(); ++k) {
    EXPECT_EQ(pieces[k].p[0].x, pieces[k - 1].p[3].x) << k;
    EXPECT_EQ(pieces[k].p[0].y, pieces[k - 1].p[3].y) << k;
  }
  EXPECT_LE(FarthestPointFrom(pts, pieces), d);
}
