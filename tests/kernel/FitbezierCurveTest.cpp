#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/CVar2Dim1Equations.h"
#include "kernel/FitbezierCurve.h"

namespace {

CurveRecord Cubic(Point16 a, Point16 b, Point16 c, Point16 d) { return CurveRecord(kKindCubic, a, b, c, d); }
CurveRecord Line(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }

// n points of a record at t = i / (n - 1).
std::vector<Point2d> PointsOf(const CurveRecord& r, int n) {
  std::vector<Point2d> pts;
  for (int i = 0; i < n; ++i) pts.push_back(r.PointAt(static_cast<double>(i) / (n - 1)));
  return pts;
}

double Dist(Point2d a, Point2d b) { return std::hypot(a.x - b.x, a.y - b.y); }

CurveRecordD Marker() {
  CurveRecordD r;
  r.kind = 77;
  r.p[0] = Point2d(-1, -2);
  return r;
}

void ExpectUntouched(const CurveRecordD& r) {
  EXPECT_EQ(r.kind, 77);
  EXPECT_EQ(r.p[0].x, -1);
  EXPECT_EQ(r.p[0].y, -2);
}

}  // namespace

TEST(CVar2Dim1Equations, SolvesOrLeavesTheUnknowns) {
  double x = 0, y = 0;
  // x + 2y - 5 = 0, 3x - y - 1 = 0.
  ASSERT_TRUE(CVar2Dim1Equations(1, 2, -5, 3, -1, -1).Solve(x, y));
  EXPECT_NEAR(x, 1, 1e-12);
  EXPECT_NEAR(y, 2, 1e-12);
  x = 7;
  y = 8;
  EXPECT_FALSE(CVar2Dim1Equations(1, 2, 3, 2, 4, 5).Solve(x, y));
  EXPECT_EQ(x, 7);
  EXPECT_EQ(y, 8);
}

TEST(FitbezierCurve, FitLineAcceptsPointsOnTheLine) {
  struct Case {
    std::vector<Point2d> pts;
    bool accepted;
  } cases[] = {
      {{{0, 0}, {10, 5}, {20, 10}, {30, 15}}, true},
      // Vertical: measured by the distance from the line, not its slope.
      {{{7, 0}, {7, 10}, {7, 25}, {7, 40}}, true},
      {{{0, 0}, {10, 1}, {20, -1}, {30, 0}}, false},
      // Closed: the line through first and last is degenerate.
      {{{0, 0}, {10, 10}, {0, 0}}, false},
  };
  for (const Case& c : cases) {
    FitbezierCurve fitter(&c.pts);
    CurveRecordD out = Marker();
    EXPECT_EQ(fitter.FitLine(out, 0.1), c.accepted) << c.pts[1].x;
    if (!c.accepted) {
      ExpectUntouched(out);
      continue;
    }
    EXPECT_EQ(out.kind, kKindLine);
    EXPECT_EQ(out.p[0].x, c.pts.front().x);
    EXPECT_EQ(out.p[1].y, c.pts.back().y);
  }
}

TEST(FitbezierCurve, FitRecoversAKnownCubic) {
  const CurveRecord known = Cubic({0, 0}, {30, 90}, {120, 100}, {150, 0});
  const std::vector<Point2d> pts = PointsOf(known, 40);
  FitbezierCurve fitter(&pts);
  CurveRecordD out = Marker();
  fitter.Fit(out, 0.1);
  ASSERT_EQ(out.kind, kKindCubic);
  EXPECT_EQ(out.p[0].x, 0);
  EXPECT_EQ(out.p[0].y, 0);
  EXPECT_EQ(out.p[3].x, pts.back().x);
  EXPECT_EQ(out.p[3].y, pts.back().y);
  // The parameters are refined on a grid of 0.005, so the controls move a
  // few units; the curve itself stays within a unit of every point.
  const Point2d curve[4] = {out.p[0], out.p[1], out.p[2], out.p[3]};
  double worst = 0;
  for (const Point2d& p : pts) {
    double best = 1e9;
    for (int k = 0; k <= 2000; ++k) {
      const double t = k / 2000.0, u = 1 - t;
      const Point2d q(u * u * u * curve[0].x + 3 * t * u * u * curve[1].x + 3 * t * t * u * curve[2].x + t * t * t * curve[3].x,
                      u * u * u * curve[0].y + 3 * t * u * u * curve[1].y + 3 * t * t * u * curve[2].y + t * t * t * curve[3].y);
      best = std::min(best, Dist(p, q));
    }
    worst = std::max(worst, best);
  }
  EXPECT_LT(worst, 0.5);
  for (int i = 1; i < 3; ++i) {
    EXPECT_NEAR(out.p[i].x, known.P(i).X(), 8) << "P" << i;
    EXPECT_NEAR(out.p[i].y, known.P(i).Y(), 8) << "P" << i;
  }
}

