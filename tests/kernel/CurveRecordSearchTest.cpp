#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/CurveRecord.h"

namespace {

CurveRecord Line(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }
CurveRecord Cubic(Point16 a, Point16 b, Point16 c, Point16 d) { return CurveRecord(kKindCubic, a, b, c, d); }
CurveRecord Quad(Point16 a, Point16 b, Point16 c) { return CurveRecord(kKindQuadratic, a, b, c); }

const CurveRecord kArch = Cubic({0, 0}, {0, 100}, {100, 100}, {100, 0});
const Point16 kJunk(-777, 555);

}  // namespace

TEST(CurveRecordSearch, ExtremaParameters) {
  double tx = 9, ty = 9;
  Quad({0, 0}, {50, 100}, {100, 0}).QuadraticExtremaT(tx, ty);
  EXPECT_EQ(tx, -1);
  EXPECT_DOUBLE_EQ(ty, 0.5);
  // The middle point halfway between the ends: no extremum on either axis.
  Quad({0, 0}, {50, 50}, {100, 100}).QuadraticExtremaT(tx, ty);
  EXPECT_EQ(tx, -1);
  EXPECT_EQ(ty, -1);

  double x1, x2, y1, y2;
  // The arch turns in x at both ends and in y once at its top; the double
  // root of y' is reported once.
  EXPECT_EQ(kArch.CubicExtremaT(x1, x2, y1, y2), 1);
  EXPECT_EQ(x1, 0);
  EXPECT_EQ(x2, 1);
  EXPECT_DOUBLE_EQ(y1, 0.5);
  EXPECT_EQ(y2, -1);
  EXPECT_EQ(Cubic({0, 0}, {30, 10}, {60, 20}, {90, 30}).CubicExtremaT(x1, x2, y1, y2), 0);
  EXPECT_EQ(x1, -1);
  EXPECT_EQ(y2, -1);
  // Where x' vanishes but the curve does not turn in x: at a cusp (y' = 0
  // too) and at a stationary inflection (x'' = 0, so the cross term is 0).
  // Neither is an extremum, though t = 0.5 is a root of x' in [0, 1].
  const CurveRecord notTurning[] = {Cubic({0, 0}, {100, 100}, {0, 100}, {100, 0}),
                                    Cubic({0, 0}, {100, 30}, {0, 60}, {100, 90})};
  for (const CurveRecord& r : notTurning) {
    x1 = x2 = y1 = y2 = 9;
    EXPECT_EQ(r.CubicExtremaT(x1, x2, y1, y2), 0) << r.P(3).Y();
    EXPECT_EQ(x1, -1);
    EXPECT_EQ(x2, -1);
    EXPECT_EQ(y1, -1);
    EXPECT_EQ(y2, -1);
  }

  std::vector<Point2d> points = {Point2d(7, 7)};
  std::vector<double> ts;
  kArch.ExtremaPoints(kKindCubic, points, ts);
  ASSERT_EQ(points.size(), 3u) << "emptied first";
  ASSERT_EQ(ts.size(), 3u);
  EXPECT_NEAR(points[2].x, 50, 1e-9);
  EXPECT_NEAR(points[2].y, 75, 1e-9);
  EXPECT_DOUBLE_EQ(ts[2], 0.5);
  // The kind given decides, not the record's.
  kArch.ExtremaPoints(kKindLine, points, ts);
  EXPECT_TRUE(points.empty());
}

TEST(CurveRecordSearch, MaxBulge) {
  double t = -5;
  EXPECT_NEAR(kArch.MaxBulge(t), 0.75, 1e-9);
  EXPECT_NEAR(t, 0.5, 1e-9);
  t = -5;
  EXPECT_EQ(Line(0, 0, 100, 0).MaxBulge(t), 0);
  EXPECT_EQ(t, -5);
  EXPECT_EQ(Cubic({0, 0}, {0, 100}, {100, 100}, {0, 0}).MaxBulge(t), 0) << "no chord";
  // A split quadratic half carries (0, 0) in P3; its chord still ends at P2.
  CurveRecord half, rest;
  Quad({0, 0}, {50, 100}, {100, 0}).SplitAt(0.5, half, rest);
  ASSERT_EQ(half.P(3), Point16(0, 0));
  EXPECT_NEAR(half.MaxBulge(t), 0.125, 1e-3);
}

