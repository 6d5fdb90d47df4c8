/*
 * Checks CurveRecord's geometry: evaluating, splitting, cutting out a range, raising, reversing,
 * rotating, measuring and sampling. The tests build records through small helpers, call the method
 * under test and compare the result with worked values, often from a table. The kind decides which
 * of the four stored points count: two for a line, three for a quadratic, four for a cubic. Exact
 * point comparisons pin down rounding, which differs between operations, so a change from rounding
 * to truncation shows up as a coordinate off by one. The tests share only the constant arch and
 * can run in any order.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/CurveRecord.h"

namespace {

// P2 and P3 are left to the constructor and come out as (0, 0); the expected points of several
// tests rely on that.
CurveRecord Line(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }
CurveRecord Cubic(Point16 a, Point16 b, Point16 c, Point16 d) { return CurveRecord(kKindCubic, a, b, c, d); }
CurveRecord Quad(Point16 a, Point16 b, Point16 c) { return CurveRecord(kKindQuadratic, a, b, c); }

// The arch used throughout: up from (0, 0), over, and down to (100, 0).
const CurveRecord kArch = Cubic({0, 0}, {0, 100}, {100, 100}, {100, 0});

struct Pts {
  Point16 p[4];
};

// Compares all four slots, including those the kind does not use, so leftovers in P2 or P3 fail
// too. The kind is not compared; callers check it separately.
void ExpectPoints(const CurveRecord& r, const Pts& want, const char* what) {
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(r.P(i).X(), want.p[i].X()) << what << " P" << i;
    EXPECT_EQ(r.P(i).Y(), want.p[i].Y()) << what << " P" << i;
  }
}

}  // namespace

// Speed is the length of the derivative. For the arch at t = 0 that is 3 * |P1 - P0| = 300, and at
// t = 0.5 it is 0.75 * |P3 + P2 - P1 - P0| = 0.75 * 200 = 150. A line is not clamped to its ends:
// t = 1.5 gives (150, 75). Host curves and the default record give zeros.
TEST(CurveRecordGeometry, PointAtAndSpeedByKind) {
  struct Case {
    CurveRecord r;
    double t;
    double x, y, speed;
  } cases[] = {
      {kArch, 0.0, 0, 0, 300},
      {kArch, 0.5, 50, 75, 150},
      {kArch, 1.0, 100, 0, 300},
      {Quad({0, 0}, {50, 100}, {100, 0}), 0.5, 50, 50, 100},
      {Quad({0, 0}, {50, 0}, {100, 0}), 0.25, 25, 0, 100},
      // Lines are not measured by their speed.
      {Line(0, 0, 100, 50), 0.3, 30, 15, 0},
      {Line(0, 0, 100, 50), 1.5, 150, 75, 0},
      {CurveRecord(kKindHostCurve12, {10, 10}, {20, 20}, {30, 30}, {40, 40}), 0.5, 0, 0, 0},
      {CurveRecord(), 0.5, 0, 0, 0},
  };
  for (const Case& c : cases) {
    const Point2d p = c.r.PointAt(c.t);
    EXPECT_NEAR(p.x, c.x, 1e-9) << "kind " << int(c.r.Kind()) << " t " << c.t;
    EXPECT_NEAR(p.y, c.y, 1e-9) << "kind " << int(c.r.Kind()) << " t " << c.t;
    EXPECT_NEAR(c.r.Speed(c.t), c.speed, 1e-9) << "kind " << int(c.r.Kind()) << " t " << c.t;
  }
}

TEST(CurveRecordGeometry, CoefficientsReproduceThePoint) {
  const CurveRecord r = Cubic({3, -7}, {40, 90}, {-20, 55}, {101, 4});
  double cx[4], cy[4];
  // The second argument picks the axis: 1 for x, 0 for y. Coefficients come highest power first,
  // which is the order the nested evaluation below needs.
  r.CubicCoefficients(cx, 1);
  r.CubicCoefficients(cy, 0);
  for (double t : {0.0, 0.3, 0.5, 1.0}) {
    const Point2d p = r.PointAt(t);
    EXPECT_NEAR(((cx[0] * t + cx[1]) * t + cx[2]) * t + cx[3], p.x, 1e-9);
    EXPECT_NEAR(((cy[0] * t + cy[1]) * t + cy[2]) * t + cy[3], p.y, 1e-9);
  }
  const CurveRecord q = Quad({3, -7}, {40, 90}, {-20, 55});
  double qx[3];
  q.QuadraticCoefficients(qx, 1);
  // The quadratic's terms are P0 + P2 - 2 * P1 = -97, then 2 * (P1 - P0) = 2 * 37 = 74, then P0 =
  // 3.
  EXPECT_DOUBLE_EQ(qx[0], 3 - 20 - 80);
  EXPECT_DOUBLE_EQ(qx[1], 74);
  EXPECT_DOUBLE_EQ(qx[2], 3);
}

// Splitting takes repeated weighted averages. At t = 0.25 the arch's legs give (0, 25), (25, 100)
// and (100, 75), those give (6.25, 43.75) and (43.75, 93.75), and the last average is the shared
// point (15.625, 56.25). Rounding comes at the end, and both halves must hold the same rounded
// point or a gap opens between them. At t = 0 the first half shrinks to the start point.
TEST(CurveRecordGeometry, SplitArchAtDyadicParameters) {
  struct Case {
    double t;
    Pts first, second;
  } cases[] = {
      {0.5, {{{0, 0}, {0, 50}, {25, 75}, {50, 75}}}, {{{50, 75}, {75, 75}, {100, 50}, {100, 0}}}},
      // 6.25 -> 6, 43.75 -> 44, 15.625 -> 16, 56.25 -> 56.
      {0.25, {{{0, 0}, {0, 25}, {6, 44}, {16, 56}}}, {{{16, 56}, {44, 94}, {100, 75}, {100, 0}}}},
      {0.75, {{{0, 0}, {0, 75}, {56, 94}, {84, 56}}}, {{{84, 56}, {94, 44}, {100, 25}, {100, 0}}}},
      {0.0, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}, {{{0, 0}, {0, 100}, {100, 100}, {100, 0}}}},
  };
  for (const Case& c : cases) {
    CurveRecord a, b;
    kArch.SplitAt(c.t, a, b);
    EXPECT_EQ(a.Kind(), kKindCubic);
    EXPECT_EQ(b.Kind(), kKindCubic);
    ExpectPoints(a, c.first, "first");
    ExpectPoints(b, c.second, "second");
  }
}

TEST(CurveRecordGeometry, SplitLineQuadraticAndOtherKinds) {
  CurveRecord a, b;
  // 1.5 rounds half away from zero, on either side.
  Line(0, 0, 3, 0).SplitAt(0.5, a, b);
  ExpectPoints(a, {{{0, 0}, {2, 0}, {0, 0}, {0, 0}}}, "line first");
  ExpectPoints(b, {{{2, 0}, {3, 0}, {0, 0}, {0, 0}}}, "line second");
  // The unused P2 and P3 hold values here to show that a split writes (0, 0) there instead of
  // copying them.
  CurveRecord withJunk(kKindLine, {0, 0}, {-3, 0}, {7, 7}, {9, 9});
  withJunk.SplitAt(0.5, a, b);
  ExpectPoints(a, {{{0, 0}, {-2, 0}, {0, 0}, {0, 0}}}, "negative line first");

  // The shared point of a quadratic is truncated: B(0.5) = (1.25, 1.25).
  CurveRecord q(kKindQuadratic, {0, 0}, {1, 2}, {3, 1}, {3, 1});
  // The leg midpoints (0.5, 1) and (2, 1.5) are rounded to (1, 1) and (2, 2), unlike the shared
  // point. The source's P3 of (3, 1) does not reach either half.
  q.SplitAt(0.5, a, b);
  EXPECT_EQ(a.Kind(), kKindQuadratic);
  ExpectPoints(a, {{{0, 0}, {1, 1}, {1, 1}, {0, 0}}}, "quad first");
  ExpectPoints(b, {{{1, 1}, {2, 2}, {3, 1}, {0, 0}}}, "quad second");

  CurveRecord h(kKindHostCurve13, {5, 5}, {6, 6}, {7, 7}, {8, 8});
  // A host curve is not divided: the outputs keep its kind but get zero points. Reusing a and b
  // from the quadratic shows that old contents are overwritten.
  h.SplitAt(0.5, a, b);
  EXPECT_EQ(a.Kind(), kKindHostCurve13);
  ExpectPoints(a, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}, "kind 13 first");
  ExpectPoints(b, {{{0, 0}, {0, 0}, {0, 0}, {0, 0}}}, "kind 13 second");
}

// The inner controls come from the end derivatives: at 0.25 the derivative is (112.5, 150), and a
// third of the range 0.5 times that, added to (15.625, 56.25), gives (34.375, 81.25). The start is
// stored as (15, 56), while SplitAt stores the same point as (16, 56), so the two are not
// interchangeable.
TEST(CurveRecordGeometry, SubCurveOfArch) {
  struct Case {
    double t0, t1;
    Pts want;
  } cases[] = {
      {0.0, 1.0, {{{0, 0}, {0, 100}, {100, 100}, {100, 0}}}},
      {0.0, 0.5, {{{0, 0}, {0, 50}, {25, 75}, {50, 75}}}},
      {0.5, 1.0, {{{50, 75}, {75, 75}, {100, 50}, {100, 0}}}},
      // Truncated, not rounded: (15.625, 56.25), (34.375, 81.25), ...
      {0.25, 0.75, {{{15, 56}, {34, 81}, {65, 81}, {84, 56}}}},
  };
  for (const Case& c : cases) {
    CurveRecord out;
    kArch.SubCurve(c.t0, c.t1, out);
    EXPECT_EQ(out.Kind(), kKindCubic);
    ExpectPoints(out, c.want, "sub-curve");
  }
  const CurveRecord marker = Line(1, 2, 3, 4);
  // A range that leaves [0, 1] at either end is refused, not clamped. The output keeps its earlier
  // points and kind, so a caller cannot tell from it alone that nothing was written.
  for (auto range : {std::make_pair(-0.1, 0.5), std::make_pair(0.5, 1.1)}) {
    CurveRecord out = marker;
    kArch.SubCurve(range.first, range.second, out);
    ExpectPoints(out, {{{1, 2}, {3, 4}, {0, 0}, {0, 0}}}, "out of range leaves out");
    EXPECT_EQ(out.Kind(), kKindLine);
  }
}

// A line's P2 and P3 are not controls; read as a cubic they would pull the
// sub-curve toward whatever they hold.
TEST(CurveRecordGeometry, SubCurveOfLineStaysOnTheLine) {
  CurveRecord out;
  // The result is a cubic even for a line, with its controls at thirds of the range so that it
  // stays straight.
  Line(0, 0, 300, 150).SubCurve(0, 1, out);
  ExpectPoints(out, {{{0, 0}, {100, 50}, {200, 100}, {300, 150}}}, "whole line");

  // Both ends lie on y = x, so X and Y of each result must agree. The range runs from 100 + 0.25 *
  // 300 = 175 to 325, with points 50 apart; the tolerance of 1 leaves room for truncation.
  const CurveRecord junk(kKindLine, {100, 100}, {400, 400}, {-500, 900}, {0, 0});
  junk.SubCurve(0.25, 0.75, out);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(out.P(i).X(), out.P(i).Y(), 1) << "P" << i;
    EXPECT_NEAR(out.P(i).X(), 175 + 50 * i, 1) << "P" << i;
  }

  // A quadratic goes through its equal cubic; its P3 is ignored.
  const CurveRecord q(kKindQuadratic, {0, 0}, {30, 60}, {90, 0}, {500, 500});
  q.SubCurve(0, 1, out);
  ExpectPoints(out, {{{0, 0}, {20, 40}, {50, 40}, {90, 0}}}, "quadratic");
  // Controls of the equal cubic at thirds, (33.3, 66.7) and (66.7, 66.7):
  // truncated once, not rounded to (33, 67), (67, 67) first.
  const CurveRecord thirds(kKindQuadratic, {0, 0}, {50, 100}, {100, 0}, {100, 0});
  thirds.SubCurve(0, 1, out);
  ExpectPoints(out, {{{0, 0}, {33, 66}, {66, 66}, {100, 0}}}, "quadratic at thirds");
}

TEST(CurveRecordGeometry, QuadraticToCubic) {
  // The raised controls are (P0 + 2 * P1) / 3 and (2 * P1 + P2) / 3, and the old P2 becomes P3. In
  // the second case x of the second control is (2 + 5) / 3 = 7/3. These are rounded, whereas
  // SubCurve truncates.
  struct Case {
    Pts in, want;
  } cases[] = {
      {{{{0, 0}, {30, 60}, {90, 0}, {0, 0}}}, {{{0, 0}, {20, 40}, {50, 40}, {90, 0}}}},
      // 2/3 -> 1, 7/3 -> 2, -2/3 -> -1: half away from zero.
      {{{{0, 0}, {1, 1}, {5, -4}, {0, 0}}}, {{{0, 0}, {1, 1}, {2, -1}, {5, -4}}}},
  };
  for (const Case& c : cases) {
    // Whatever the kind, P0..P2 are read as a quadratic.
    for (uint8_t kind : {kKindQuadratic, kKindLine, kKindCubic}) {
      CurveRecord r(kind, c.in.p[0], c.in.p[1], c.in.p[2], c.in.p[3]);
      const CurveRecord out = r.QuadraticToCubic();
      EXPECT_EQ(out.Kind(), kKindCubic);
      ExpectPoints(out, c.want, "raised");
    }
  }
}

// Only a cubic reverses all four points. A quadratic swaps P0 and P2, and the other kinds tried, 0
// and 7 included, swap P0 and P1.
TEST(CurveRecordGeometry, ReverseIntoByKind) {
  const Point16 a(1, 1), b(2, 2), c(3, 3), d(4, 4);
  struct Case {
    uint8_t kind;
    Pts want;
  } cases[] = {
      {kKindLine, {{b, a, c, d}}}, {7, {{b, a, c, d}}},          {kKindCubic, {{d, c, b, a}}},
      {kKindQuadratic, {{c, b, a, d}}}, {kKindHostCurve12, {{b, a, c, d}}}, {0, {{b, a, c, d}}},
  };
  for (const Case& k : cases) {
    CurveRecord r(k.kind, a, b, c, d);
    CurveRecord target = r;
    // A kind that no case uses shows that ReverseInto moves points only; setting the target's kind
    // is left to the caller.
    target.SetKind(99);
    r.ReverseInto(target);
    EXPECT_EQ(target.Kind(), 99) << "kind " << int(k.kind);
    ExpectPoints(target, k.want, "reversed");
  }
}

TEST(CurveRecordGeometry, RotateAddsHalfAndTruncates) {
  CurveRecord r(kKindCubic, {10, 0}, {0, 10}, {20, 10}, {-7, 3});
  r.Rotate(1.5707963267948966, Point16(0, 0));
  // (0, 10) -> (-10, 0): -10 + 0.5 truncates to -9 under this rule.
  ExpectPoints(r, {{{0, 10}, {-9, 0}, {-9, 20}, {-2, -6}}}, "quarter turn");
  EXPECT_EQ(r.Kind(), kKindCubic);

  // Truncation applies after the centre is added back: 100 - 10 + 0.5 gives 90, while truncating
  // the offset first would give 91. The line's unused (0, 0) points are turned as well and end at
  // (200, 200).
  CurveRecord s = Line(110, 100, 100, 110);
  s.Rotate(3.141592653589793, Point16(100, 100));
  ExpectPoints(s, {{{90, 100}, {100, 90}, {200, 200}, {200, 200}}}, "half turn about a centre");
}

TEST(CurveRecordGeometry, LengthsByKind) {
  // 49 chords: the accumulated t passes 1 just after 0.98.
  EXPECT_NEAR(Quad({0, 0}, {50, 0}, {100, 0}).PolylineLength(), 98.0, 1e-9);
  EXPECT_NEAR(Quad({0, 0}, {50, 0}, {100, 0}).ArcLength(), 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(Line(0, 0, 3, 4).PolylineLength(), 5.0);
  EXPECT_DOUBLE_EQ(Line(0, 0, 3, 4).ArcLength(), 5.0);
  const CurveRecord host(kKindHostCurve12, {0, 0}, {50, 50}, {100, 0}, {100, 0});
  EXPECT_EQ(host.ArcLength(), 0.0);
  EXPECT_EQ(host.PolylineLength(), 0.0);

  // The arch is 200 long; the chords stop at t = 0.98, leaving out the last
  // 5.8816 of it and cutting its corners by 0.031.
  EXPECT_NEAR(kArch.ArcLength(), 200.0, 1e-6);
  EXPECT_NEAR(kArch.PolylineLength(), 194.0873913301843, 1e-9);
  // 200 - 194.0874 = 5.9126, the sum of the two parts named above.
  EXPECT_NEAR(kArch.ArcLength() - kArch.PolylineLength(), 5.8816 + 0.031, 0.001);
}

// Points are taken at 0, step, 2 * step and so on, and the end is not added if the steps miss it:
// 0.3 gives 0, 0.3, 0.6 and 0.9, hence 4 points, and 2.0 gives the start alone.
TEST(CurveRecordGeometry, SampleCounts) {
  struct Case {
    double step;
    size_t count;
  } cases[] = {{0.01, 101}, {0.008, 126}, {0.02, 51}, {0.25, 5}, {0.3, 4}, {2.0, 1},
               // A step that never advances gives the start alone.
               {0.0, 1}, {-0.1, 1}};
  for (const Case& c : cases) {
    std::vector<Point2d> out = {Point2d(-1, -1)};
    kArch.Sample(out, c.step);
    ASSERT_EQ(out.size(), c.count + 1) << "step " << c.step;
    EXPECT_EQ(out[1].x, 0.0);
    EXPECT_EQ(out[0].x, -1.0) << "appends";
  }
  std::vector<Point2d> out;
  kArch.Sample(out, 0.01);
  // The last t is 1 + 7e-16, just past the end.
  EXPECT_NEAR(out.back().x, 100.0, 1e-9);
  EXPECT_NEAR(out.back().y, 0.0, 1e-9);
}

TEST(CurveRecordGeometry, ResampleByLengthKeepsTheLastFinePoint) {
  std::vector<Point2d> out;
  Line(0, 0, 100, 0).ResampleByLength(out, 10);
  ASSERT_EQ(out.size(), 12u);
  // Eleven points at 0, 10, ... 100 are followed by the last fine point, so here the end appears
  // twice.
  for (int i = 0; i <= 10; ++i) EXPECT_NEAR(out[i].x, 10.0 * i, 1e-9) << i;
  EXPECT_NEAR(out[11].x, 100.0, 1e-9);

  // Along a curve the points stand one step apart along the fine polyline.
  out.clear();
  kArch.ResampleByLength(out, 20);
  ASSERT_GE(out.size(), 10u);
  // The final gaps are skipped because the last point is appended whatever its distance. Writing i
  // + 2 < size avoids subtracting from an unsigned size.
  for (size_t i = 1; i + 2 < out.size(); ++i) {
    // The straight distance can only be equal to or shorter than the 20 walked along the polyline,
    // so the upper bound is tight and the lower one allows for bending.
    const double d = std::hypot(out[i].x - out[i - 1].x, out[i].y - out[i - 1].y);
    EXPECT_GT(d, 19.5) << i;
    EXPECT_LE(d, 20.0 + 1e-9) << i;
  }
  EXPECT_NEAR(out.back().x, 100.0, 1e-9);
}

TEST(CurveRecordGeometry, ResampleByLengthWithoutPositiveStepEnds) {
  // NaN compares false with everything, so a guard written as step <= 0 would let it through. Each
  // of these steps must yield just the start and the last fine point.
  for (double step : {0.0, -5.0, std::nan("")}) {
    std::vector<Point2d> out;
    Line(0, 0, 100, 0).ResampleByLength(out, step);
    ASSERT_EQ(out.size(), 2u) << step;
    EXPECT_EQ(out[0].x, 0.0);
    EXPECT_NEAR(out[1].x, 100.0, 1e-9);
  }
}

TEST(CurveRecordGeometry, ParamAtChordDistanceAccumulatesItsSteps) {
  const CurveRecord shortLine = Line(0, 0, 10, 0);
  struct Case {
    CurveRecord r;
    double t0, d;
    bool backward;
    double want;
  } cases[] = {
      // Never reached: the first accumulated value past the end.
      {shortLine, 0.0, 1000, false, 1.0000000000000007},
      {shortLine, 0.005, 1000, false, 1.0050000000000006},
      {shortLine, 0.5, 1000, true, -3.0878077872387166e-16},
      // 0.01 added 25 times is 0.25000000000000006, which reaches 25.
      {Line(0, 0, 100, 0), 0.0, 25, false, 0.25000000000000006},
      {Line(0, 0, 100, 0), 0.3, 0, false, 0.3},
      // So far out that a step of 0.01 cannot move it: returned, not walked.
      {shortLine, 1e300, 1000, true, 1e300},
      {shortLine, -1e300, 1000, false, -1e300},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(c.r.ParamAtChordDistance(c.t0, c.d, c.backward), c.want) << c.t0 << " " << c.d;
  }
  // EXPECT_DOUBLE_EQ accepts a difference of 4 units in the last place, and 1.0000000000000007 is
  // only 3 away from 1. The strict comparison is what shows that the result lies past the end.
  EXPECT_GT(shortLine.ParamAtChordDistance(0, 1000, false), 1.0);
  EXPECT_LT(shortLine.ParamAtChordDistance(0.5, 1000, true), 0.0);
}

// Angles are in degrees: a chord along x gives 0, one along y gives 90, and the diagonal (10, 10)
// gives about 135, where atan2(y, x) would give 45. Looking backward along the flat cubic gives 0
// as well, not 180. A host curve gives 0 although its points run along y.
TEST(CurveRecordGeometry, DirectionsAndApex) {
  struct Case {
    CurveRecord r;
    double t;
    bool backward;
    double want;
  } cases[] = {
      {Line(0, 0, 10, 10), 0.7, false, 134.98},
      {Cubic({0, 0}, {30, 0}, {60, 0}, {90, 0}), 0.5, false, 0.0},
      {Cubic({0, 0}, {30, 0}, {60, 0}, {90, 0}), 0.5, true, 0.0},
      {Cubic({0, 0}, {0, 30}, {0, 60}, {0, 90}), 0.2, false, 90.0},
      // Near the end the forward chord runs out: it ends just past t = 1.
      {Cubic({0, 0}, {0, 30}, {0, 60}, {0, 90}), 0.99, false, 90.0},
      {CurveRecord(kKindHostCurve14, {0, 0}, {0, 30}, {0, 60}, {0, 90}), 0.5, false, 0.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(c.r.DirectionAt(c.t, c.backward), c.want, 0.01) << "kind " << int(c.r.Kind()) << " t " << c.t;
  }
  EXPECT_NEAR(kArch.ChordAngle(), 0.0, 1e-12);
  EXPECT_NEAR(Quad({0, 0}, {5, 5}, {10, 10}).ChordAngle(), 134.98, 0.01);

  // The apex is where the end legs meet when extended: y = x from P0 and y = 40 - x from P3 cross
  // at (20, 20).
  const Point2d apex = Cubic({0, 0}, {10, 10}, {30, 10}, {40, 0}).ControlApex();
  EXPECT_NEAR(apex.x, 20, 1e-9);
  EXPECT_NEAR(apex.y, 20, 1e-9);
  // Parallel legs: the line helper's fallback, the third point.
  const Point2d parallel = kArch.ControlApex();
  EXPECT_EQ(parallel.x, 100);
  EXPECT_EQ(parallel.y, 100);
}