TEST(FitbezierCurve, FitCubicWithTheTrueParametersIsExact) {
  const CurveRecord known = Cubic({0, 0}, {30, 90}, {120, 100}, {150, 0});
  const std::vector<Point2d> pts = PointsOf(known, 40);
  std::vector<double> params;
  for (int i = 0; i < 40; ++i) params.push_back(i / 39.0);
  FitbezierCurve fitter(&pts);
  CurveRecordD out;
  ASSERT_TRUE(fitter.FitCubic(params.data(), out));
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(out.p[i].x, known.P(i).X(), 1e-9) << "P" << i;
    EXPECT_NEAR(out.p[i].y, known.P(i).Y(), 1e-9) << "P" << i;
  }
}

TEST(FitbezierCurve, FitOnALineGivesControlsOnIt) {
  const std::vector<Point2d> pts = PointsOf(Line(0, 0, 90, 30), 12);
  FitbezierCurve fitter(&pts);
  CurveRecordD out;
  fitter.Fit(out, 0.1);
  ASSERT_EQ(out.kind, kKindCubic);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out.p[i].y * 3, out.p[i].x, 1e-6) << "P" << i;
}

TEST(FitbezierCurve, TooFewPointsOrSingularSystems) {
  const std::vector<Point2d> three = {{0, 0}, {5, 5}, {10, 0}};
  FitbezierCurve small(&three);
  CurveRecordD out = Marker();
  small.Fit(out, 0.1);
  ExpectUntouched(out);
  const double params3[3] = {0, 0.5, 1};
  EXPECT_FALSE(small.FitCubic(params3, out));
  ExpectUntouched(out);

  // Interior parameters at 0 give the basis B1 = B2 = 0: singular.
  const std::vector<Point2d> four = {{0, 0}, {5, 5}, {10, 5}, {15, 0}};
  FitbezierCurve fitter(&four);
  const double zeros[4] = {0, 0, 0, 1};
  EXPECT_FALSE(fitter.FitCubic(zeros, out));
  ExpectUntouched(out);

  // Four points from one place: every interior row is the same, and Fit
  // falls back to the line from first to last.
  const std::vector<Point2d> same(4, Point2d(3, 4));
  FitbezierCurve flat(&same);
  const double twins[4] = {0, 0.5, 0.5, 1};
  EXPECT_FALSE(flat.FitCubic(twins, out));
}