TEST(CurveRecordSearch, IsBulgyOnATableOfControls) {
  struct Case {
    uint8_t kind;
    Point16 p[4];
    bool bulgy;
  } cases[] = {
      {kKindCubic, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, true},
      {kKindCubic, {{0, 0}, {33, 0}, {66, 0}, {100, 0}}, false},
      // Legs at 112.6 degrees, controls 0.2 of the chord away.
      {kKindCubic, {{0, 0}, {30, 20}, {70, 20}, {100, 0}}, false},
      // Legs at right angles: a quarter of the chord suffices...
      {kKindCubic, {{0, 0}, {0, 30}, {70, 0}, {100, 0}}, true},
      {kKindCubic, {{0, 0}, {0, 20}, {70, 0}, {100, 0}}, false},
      // ... otherwise more than 0.35 of it.
      {kKindCubic, {{0, 0}, {0, 34}, {70, 34}, {100, 0}}, false},
      {kKindCubic, {{0, 0}, {0, 36}, {70, 36}, {100, 0}}, true},
      {kKindCubic, {{0, 0}, {0, 100}, {100, 100}, {0, 0}}, false},
      {kKindQuadratic, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, false},
      {kKindLine, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, false},
      {kKindHostCurve12, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}, true},
  };
  for (const Case& c : cases) {
    CurveRecord r(c.kind, c.p[0], c.p[1], c.p[2], c.p[3]);
    EXPECT_EQ(r.IsBulgy(), c.bulgy) << "kind " << int(c.kind) << " P1 (" << c.p[1].X() << ", " << c.p[1].Y()
                                     << ") P2 (" << c.p[2].X() << ", " << c.p[2].Y() << ")";
  }
}

TEST(CurveRecordSearch, NormalLineAt) {
  struct Case {
    CurveRecord r;
    double t;
    Point16 from, to;
  } cases[] = {
      // The clockwise normal of a rightward direction points to negative y.
      {Line(0, 0, 100, 0), 0.5, {50, 0}, {50, -300}},
      // At the end the direction comes from t - 0.1.
      {Line(0, 0, 100, 0), 1.0, {100, 0}, {100, -300}},
      {Line(0, 100, 0, 0), 0.5, {0, 50}, {-300, 50}},
      // Past the end, as ParamAtChordDistance returns it: still a normal.
      {Line(0, 0, 100, 0), 1.01, {101, 0}, {101, -300}},
      // On a curve the end's direction is the chord from B(0.9), (97.2, 27);
      // taken forward to B(1.1) the normal would point to (-199, 29).
      {kArch, 1.0, {100, 0}, {-198, -31}},
  };
  for (const Case& c : cases) {
    CurveRecord out(kKindCubic, kJunk, kJunk, kJunk, kJunk);
    c.r.NormalLineAt(c.t, 300, out);
    EXPECT_EQ(out.Kind(), kKindLine) << c.t;
    EXPECT_EQ(out.P(0), c.from) << c.t;
    EXPECT_EQ(out.P(1), c.to) << c.t << " got " << out.P(1).X() << ", " << out.P(1).Y();
    EXPECT_EQ(out.P(2), Point16(0, 0));
    EXPECT_EQ(out.P(3), Point16(0, 0));
  }
  // On a curve the direction is the chord to t + 0.1, here (14.8, -3): the
  // normal leans with it.
  CurveRecord out;
  kArch.NormalLineAt(0.5, 300, out);
  EXPECT_EQ(out.P(0), Point16(50, 75));
  EXPECT_EQ(out.P(1), Point16(-10, -219));

  CurveRecord untouched(kKindCubic, kJunk, kJunk, kJunk, kJunk);
  kArch.NormalLineAt(-0.5, 300, untouched);
  EXPECT_EQ(untouched.Kind(), kKindCubic);
  EXPECT_EQ(untouched.P(0), kJunk);
}

