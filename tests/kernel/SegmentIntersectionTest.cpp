#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/SegmentIntersection.h"
#include "kernel/SegmentTestShapes.h"

namespace {

struct Found {
  int result;
  unsigned count;
  double tA[9], tB[9];
  Point2d pts[9];
};

Found LineLine(const CurveSegment& a, const CurveSegment& b) {
  Found f{};
  f.count = 77;
  f.result = CurveSegment::IntersectLineLine(a, b, f.tA, f.tB, f.pts, f.count);
  return f;
}

Found LineCubic(const CurveSegment& l, const CurveSegment& c) {
  Found f{};
  f.count = 77;
  f.result = CurveSegment::IntersectLineCubic(l, c, f.tA, f.tB, f.pts, f.count);
  return f;
}

struct Hit {
  double x, y, tA, tB;
};

}  // namespace

TEST(IntersectLineLine, CasesByBranch) {
  struct Case {
    const char* name;
    CurveSegment a, b;
    int result;
    std::vector<Hit> hits;
  } cases[] = {
      {"crossing", Line(0, 0, 10, 10), Line(0, 10, 10, 0), 4, {{5, 5, 0.5, 0.5}}},
      {"crossing, ends exchanged", Line(10, 10, 0, 0), Line(10, 0, 0, 10), 4, {{5, 5, 0.5, 0.5}}},
      {"T-junction on the stem's end", Line(0, 0, 10, 0), Line(4, 0, 4, 10), 4, {{4, 0, 0.4, 0}}},
      {"T-junction beyond the bar", Line(0, 0, 10, 0), Line(14, 2, 14, 10), 4, {{14, 0, 1.4, -0.25}}},
      {"vertical overlap", Line(10, 0, 10, 5), Line(10, 3, 10, 8), 2, {{10, 5, 1, 0.4}, {10, 3, 0.6, 0}}},
      // On one vertical but apart: the inner ends of the gap, each outside
      // one of the segments.
      {"vertical gap", Line(10, 0, 10, 2), Line(10, 5, 10, 8), 2, {{10, 5, 2.5, 0}, {10, 2, 1, -1}}},
      {"vertical, end to end", Line(10, 0, 10, 5), Line(10, 5, 10, 9), 2, {{10, 5, 1, 0}}},
      {"two verticals apart", Line(10, 0, 10, 5), Line(11, 0, 11, 5), 0, {}},
      {"parallel one unit apart", Line(0, 0, 10, 0), Line(0, 1, 10, 1), 0, {}},
      {"collinear overlap", Line(0, 0, 10, 0), Line(5, 0, 15, 0), 2, {{10, 0, 1, 0.5}, {5, 0, 0.5, 0}}},
      {"collinear slanted overlap", Line(0, 0, 10, 5), Line(12, 6, 4, 2), 2, {{10, 5, 1, 0.25}, {4, 2, 0.4, 1}}},
      {"collinear end to end", Line(0, 0, 5, 0), Line(5, 0, 10, 0), 2, {{5, 0, 1, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Found f = LineLine(c.a, c.b);
    EXPECT_EQ(f.result, c.result);
    ASSERT_EQ(f.count, c.hits.size());
    for (unsigned i = 0; i < f.count; ++i) {
      EXPECT_NEAR(f.pts[i].x, c.hits[i].x, 1e-9);
      EXPECT_NEAR(f.pts[i].y, c.hits[i].y, 1e-9);
      EXPECT_NEAR(f.tA[i], c.hits[i].tA, 1e-9);
      EXPECT_NEAR(f.tB[i], c.hits[i].tB, 1e-9);
    }
  }
}

TEST(IntersectLineCubic, RootsByBranch) {
  struct Case {
    const char* name;
    CurveSegment line, cubic;
    int result;
    std::vector<double> roots;  // in the order reported
  } cases[] = {
      // Substituted cubic with one real root: y = 100 t^3 at 12.5.
      {"one crossing of a monotone cubic", Line(0, 12.5, 100, 12.5), EvenX(0, 0, 0, 100), 6, {0.5}},
      // Three real roots, two of them off the arch: largest, smallest, middle.
      {"vertical through the arch",
       Line(50, -10, 50, 200),
       Arch(),
       6,
       {(1 + std::sqrt(3.0)) / 2, (1 - std::sqrt(3.0)) / 2, 0.5}},
      // Substituted quadratic with zero discriminant: the top of the arch.
      {"tangent at the arch's top", Line(0, 75, 100, 75), Arch(), 6, {0.5}},
      // Quadratic with two roots: 300 t (1 - t) = 50.
      {"chord across the arch",
       Line(0, 50, 100, 50),
       Arch(),
       6,
       {(1 - std::sqrt(1.0 / 3.0)) / 2, (1 + std::sqrt(1.0 / 3.0)) / 2}},
      {"line above the arch", Line(0, 80, 100, 80), Arch(), 5, {}},
      // y - 100 = 800 (t - 0.5)^3: a triple root, given as the two equal
      // roots of the vanishing discriminant.
      {"inflection tangent, triple root", Line(0, 100, 100, 100), EvenX(0, 200, 0, 200), 6, {0.5, 0.5}},
      // y - 100 = 1000 (t - 0.2)(t - 0.5)(t - 0.8): the trigonometric
      // formula gives the largest root, then the smallest, then the middle.
      {"three crossings of an S", Line(0, 100, 100, 100), EvenX(20, 240, -40, 180), 6, {0.8, 0.2, 0.5}},
      // A vertical stub shorter than TolEpsilon has no y extent to measure
      // on by the rule, and no x extent either: its parameters come from y.
      {"vertical stub through the arch",
       Line(50, 0, 50, 0.000004),
       Arch(),
       6,
       {(1 + std::sqrt(3.0)) / 2, (1 - std::sqrt(3.0)) / 2, 0.5}},
      // A substituted cubic always has a root, here far outside [0, 1].
      {"far line still a root", Line(0, 1000, 100, 1000), EvenX(20, 240, -40, 180), 6, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Found f = LineCubic(c.line, c.cubic);
    EXPECT_EQ(f.result, c.result);
    if (c.result == 6 && c.roots.empty()) {
      ASSERT_GE(f.count, 1u);
      EXPECT_TRUE(f.tB[0] < 0 || f.tB[0] > 1);
      continue;
    }
    ASSERT_EQ(f.count, c.roots.size());
    for (unsigned i = 0; i < f.count; ++i) {
      EXPECT_NEAR(f.tB[i], c.roots[i], 1e-6) << "root " << i;
      // Every point lies on the cubic at its parameter and on the line.
      EXPECT_NEAR(f.pts[i].x, CubicX(c.cubic, f.tB[i]), 1e-6);
      EXPECT_NEAR(f.pts[i].y, CubicY(c.cubic, f.tB[i]), 1e-6);
      EXPECT_NEAR(f.pts[i].x, c.line.x0 + f.tA[i] * (c.line.x1 - c.line.x0), 1e-6);
      EXPECT_NEAR(f.pts[i].y, c.line.y0 + f.tA[i] * (c.line.y1 - c.line.y0), 1e-6);
    }
  }
}

TEST(IntersectLineCubic, StraightCubicFallsBackToItsChord) {
  const CurveSegment flat = Cubic(0, 10, 10, 10, 20, 10, 30, 10);
  Found apart = LineCubic(Line(0, 0, 30, 0), flat);
  EXPECT_EQ(apart.result, 0);
  EXPECT_EQ(apart.count, 0u);
  Found along = LineCubic(Line(10, 10, 20, 10), flat);
  EXPECT_EQ(along.result, 2);
  EXPECT_EQ(along.count, 2u);
}

TEST(IntersectLineCubic, StraightCubicGetsItsOwnParameterWhereItMeetsTheLine) {
  // Controls bunched at one end: the cubic runs along its chord unevenly,
  // so a share of the chord is no parameter of the cubic.
  struct Case {
    const char* name;
    CurveSegment line, cubic;
  };
  const Case cases[] = {
      {"vertical, controls at the end", Line(1189, 1189, 1189, 453), Cubic(1189, 180, 1189, 1189, 1189, 1189, 1189, 1189)},
      {"horizontal, controls at the start", Line(100, 0, 900, 0), Cubic(0, 0, 0, 0, 0, 0, 1000, 0)},
      {"slanted, controls past the ends", Line(20, 10, 60, 30), Cubic(0, 0, -40, -20, 160, 80, 100, 50)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Found f = LineCubic(c.line, c.cubic);
    ASSERT_GT(f.count, 0u);
    for (unsigned i = 0; i < f.count; ++i) {
      EXPECT_NEAR(CubicX(c.cubic, f.tB[i]), f.pts[i].x, 1e-6) << "point " << i;
      EXPECT_NEAR(CubicY(c.cubic, f.tB[i]), f.pts[i].y, 1e-6) << "point " << i;
      EXPECT_NEAR(c.line.x0 + f.tA[i] * (c.line.x1 - c.line.x0), f.pts[i].x, 1e-6) << "point " << i;
    }
  }
}

TEST(IntersectLineCubic, ZeroLengthLineCrossesNothing) {
  Found f = LineCubic(Line(50, 50, 50, 50), Arch());
  EXPECT_EQ(f.count, 0u);
}

TEST(IntersectWithFilter, SnapsToEndsAndKeepsOnlyCrossingsInTheBox) {
  const CurveSegment arch = Arch();
  double t[9];
  Point2d pts[9];
  unsigned n = 0;
  // Within 0.00025 of the start the crossing becomes the start itself.
  arch.IntersectWithFilter(Line(-10, 0.0002, 10, 0.0002), arch, t, pts, n, 1, 1);
  ASSERT_GE(n, 1u);
  EXPECT_EQ(pts[0].x, 0.0);
  EXPECT_EQ(pts[0].y, 0.0);
  EXPECT_EQ(t[0], 0.0);

  // Both crossings of y = 50 lie inside the arch's end box only when the
  // box is grown to take them; the end box of the arch is flat (y = 0).
  arch.IntersectWithFilter(Line(0, 50, 100, 50), arch, t, pts, n, 1, 1);
  EXPECT_EQ(n, 0u);
  arch.IntersectWithFilter(Line(0, 50, 100, 50), arch, t, pts, n, 1, 0);
  EXPECT_EQ(n, 2u);
  // A reference whose box holds them keeps both.
  const CurveSegment tall = Line(0, 0, 100, 100);
  tall.IntersectWithFilter(Line(0, 50, 100, 50), arch, t, pts, n, 1, 1);
  EXPECT_EQ(n, 2u);
  // Crossings off the segment S are dropped (line-line here).
  tall.IntersectWithFilter(Line(0, 50, 100, 50), Line(0, 0, 10, 10), t, pts, n, 0, 1);
  EXPECT_EQ(n, 0u);
}

TEST(ParamAtX, EndsProbeAndMiss) {
  const CurveSegment arch = Arch();
  double t = -7, y = -7;
  ASSERT_TRUE(CurveSegment::ParamAtX(100.0004, arch, t, y));
  EXPECT_EQ(t, 1.0);
  EXPECT_EQ(y, 0.0);
  ASSERT_TRUE(CurveSegment::ParamAtX(50, arch, t, y));
  EXPECT_NEAR(t, 0.5, 1e-9);
  EXPECT_NEAR(y, 75, 1e-9);
  double x = -7;
  ASSERT_TRUE(CurveSegment::ParamAtY(75, arch, t, x));
  EXPECT_NEAR(t, 0.5, 1e-6);
  EXPECT_NEAR(x, 50, 1e-4);
}

TEST(ParamAtX, NotFoundLeavesOutputsAndSaysSo) {
  double t = -7, y = -7;
  EXPECT_FALSE(CurveSegment::ParamAtX(150, Arch(), t, y));
  EXPECT_EQ(t, -7);
  EXPECT_EQ(y, -7);
  double x = -7;
  EXPECT_FALSE(CurveSegment::ParamAtY(90, Arch(), t, x));
  EXPECT_EQ(x, -7);
}

TEST(Sort4Descending, EveryOrderOfFourValues) {
  std::vector<double> v = {1, 2, 3, 4};
  do {
    double a = v[0], b = v[1], c = v[2], d = v[3];
    CurveSegment::Sort4Descending(a, b, c, d);
    EXPECT_EQ(a, 4);
    EXPECT_EQ(b, 3);
    EXPECT_EQ(c, 2);
    EXPECT_EQ(d, 1);
  } while (std::next_permutation(v.begin(), v.end()));
}

TEST(CurveSegment, PolynomialFormsMatchTheBernsteinCurve) {
  const CurveSegment c = EvenX(20, 240, -40, 180);
  double px[4], py[4];
  c.CubicPolynomial(px, py);
  for (double t : {0.0, 0.3, 1.0}) {
    EXPECT_NEAR(((px[0] * t + px[1]) * t + px[2]) * t + px[3], CubicX(c, t), 1e-9);
    EXPECT_NEAR(((py[0] * t + py[1]) * t + py[2]) * t + py[3], CubicY(c, t), 1e-9);
  }
  double a, b, k;
  Line(1, 2, 4, 6).LineEquation(a, b, k);
  EXPECT_EQ(a * 1 + b * 2 + k, 0);
  EXPECT_EQ(a * 4 + b * 6 + k, 0);
}

TEST(IntersectLineCubic, LongFlatLineMeasuresItsCrossingAlongItsLength) {
  // A line 28,000 long rising by one unit: a root a little off the line
  // would move its y measure by thousands of units along it.
  const CurveSegment line = Line(27947, -1, -1, 0);
  const CurveSegment cubic = Cubic(28013, 28013, 25965, 28013, 28013, 28009, 28013, -147);
  Found f = LineCubic(line, cubic);
  for (unsigned i = 0; i < f.count; ++i) {
    EXPECT_NEAR(line.x0 + f.tA[i] * (line.x1 - line.x0), f.pts[i].x, 1.0) << "point " << i;
    EXPECT_NEAR(line.y0 + f.tA[i] * (line.y1 - line.y0), f.pts[i].y, 1.0) << "point " << i;
  }
}