TEST(FitbezierCurve, ParameterHelpers) {
  double params[3] = {-1, -1, -1};
  const std::vector<Point2d> pts = {{0, 0}, {3, 4}, {3, 10}};
  EXPECT_EQ(FitbezierCurve::ChordLengthParams(pts, params), 3);
  EXPECT_DOUBLE_EQ(params[0], 0);
  EXPECT_DOUBLE_EQ(params[1], 5.0 / 11);
  EXPECT_DOUBLE_EQ(params[2], 1);
  // Coincident points: spread evenly.
  const std::vector<Point2d> same(3, Point2d(2, 2));
  EXPECT_EQ(FitbezierCurve::ChordLengthParams(same, params), 3);
  EXPECT_DOUBLE_EQ(params[1], 0.5);
  EXPECT_DOUBLE_EQ(params[2], 1);
  params[0] = -1;
  EXPECT_EQ(FitbezierCurve::ChordLengthParams({Point2d(1, 1)}, params), 1);
  EXPECT_EQ(params[0], -1) << "nothing written for one point";

  // Equal distances: the first sample wins.
  const std::vector<Point2d> samples = {{0, 0}, {10, 0}, {0, 10}, {10, 0}};
  EXPECT_EQ(FitbezierCurve::NearestSampleIndex(samples, Point2d(5, 5)), 0);
  EXPECT_EQ(FitbezierCurve::NearestSampleIndex(samples, Point2d(9, 1)), 1);

  const Point2d straight[4] = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
  EXPECT_NEAR(FitbezierCurve::RefineParam(straight, 0, 0.5, Point2d(90, 7)), 0.3, 1e-9);
  // The last step may pass t1.
  EXPECT_NEAR(FitbezierCurve::RefineParam(straight, 0, 0.5, Point2d(400, 0)), 0.5, 0.0051);
  EXPECT_EQ(FitbezierCurve::RefineParam(straight, 0.25, 0.5, Point2d(-50, 0)), 0.25);
}

// A cubic point in the factored Bernstein form, independent of the fitter's.
Point2d PlainAt(const Point2d c[4], double t) {
  const double u = 1 - t;
  return Point2d(u * u * u * c[0].x + 3 * t * u * u * c[1].x + 3 * t * t * u * c[2].x + t * t * t * c[3].x,
                 u * u * u * c[0].y + 3 * t * u * u * c[1].y + 3 * t * t * u * c[2].y + t * t * t * c[3].y);
}

double PlainDistance(const Point2d c[4], double t, Point2d p) {
  const Point2d q = PlainAt(c, t);
  return std::sqrt((q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y));
}

// The scan from t0 in steps of 0.005 while below t1, the first of equal
// distances kept.
double PlainRefine(const Point2d c[4], double t0, double t1, Point2d p) {
  double best = t0, bestD = PlainDistance(c, t0, p);
  for (double t = t0; t < t1;) {
    t += 0.005;
    if (PlainDistance(c, t, p) < bestD) {
      bestD = PlainDistance(c, t, p);
      best = t;
    }
  }
  return best;
}

// The parameter search as the fit defines it, one point at a time: the
// nearest of five quarter samples picks the window, then the plain scan
// from its start.
double PlainSearch(const Point2d c[4], Point2d p) {
  int k = 0;
  for (int j = 1; j < 5; ++j)
    if (PlainDistance(c, j / 4.0, p) < PlainDistance(c, k / 4.0, p)) k = j;
  return PlainRefine(c, std::max(k - 1, 0) / 4.0, std::min(k + 1, 4) / 4.0, p);
}

// The search's points come in fixed blocks: windows of every length about
// a block's, and none, must still give the plain scan's parameter, also
// when the nearest point is the window's last or lies beyond its end.
TEST(FitbezierCurve, RefineParamOverWindowsOfAnyLength) {
  const Point2d bulge[4] = {{120, 640}, {180, 380}, {420, 300}, {610, 420}};
  const double starts[] = {0.0, 0.3};
  const int steps[] = {0, 1, 6, 7, 8, 9, 31, 32, 33, 120};
  const Point2d probes[] = {{700, 500}, {100, 700}, {300, 420}, {400, 380}, {500, 360}};
  for (double t0 : starts)
    for (int n : steps)
      for (const Point2d& p : probes) {
        const double t1 = t0 + n * 0.005;
        EXPECT_EQ(FitbezierCurve::RefineParam(bulge, t0, t1, p), PlainRefine(bulge, t0, t1, p))
            << "from " << t0 << ", " << n << " steps, point (" << p.x << ", " << p.y << ")";
      }
  // A window that ends before it starts holds only its start.
  EXPECT_EQ(FitbezierCurve::RefineParam(bulge, 0.5, 0.25, Point2d(120, 640)), 0.5);
}