TEST(CurveRecordSearch, TangentFoot) {
  // The control point's foot on the line through `through` parallel to the leg.
  const Point2d start = kArch.TangentFoot(true, Point16(50, 10));
  EXPECT_NEAR(start.x, 50, 1e-6);
  EXPECT_NEAR(start.y, 100, 1e-6);
  const Point2d end = kArch.TangentFoot(false, Point16(20, 0));
  EXPECT_NEAR(end.x, 20, 1e-6);
  EXPECT_NEAR(end.y, 100, 1e-6);
  const Point2d none = Line(0, 0, 10, 10).TangentFoot(true, Point16(50, 10));
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

TEST(CurveRecordSearch, PointAtY) {
  double t = -9;
  Point2d p;
  ASSERT_EQ(Line(0, 0, 100, 50).PointAtY(25, t, p), 1);
  EXPECT_DOUBLE_EQ(t, 0.5);
  EXPECT_DOUBLE_EQ(p.x, 50);
  t = -9;
  EXPECT_EQ(Line(0, 5, 100, 5).PointAtY(5, t, p), 0) << "horizontal";
  EXPECT_EQ(t, -9);

  ASSERT_EQ(kArch.PointAtY(75, t, p), 1);
  EXPECT_NEAR(t, 0.5, 1e-3);
  EXPECT_EQ(kArch.PointAtY(90, t, p), 0) << "above the top";
}

// A quadratic's P3 is not a control: read as a cubic with P3 = (0, 0) it
// would reach y = 40 at t = 0.158 instead of 0.276. Its equal cubic must be
// exact too: with QuadraticToCubic's rounded controls (33, 67), (67, 67) the
// root for y = 40 is 0.2743 and the point found lies 0.3 off the line y = 40.
TEST(CurveRecordSearch, PointAtYOnQuadraticUsesItsExactEqualCubic) {
  CurveRecord half, rest;
  Quad({0, 0}, {50, 100}, {100, 0}).SplitAt(1.0, half, rest);
  ASSERT_EQ(half.P(3), Point16(0, 0));
  // y(t) = 200 t (1 - t): the first root is (1 - sqrt(1 - y / 50)) / 2.
  for (int y : {10, 25, 40, 49}) {
    double t = -9;
    Point2d p;
    ASSERT_EQ(half.PointAtY(y, t, p), 1) << y;
    EXPECT_NEAR(t, (1 - std::sqrt(1 - y / 50.0)) / 2, 1e-9) << y;
    EXPECT_NEAR(p.y, y, 1e-9) << y;
  }
}

TEST(CurveRecordSearch, ParamOfPoint) {
  struct Case {
    CurveRecord r;
    Point16 p;
    double want, tol;
  } cases[] = {
      {Line(0, 0, 100, 0), {30, 5}, 0.3, 1e-12},
      // The projection, not the ratio of x differences (0.55).
      {Line(0, 0, 100, 100), {55, 45}, 0.5, 1e-12},
      {Line(0, 0, 0, 100), {3, 40}, 0.4, 1e-12},
      {Line(0, 0, 100, 0), {30, 12}, 0.0, 0},
      // Both ends in one place: no parameter to give but 0.
      {Line(5, 5, 5, 5), {6, 6}, 0.0, 0},
      {kArch, {22, 63}, 0.3, 0.01},
      // x alone does not decide: the root nearest to the point wins.
      {kArch, {100, 2}, 1.0, 0.01},
      // No root of x = 0 inside (0, 1): the first parameter of y = 50 stands in.
      {kArch, {0, 50}, (1 - std::sqrt(1 / 3.0)) / 2, 1e-9},
      {Quad({0, 0}, {50, 100}, {100, 0}), {50, 50}, 0.5, 1e-9},
      {Quad({0, 0}, {50, 100}, {100, 0}), {50, 80}, 0.0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.r.ParamOfPoint(c.p), c.want, c.tol) << "kind " << int(c.r.Kind()) << " p (" << c.p.X() << ", "
                                                      << c.p.Y() << ")";
  }
}

TEST(CurveRecordSearch, NearestPointAndDistanceOnALine) {
  const CurveRecord line = Line(0, 0, 100, 0);
  struct Case {
    Point16 p;
    double dist;
    Point16 foot;
    double t;
  } cases[] = {
      {{30, 1}, 1, {30, 0}, 0.3},
      {{30, 5}, 5, {30, 0}, 0.3},
      // Too far for the projection: found by bisection on rounded points.
      {{30, 40}, 40, {30, 0}, 0.3},
      {{-30, 40}, 50, {0, 0}, 0.0},
  };
  for (const Case& c : cases) {
    for (bool viaDistance : {false, true}) {
      Point16 foot = kJunk;
      double t = -9;
      const double d = viaDistance ? line.DistanceToPoint(c.p, foot, t) : line.NearestPoint(c.p, foot, t);
      EXPECT_NEAR(d, c.dist, 0.05) << c.p.X() << ", " << c.p.Y();
      EXPECT_NEAR(foot.X(), c.foot.X(), 1) << c.p.X() << ", " << c.p.Y();
      EXPECT_EQ(foot.Y(), c.foot.Y()) << c.p.X() << ", " << c.p.Y();
      EXPECT_NEAR(t, c.t, 0.01) << c.p.X() << ", " << c.p.Y();
    }
  }
}

// Within 0.1 of an end the search stops at once; the point found is that
// end, never whatever the caller's variable held.
TEST(CurveRecordSearch, NearestPointAtAnEndSetsTheFoot) {
  struct Case {
    CurveRecord r;
    Point16 p;
    double t;
  } cases[] = {{kArch, {0, 0}, 0.0}, {kArch, {100, 0}, 1.0}};
  for (const Case& c : cases) {
    Point16 nearest = kJunk;
    double t = -9;
    EXPECT_EQ(c.r.NearestPoint(c.p, nearest, t), 0);
    EXPECT_EQ(nearest, c.p);
    EXPECT_EQ(t, c.t);
    Point16 foot = kJunk;
    EXPECT_EQ(c.r.DistanceToPoint(c.p, foot, t), 0);
    EXPECT_EQ(foot, c.p);
  }
}

TEST(CurveRecordSearch, DistanceToPointOnTheArch) {
  Point16 foot = kJunk;
  double t = -9;
  // Above the top: cut at the y extremum, each half searched apart.
  EXPECT_NEAR(kArch.DistanceToPoint(Point16(50, 90), foot, t), 15, 0.5);
  EXPECT_NEAR(foot.X(), 50, 1);
  EXPECT_EQ(foot.Y(), 75);
  EXPECT_NEAR(t, 0.5, 0.01);
  // On the curve: answered from the solved parameter at once.
  EXPECT_LT(kArch.DistanceToPoint(Point16(22, 63), foot, t), 1.5);
  EXPECT_NEAR(t, 0.3, 0.01);
  // Inside the arch, nearer its left flank.
  const double d = kArch.DistanceToPoint(Point16(20, 40), foot, t);
  EXPECT_GT(d, 5);
  EXPECT_LT(d, 12);
  EXPECT_LT(t, 0.3);
}

TEST(CurveRecordSearch, ParamAtDistance) {
  double t = -9;
  Line(0, 0, 100, 0).ParamAtDistance(Point16(999, 999), 30, t);
  EXPECT_DOUBLE_EQ(t, 0.3);

  struct Case {
    double d, want;
  } cases[] = {{0, 0.0}, {100, 1.0}};
  for (const Case& c : cases) {
    kArch.ParamAtDistance(Point16(0, 0), c.d, t);
    EXPECT_EQ(t, c.want) << c.d;
  }
  kArch.ParamAtDistance(Point16(0, 0), 50, t);
  const Point2d p = kArch.PointAt(t);
  EXPECT_NEAR(std::hypot(p.x, p.y), 50, 1);
}

TEST(CurveRecordSearch, PairDistance) {
  const CurveRecord a = Line(0, 0, 100, 0);
  // Facing: a's start faces b's end.
  EXPECT_NEAR(CurveRecord::PairDistance(a, Line(100, -30, 0, -30)), 30, 0.05);
  EXPECT_NEAR(CurveRecord::PairDistance(a, Line(150, -30, -50, -30)), 30, 0.1) << "b longer: measured on b";
  // Running the same way side by side: not facing.
  EXPECT_EQ(CurveRecord::PairDistance(a, Line(0, -30, 100, -30)), 1000);
  // Only the arguments count.
  EXPECT_EQ(kArch.PairDistance(a, Line(0, -30, 100, -30)), 1000);
}