// The searches of one round share their evaluated curve points and pass
// over stretches that cannot hold a nearer one: every parameter must still
// be the plain search's, on points along the curve and off it, repeated,
// all around it, and on a straight cubic where points fall midway between
// two steps (ties).
TEST(FitbezierCurve, ReparameterizeGivesThePlainSearchParameters) {
  const Point2d bulge[4] = {{120, 640}, {180, 380}, {420, 300}, {610, 420}};
  const Point2d loop[4] = {{0, 0}, {400, 300}, {-100, 300}, {300, 0}};
  const Point2d straight[4] = {{0, 0}, {100, 0}, {200, 0}, {300, 0}};
  for (const Point2d* c : {bulge, loop, straight}) {
    std::vector<Point2d> pts;
    for (int i = 0; i <= 60; ++i) {
      const double t = i / 60.0;
      const double u = 1 - t;
      const Point2d on(u * u * u * c[0].x + 3 * t * u * u * c[1].x + 3 * t * t * u * c[2].x + t * t * t * c[3].x,
                       u * u * u * c[0].y + 3 * t * u * u * c[1].y + 3 * t * t * u * c[2].y + t * t * t * c[3].y);
      pts.push_back(on);
      pts.push_back(Point2d(on.x + 40 * std::sin(i), on.y + 40 * std::cos(3 * i)));
      if (i % 7 == 0) pts.push_back(pts.back());
    }
    // A lattice over the curve's surroundings, reaching beyond both ends.
    for (int gx = 0; gx <= 40; ++gx)
      for (int gy = 0; gy <= 40; ++gy) pts.push_back(Point2d(-300 + 30.25 * gx, -300 + 30.25 * gy));
    // Midway between steps of the straight one.
    pts.push_back(Point2d(0.75, 3));
    pts.push_back(Point2d(150.75, -3));
    std::vector<double> params(pts.size(), -1);
    FitbezierCurve::Reparameterize(pts, c, params.data());
    for (size_t i = 0; i < pts.size(); ++i)
      EXPECT_EQ(params[i], PlainSearch(c, pts[i])) << "point " << i << " (" << pts[i].x << ", " << pts[i].y << ")";
  }
}

TEST(FitbezierCurve, MaxPairDistance) {
  const std::vector<Point2d> ten(10, Point2d(0, 0));
  std::vector<Point2d> seven(7, Point2d(0, 0));
  seven[6] = Point2d(3, 4);
  EXPECT_EQ(MaxPairDistance(ten, seven), 100);
  EXPECT_EQ(MaxPairDistance(seven, ten), 5);
  const std::vector<Point2d> nine(9, Point2d(0, 1));
  EXPECT_EQ(MaxPairDistance(ten, std::vector<Point2d>(8, Point2d(0, 0))), 0) << "two more is allowed";
  EXPECT_EQ(MaxPairDistance(ten, nine), 1);
  const auto line = LineThroughPoints(0, 1, 2, 5);
  EXPECT_EQ(line, (std::array<double, 3>{2, -1, 1}));
}

TEST(MergeRecords, TwoLinesJoin) {
  CurveRecord out(kKindCubic, {9, 9}, {9, 9}, {9, 9}, {9, 9});
  ASSERT_EQ(MergeRecords(Line(0, 0, 10, 0), CurveRecord(7, {10, 0}, {20, 0}), &out), 1);
  EXPECT_EQ(out.Kind(), kKindLine);
  EXPECT_EQ(out.P(0), Point16(0, 0));
  EXPECT_EQ(out.P(1), Point16(20, 0));
  EXPECT_EQ(out.P(2), Point16(0, 0)) << "no points left over from before";
  EXPECT_EQ(out.P(3), Point16(0, 0));
}

TEST(MergeRecords, AcceptsTheHalvesOfASplitCubic) {
  const CurveRecord arch = Cubic({0, 0}, {0, 100}, {100, 100}, {100, 0});
  CurveRecord a, b;
  arch.SplitAt(0.5, a, b);
  CurveRecord out;
  ASSERT_EQ(MergeRecords(a, b, &out), 1);
  EXPECT_EQ(out.Kind(), kKindCubic);
  EXPECT_EQ(out.P(0), Point16(0, 0));
  EXPECT_EQ(out.P(3), Point16(100, 0));
  for (int i = 1; i < 3; ++i) {
    EXPECT_NEAR(out.P(i).X(), arch.P(i).X(), 3) << "P" << i;
    EXPECT_NEAR(out.P(i).Y(), arch.P(i).Y(), 3) << "P" << i;
  }
  // Uneven halves too.
  arch.SplitAt(0.3, a, b);
  EXPECT_EQ(MergeRecords(a, b, &out), 1);
  EXPECT_EQ(out.P(3), Point16(100, 0));
}

TEST(MergeRecords, RefusesAPairThatStraysMoreThanFourUnits) {
  const CurveRecord flat = Cubic({0, 0}, {33, 0}, {66, 0}, {100, 0});
  const CurveRecord before(kKindQuadratic, {5, 5}, {6, 6}, {7, 7}, {8, 8});
  struct Case {
    CurveRecord a, b;
  } cases[] = {
      // A right-angled corner cannot be one curve.
      {flat, Line(100, 0, 100, 100)},
      // A hairpin.
      {flat, Cubic({100, 0}, {130, 0}, {130, 40}, {0, 40})},
  };
  for (const Case& c : cases) {
    CurveRecord out = before;
    EXPECT_EQ(MergeRecords(c.a, c.b, &out), 0);
    EXPECT_EQ(out.Kind(), kKindQuadratic);
    EXPECT_EQ(out.P(3), Point16(8, 8)) << "out unchanged";
  }
}

TEST(MergeRecords, EndsExactlyAtTheQuadraticsEnd) {
  const CurveRecord a = Cubic({0, 0}, {20, 30}, {50, 45}, {80, 50});
  const CurveRecord q(kKindQuadratic, {80, 50}, {110, 55}, {141, 53}, {141, 53});
  CurveRecord out;
  ASSERT_EQ(MergeRecords(a, q, &out), 1);
  EXPECT_EQ(out.Kind(), kKindCubic);
  EXPECT_EQ(out.P(0), Point16(0, 0));
  EXPECT_EQ(out.P(3), Point16(141, 53));
}

// A refit that comes out straight must carry the end where a line keeps it,
// or the contour would open at the merged record.
TEST(MergeRecords, StraightRefitKeepsItsEndInP1) {
  const CurveRecord straight = Cubic({0, 0}, {30, 0}, {60, 0}, {90, 0});
  CurveRecord out(kKindCubic, {9, 9}, {9, 9}, {9, 9}, {9, 9});
  ASSERT_EQ(MergeRecords(straight, Line(90, 0, 150, 0), &out), 1);
  EXPECT_EQ(out.Kind(), kKindLine);
  EXPECT_EQ(out.P(0), Point16(0, 0));
  EXPECT_EQ(out.P(1), Point16(150, 0));
  EXPECT_EQ(out.EndPoint(), Point16(150, 0));
  EXPECT_EQ(out.P(2), Point16(0, 0));
  EXPECT_EQ(out.P(3), Point16(0, 0));

  CurveRecord merged;
  ASSERT_EQ(MergeByRefit(straight, Line(90, 0, 150, 0), merged), 1);
  EXPECT_EQ(merged.Kind(), kKindLine);
  EXPECT_EQ(merged.P(2), Point16(0, 0));
  EXPECT_EQ(merged.P(3), Point16(0, 0));
}

TEST(MergeRecords, NoOutputRecordIsRefused) {
  EXPECT_EQ(MergeRecords(Line(0, 0, 1, 0), Line(1, 0, 2, 0), nullptr), 0);
}
