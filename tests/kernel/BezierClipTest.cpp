#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/BezierClip.h"
#include "kernel/SegmentTestShapes.h"

namespace {

struct Crossings {
  unsigned count = 0;
  double tA[9] = {}, tB[9] = {};
  Point2d pts[9];
};

Crossings CubicCubic(const CurveSegment& a, const CurveSegment& b) {
  Crossings c;
  EXPECT_EQ(CurveSegment::IntersectCubicCubic(a, b, c.tA, c.tB, c.pts, c.count), 1);
  return c;
}

double DistanceOnCurve(const CurveSegment& c, double t, const Point2d& p) {
  return std::hypot(CubicX(c, t) - p.x, CubicY(c, t) - p.y);
}

// Every reported point is whole, reported once, and both of its parameters
// put their curve within truncation reach of it.
void ExpectConsistent(const CurveSegment& a, const CurveSegment& b, const Crossings& c) {
  ASSERT_LE(c.count, 9u);
  for (unsigned i = 0; i < c.count; ++i) {
    EXPECT_EQ(c.pts[i].x, std::trunc(c.pts[i].x));
    EXPECT_EQ(c.pts[i].y, std::trunc(c.pts[i].y));
    EXPECT_LT(DistanceOnCurve(a, c.tA[i], c.pts[i]), 1.5) << "point " << i << " on A";
    EXPECT_LT(DistanceOnCurve(b, c.tB[i], c.pts[i]), 1.5) << "point " << i << " on B";
    for (unsigned j = 0; j < i; ++j)
      EXPECT_FALSE(c.pts[i].x == c.pts[j].x && c.pts[i].y == c.pts[j].y) << "point " << i << " twice";
  }
}

}  // namespace

TEST(IntersectCubicCubic, CrossingsOfHandWorkedPairs) {
  const double r = (1 - std::sqrt(1.0 / 3.0)) / 2;  // 300 t (1 - t) = 50 on the arch
  struct Hit {
    double x, y, tA, tB;
  };
  struct Case {
    const char* name;
    CurveSegment a, b;
    std::vector<Hit> hits;
  } cases[] = {
      {"arch against the flipped arch",
       Arch(),
       Cubic(0, 100, 0, 0, 100, 0, 100, 100),
       {{100 * r * r * (3 - 2 * r), 50, r, r}, {100 - 100 * r * r * (3 - 2 * r), 50, 1 - r, 1 - r}}},
      {"arch against a straight cubic",
       Arch(),
       EvenX(50, 50, 50, 50),
       {{100 * r * r * (3 - 2 * r), 50, r, 0.01 * 100 * r * r * (3 - 2 * r)},
        {100 - 100 * r * r * (3 - 2 * r), 50, 1 - r, 1 - 0.01 * 100 * r * r * (3 - 2 * r)}}},
      {"two straight cubics", Cubic(0, 0, 10, 10, 20, 20, 30, 30), Cubic(0, 30, 10, 20, 20, 10, 30, 0),
       {{15, 15, 0.5, 0.5}}},
      {"arch far from a cubic", Arch(), Cubic(0, 200, 30, 300, 60, 300, 100, 200), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Crossings got = CubicCubic(c.a, c.b);
    ExpectConsistent(c.a, c.b, got);
    ASSERT_EQ(got.count, c.hits.size());
    for (unsigned i = 0; i < got.count; ++i) {
      // Truncation moves a point down to the unit below.
      EXPECT_NEAR(got.pts[i].x, c.hits[i].x, 1.0);
      EXPECT_NEAR(got.pts[i].y, c.hits[i].y, 1.0);
      // The parameters are those of the crossing itself, not of the
      // truncated point.
      EXPECT_NEAR(got.tA[i], c.hits[i].tA, 1e-6);
      EXPECT_NEAR(got.tB[i], c.hits[i].tB, 1e-6);
    }
  }
}

TEST(IntersectCubicCubic, NearTangentCrossingsGetTheirOwnParameters) {
  // 300 t (1 - t) = 74.9: two crossings 0.037 apart in t, where the clipping
  // alone settles a parameter only to within its half-unit acceptance.
  const double d = std::sqrt(0.25 - 74.9 / 300);
  Crossings got = CubicCubic(Arch(), EvenX(74.9, 74.9, 74.9, 74.9));
  ASSERT_EQ(got.count, 2u);
  EXPECT_NEAR(got.tA[0], 0.5 - d, 1e-6);
  EXPECT_NEAR(got.tA[1], 0.5 + d, 1e-6);
  for (unsigned i = 0; i < 2; ++i) EXPECT_NEAR(got.tB[i], CubicX(Arch(), got.tA[i]) / 100, 1e-6);
}

TEST(IntersectCubicCubic, CurveAlongTheProbeDiagonalGetsItsTrueParameter) {
  // The first cubic runs along (1, 1), the direction of the diagonal probe
  // through a reported point: its parameter comes from the clipping.
  const CurveSegment diagonal = Cubic(0, 0, 30, 30, 60, 60, 90, 90);
  const CurveSegment anti = Cubic(0, 90, 30, 60, 60, 30, 90, 0);
  Crossings got = CubicCubic(diagonal, anti);
  ASSERT_EQ(got.count, 1u);
  EXPECT_NEAR(got.pts[0].x, 45, 1.0);
  EXPECT_NEAR(got.tA[0], 0.5, 1e-3);
  EXPECT_NEAR(got.tB[0], 0.5, 1e-3);
}

TEST(IntersectCubicCubic, IdenticalCubicsStayInNineSlotsAndReportEachPointOnce) {
  const CurveSegment shapes[] = {Arch(), Cubic(0, 0, 150, 0, -50, 100, 100, 100),
                                 Cubic(0, 0, 100, 100, 0, 100, 100, 0)};
  for (const CurveSegment& s : shapes) {
    Crossings got = CubicCubic(s, s);
    ExpectConsistent(s, s, got);
    ASSERT_GE(got.count, 2u);
    for (unsigned i = 0; i < got.count; ++i) EXPECT_NEAR(got.tA[i], got.tB[i], 1e-6);
  }
  // The arch: its two pieces overlap themselves; their ends are the points.
  Crossings arch = CubicCubic(Arch(), Arch());
  ASSERT_EQ(arch.count, 3u);
  const double ends[3][3] = {{0, 0, 0}, {50, 75, 0.5}, {100, 0, 1}};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(arch.pts[i].x, ends[i][0]);
    EXPECT_EQ(arch.pts[i].y, ends[i][1]);
    EXPECT_NEAR(arch.tA[i], ends[i][2], 1e-9);
  }
}

TEST(IntersectCubicCubic, OverlapReportsTheEndsOfTheCommonStretch) {
  CurveSegment middle;
  Arch().SubSegment(0.25, 0.75, middle);
  Crossings got = CubicCubic(Arch(), middle);
  ExpectConsistent(Arch(), middle, got);
  ASSERT_EQ(got.count, 3u);
  EXPECT_NEAR(got.tA[0], 0.25, 1e-6);
  EXPECT_NEAR(got.tB[0], 0.0, 1e-6);
  EXPECT_NEAR(got.tA[2], 0.75, 1e-6);
  EXPECT_NEAR(got.tB[2], 1.0, 1e-6);
}

TEST(SplitAtExtremaAndInflections, PieceBoundaries) {
  CurveSegment pieces[14];
  double range[28];
  unsigned n = 99;
  // Monotone and without inflection: no cut.
  EvenX(0, 0, 0, 100).SplitAtExtremaAndInflections(pieces, n, range);
  EXPECT_EQ(n, 0u);
  // The arch turns at its top, t = 0.5, and has no inflection.
  Arch().SplitAtExtremaAndInflections(pieces, n, range);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(range[1], 0.5);
  EXPECT_EQ(pieces[0].x3, 50);
  EXPECT_EQ(pieces[0].y3, 75);
  // An exact cusp: x and y extrema and the inflection all at 0.5; the empty
  // pieces between them go without a bridge.
  Cubic(0, 0, 100, 100, 0, 100, 100, 0).SplitAtExtremaAndInflections(pieces, n, range);
  ASSERT_EQ(n, 2u);
  EXPECT_EQ(range[1], 0.5);
  EXPECT_EQ(range[2], 0.5);
}

TEST(SplitAtExtremaAndInflections, PiecesAreMonotoneAndChainFromStartToEnd) {
  const CurveSegment shapes[] = {Cubic(0, 0, 150, 0, -50, 100, 100, 100),  // S with both x extrema
                                 Cubic(0, 0, 100, 100, 0.01, 100, 100, 0),  // near cusp
                                 Cubic(0, 0, 100, 100, 0.0001, 100, 100, 0), Arch()};
  for (const CurveSegment& s : shapes) {
    CurveSegment pieces[14];
    double range[28];
    unsigned n = 0;
    s.SplitAtExtremaAndInflections(pieces, n, range);
    ASSERT_GE(n, 1u);
    double runX = s.x0, runY = s.y0;
    for (unsigned i = 0; i < n; ++i) {
      const CurveSegment& p = pieces[i];
      const double ex = p.isCubic ? p.x3 : p.x1, ey = p.isCubic ? p.y3 : p.y1;
      EXPECT_NEAR(p.x0, runX, 1e-5) << "piece " << i;
      EXPECT_NEAR(p.y0, runY, 1e-5) << "piece " << i;
      EXPECT_FALSE(std::fabs(ex - p.x0) <= 0.0005 && std::fabs(ey - p.y0) <= 0.0005) << "tiny piece " << i;
      runX = ex;
      runY = ey;
      if (!p.isCubic) continue;
      EXPECT_NEAR(p.x0, CubicX(s, range[2 * i]), 1e-9);
      EXPECT_NEAR(p.x3, CubicX(s, range[2 * i + 1]), 1e-9);
      // Sampled, a piece never turns back in x or in y.
      double px = p.x0, py = p.y0, sx = 0, sy = 0;
      for (int k = 1; k <= 20; ++k) {
        const double qx = CubicX(p, k / 20.0), qy = CubicY(p, k / 20.0);
        const double dx = qx - px, dy = qy - py;
        if (std::fabs(dx) > 1e-9) {
          EXPECT_TRUE(sx == 0 || (dx > 0) == (sx > 0)) << "x turns in piece " << i;
          sx = dx;
        }
        if (std::fabs(dy) > 1e-9) {
          EXPECT_TRUE(sy == 0 || (dy > 0) == (sy > 0)) << "y turns in piece " << i;
          sy = dy;
        }
        px = qx;
        py = qy;
      }
    }
    EXPECT_NEAR(runX, s.x3, 1e-5);
    EXPECT_NEAR(runY, s.y3, 1e-5);
  }
}

TEST(SplitAtExtremaAndInflections, TinyPiecesGiveWayToABridgingLine) {
  // y = 100 t and an x that turns at t = 0.5 and again at 0.5 + 2d with its
  // inflection between: two pieces 0.0002 long are dropped, and the 0.0004
  // gap they leave is bridged by a line.
  const double d = 2e-6, ti = 0.5 + d;
  const double a = 100, b = -300 * ti, c = 300 * ti * ti - 300 * d * d, e = -100 * ti * ti * ti + 300 * d * d * ti + 50;
  const double p1 = e + c / 3, p2 = b / 3 + 2 * p1 - e;
  const CurveSegment s = Cubic(e, 0, p1, 100.0 / 3, p2, 200.0 / 3, a + b + c + e, 100);
  CurveSegment pieces[14];
  double range[28];
  unsigned n = 0;
  s.SplitAtExtremaAndInflections(pieces, n, range);
  ASSERT_EQ(n, 3u);
  EXPECT_EQ(pieces[0].isCubic, 1);
  EXPECT_EQ(pieces[1].isCubic, 0);
  EXPECT_EQ(pieces[2].isCubic, 1);
  EXPECT_EQ(pieces[1].x0, pieces[0].x3);
  EXPECT_EQ(pieces[1].y0, pieces[0].y3);
  EXPECT_EQ(pieces[1].x1, pieces[2].x0);
  EXPECT_EQ(pieces[1].y1, pieces[2].y0);
  EXPECT_NEAR(pieces[1].y1 - pieces[1].y0, 0.0004, 1e-9);
  // The bridge covers the parameters of the dropped pieces.
  EXPECT_EQ(range[2], range[1]);
  EXPECT_EQ(range[3], range[4]);
}

TEST(FatLineClip, KeepsThePartOfACurveInsideTheBand) {
  // Band of the bulge above y = 0: [0, 3/4 of 10].
  const CurveSegment p = Cubic(0, 0, 33, 10, 67, 10, 100, 0);
  double iv[2];
  ASSERT_EQ(CurveSegment::FatLineClip(p, Cubic(50, -30, 50, 0, 50, 30, 50, 60), iv), 1);
  EXPECT_NEAR(iv[0], 1.0 / 3.0, 1e-12);
  EXPECT_NEAR(iv[1], 1.0 / 3.0 + 7.5 / 90.0, 1e-12);
  EXPECT_EQ(CurveSegment::FatLineClip(p, Cubic(0, 20, 30, 20, 60, 21, 100, 22), iv), 0);
  ASSERT_EQ(CurveSegment::FatLineClip(p, Cubic(10, 1, 30, 2, 60, 3, 90, 4), iv), 1);
  EXPECT_EQ(iv[0], 0.0);
  EXPECT_EQ(iv[1], 1.0);
}

TEST(CurveSegment, SubCurvesAndHalvesFollowTheCurve) {
  const CurveSegment s = Cubic(0, 0, 150, 0, -50, 100, 100, 100);
  CurveSegment sub;
  s.SubSegment(0.2, 0.6, sub);
  EXPECT_EQ(sub.isCubic, 1);
  for (double u : {0.0, 0.25, 0.5, 1.0}) {
    EXPECT_NEAR(CubicX(sub, u), CubicX(s, 0.2 + 0.4 * u), 1e-9);
    EXPECT_NEAR(CubicY(sub, u), CubicY(s, 0.2 + 0.4 * u), 1e-9);
  }
  CurveSegment left, right;
  CurveSegment::SplitHalf(s, left, right);
  EXPECT_NEAR(CubicX(left, 0.5), CubicX(s, 0.25), 1e-9);
  EXPECT_NEAR(CubicY(right, 0.5), CubicY(s, 0.75), 1e-9);
  EXPECT_EQ(left.x3, right.x0);
}

TEST(OverlapTest, AxisParallelPiecesReportTheirCommonEnds) {
  const CurveSegment up = Cubic(10, 0, 10, 10, 10, 20, 10, 30);
  const CurveSegment down = Cubic(10, 30, 10, 20, 10, 10, 10, 0);
  double tA[2], tB[2];
  Point2d pts[2];
  ASSERT_EQ(CurveSegment::OverlapTest(up, down, tA, tB, pts, 0.0005), 1);
  EXPECT_EQ(pts[0].y, 0);
  EXPECT_EQ(tA[0], 0);
  EXPECT_EQ(tB[0], 1);
  EXPECT_EQ(pts[1].y, 30);
  EXPECT_EQ(tB[1], 0);
  EXPECT_EQ(CurveSegment::OverlapTest(up, Cubic(11, 0, 11, 10, 11, 20, 11, 30), tA, tB, pts, 0.0005), 0);
}

TEST(IntersectCubicCubic, CrossingJustInsideAPieceEndIsFound) {
  // Each crossing lies a hair past the extremum where one cubic is cut, so
  // the clipped chords meet just outside the piece's range.
  struct Case {
    CurveSegment a, b;
    double x, y, tA, tB;
  } cases[] = {
      {Cubic(171, 170, 254, 399, 15, 121, 68, 24), Cubic(41, 11, 115, 196, 177, 331, 296, 209), 60.244, 58.393,
       0.89855, 0.08772},
      {Cubic(124, 356, 127, 144, 295, 88, 73, 294), Cubic(238, 52, 129, 375, 59, 61, 242, 317), 187.724, 166.032,
       0.60582, 0.16673},
  };
  for (const Case& c : cases) {
    Crossings got = CubicCubic(c.a, c.b);
    ExpectConsistent(c.a, c.b, got);
    bool seen = false;
    for (unsigned i = 0; i < got.count; ++i) {
      if (std::fabs(got.pts[i].x - c.x) > 1.5 || std::fabs(got.pts[i].y - c.y) > 1.5) continue;
      seen = true;
      EXPECT_NEAR(got.tA[i], c.tA, 5e-3);
      EXPECT_NEAR(got.tB[i], c.tB, 5e-3);
    }
    EXPECT_TRUE(seen) << "crossing near (" << c.x << ", " << c.y << ")";
  }
}

TEST(IntersectCubicCubic, FindsEveryClearCrossingOfRandomGlyphSizedPairs) {
  // Reference: the crossings of dense polylines of the two cubics. Only
  // clear crossings count (not grazing, not at the curves' ends, not next to
  // another crossing); every one must be reported, and every reported point
  // must lie near a crossing or a touch of the two curves.
  uint32_t state = 12345;
  auto next = [&state]() {
    state = state * 1103515245u + 12345u;
    return static_cast<double>((state >> 8) % 401);
  };
  const int kSteps = 300;
  for (int pair = 0; pair < 150; ++pair) {
    CurveSegment c[2];
    for (CurveSegment& s : c) s = Cubic(next(), next(), next(), next(), next(), next(), next(), next());
    std::vector<Point2d> poly[2];
    for (int k = 0; k < 2; ++k)
      for (int i = 0; i <= kSteps; ++i) poly[k].push_back(Point2d(CubicX(c[k], double(i) / kSteps), CubicY(c[k], double(i) / kSteps)));
    struct Ref {
      Point2d p;
      double sine, tA, tB;
    };
    std::vector<Ref> refs;
    for (int i = 0; i < kSteps; ++i) {
      for (int j = 0; j < kSteps; ++j) {
        const Point2d &a0 = poly[0][i], &a1 = poly[0][i + 1], &b0 = poly[1][j], &b1 = poly[1][j + 1];
        const double dax = a1.x - a0.x, day = a1.y - a0.y, dbx = b1.x - b0.x, dby = b1.y - b0.y;
        const double den = dax * dby - day * dbx;
        if (den == 0) continue;
        const double s = ((b0.x - a0.x) * dby - (b0.y - a0.y) * dbx) / den;
        const double u = ((b0.x - a0.x) * day - (b0.y - a0.y) * dax) / den;
        if (s < 0 || s >= 1 || u < 0 || u >= 1) continue;
        refs.push_back({Point2d(a0.x + s * dax, a0.y + s * day), std::fabs(den) / std::hypot(dax, day) / std::hypot(dbx, dby),
                        (i + s) / kSteps, (j + u) / kSteps});
      }
    }
    Crossings got = CubicCubic(c[0], c[1]);
    ExpectConsistent(c[0], c[1], got);
    for (const Ref& r : refs) {
      bool alone = true;
      for (const Ref& o : refs)
        if (&o != &r && std::hypot(o.p.x - r.p.x, o.p.y - r.p.y) < 5) alone = false;
      if (r.sine < 0.1 || !alone || r.tA < 0.01 || r.tA > 0.99 || r.tB < 0.01 || r.tB > 0.99) continue;
      bool seen = false;
      for (unsigned i = 0; i < got.count; ++i)
        seen = seen || (std::fabs(got.pts[i].x - r.p.x) < 1.5 && std::fabs(got.pts[i].y - r.p.y) < 1.5);
      EXPECT_TRUE(seen) << "pair " << pair << ": crossing at (" << r.p.x << ", " << r.p.y << ") missed";
    }
  }
}

TEST(ClipHelpers, BoxesFlatnessAndPointsOnACurve) {
  // Boxes of the two ends only, apart by more than 0.0005 in x or y.
  const CurveSegment unit = Cubic(0, 0, 1, 0, 2, 0, 3, 3);
  struct BoxCase {
    CurveSegment other;
    int overlap;
  } boxes[] = {
      {Cubic(3.0004, 0, 4, 1, 5, 1, 6, 2), 1},
      {Cubic(3.0006, 0, 4, 1, 5, 1, 6, 2), 0},
      {Cubic(0, -2, 1, -1, 2, -1, 3, -0.0006), 0},
      {Cubic(-1, -1, 1, 1, 2, 2, 4, 4), 1},
  };
  for (const BoxCase& b : boxes) {
    EXPECT_EQ(CurveSegment::BoxesOverlap(unit, b.other), b.overlap) << b.other.x0 << "," << b.other.y3;
    EXPECT_EQ(CurveSegment::BoxesOverlap(b.other, unit), b.overlap);
  }
  // Flat: a narrow chord in either axis, or controls within tol of the chord.
  EXPECT_EQ(CurveSegment::IsFlat(Cubic(0, 0, 5, 40, 5, 60, 0.2, 100), 0.25), 1);
  EXPECT_EQ(CurveSegment::IsFlat(Cubic(0, 0, 10, 10.2, 20, 19.9, 30, 30), 0.25), 1);
  CurveSegment rising, falling;
  CurveSegment::SplitHalf(Arch(), rising, falling);
  EXPECT_EQ(CurveSegment::IsFlat(rising, 0.25), 0);

  // The arch at t = 0.25 is (15.625, 56.25), the middle of its rising half.
  double t[2] = {-1, -1};
  EXPECT_EQ(CurveSegment::PointOnCurveByAxis(Line(15.625, 56.45, 0, 0), rising, t), 1);
  EXPECT_NEAR(t[0], 0.5, 5e-3);
  EXPECT_EQ(t[0], t[1]);
  EXPECT_EQ(CurveSegment::PointOnCurveByAxis(Line(15.625, 57.5, 0, 0), rising, t), 0);
}

TEST(ClipIntersect, PastTheDepthLimitGivesUpWithoutPoints) {
  // The rising half of the arch and the falling half of the flipped arch
  // cross once, near (11.5, 50).
  CurveSegment a, b, rest;
  CurveSegment::SplitHalf(Arch(), a, rest);
  CurveSegment::SplitHalf(Cubic(0, 100, 0, 0, 100, 0, 100, 100), b, rest);
  double ta[9], tb[9];
  Point2d pts[9];
  ClipCurve ca, cb;
  ca.curve = a;
  ca.params = ta;
  cb.curve = b;
  cb.params = tb;
  unsigned count = 0, depth = kClipMaxDepth;
  int overlap = 0;
  EXPECT_EQ(a.ClipIntersect(ca, cb, pts, count, overlap, depth, 0, 0), 12);
  EXPECT_EQ(count, 0u);
  depth = 0;
  EXPECT_EQ(a.ClipIntersect(ca, cb, pts, count, overlap, depth, 0, 0), 0);
  EXPECT_EQ(depth, 0u);
  ASSERT_EQ(count, 1u);
  EXPECT_NEAR(pts[0].y, 50, 0.5);
}

TEST(ClipIntersect, EmptyClipsGiveTheirDepthBack) {
  // The rising half of the arch against a cubic lying wholly above its fat
  // line: the first clip is empty and the counter must come back to where
  // it was, or every branch that ends this way would eat into the limit.
  CurveSegment a, rest;
  CurveSegment::SplitHalf(Arch(), a, rest);
  const CurveSegment far = Cubic(0, 300, 30, 310, 60, 320, 90, 330);
  double ta[9], tb[9];
  Point2d pts[9];
  ClipCurve ca, cb;
  ca.curve = a;
  ca.params = ta;
  cb.curve = far;
  cb.params = tb;
  unsigned count = 0, depth = 3;
  int overlap = 0;
  EXPECT_EQ(a.ClipIntersect(ca, cb, pts, count, overlap, depth, 0, 0), 0);
  EXPECT_EQ(count, 0u);
  EXPECT_EQ(depth, 3u);
}

TEST(IntersectCubicCubic, CrossingsBehindManyEmptyClipsAreKept) {
  // Pairs whose clipping splits often, with many branches that end in an
  // empty clip; a counter that kept those levels ran past the limit and
  // threw away the pair's crossings.
  struct Case {
    CurveSegment a, b;
    std::vector<Point2d> near;
  } cases[] = {
      {Cubic(137, 264, 149, 7, 372, 283, 259, 179), Cubic(113, 71, 353, 261, 226, 95, 162, 172), {{197, 150}}},
      {Cubic(251, 278, 194, 37, 107, 250, 33, 314), Cubic(299, 377, 308, 50, 246, 129, 132, 190),
       {{169, 168}, {151, 179}}},
  };
  for (const Case& c : cases) {
    Crossings got = CubicCubic(c.a, c.b);
    ExpectConsistent(c.a, c.b, got);
    for (const Point2d& p : c.near) {
      bool seen = false;
      for (unsigned i = 0; i < got.count; ++i)
        seen = seen || (std::fabs(got.pts[i].x - p.x) <= 1 && std::fabs(got.pts[i].y - p.y) <= 1);
      EXPECT_TRUE(seen) << "crossing near (" << p.x << ", " << p.y << ")";
    }
  }
}

TEST(IntersectCubicCubic, PointCubicAtTheEndOfAStraightCubicMeetsItThereOnly) {
  // A cubic shrunk to one point at the start of a straight 800-unit cubic
  // shares no stretch with it: whatever comes back must lie on both.
  const CurveSegment point = Cubic(100, 300, 100, 300, 100, 300, 100, 300);
  const CurveSegment cases[] = {
      Cubic(100, 300, 366, 300, 633, 300, 900, 300),  // horizontal, from the point
      Cubic(900, 300, 633, 300, 366, 300, 100, 300),  // horizontal, toward it
      Cubic(100, 300, 100, 566, 100, 833, 100, 1100),  // vertical, from the point
  };
  for (const CurveSegment& straight : cases) {
    SCOPED_TRACE(straight.x3);
    ExpectConsistent(straight, point, CubicCubic(straight, point));
    ExpectConsistent(point, straight, CubicCubic(point, straight));
  }
  double tA[2], tB[2];
  Point2d pts[2];
  for (const CurveSegment& straight : cases)
    EXPECT_EQ(CurveSegment::OverlapTest(straight, point, tA, tB, pts, 0.0005), 0);
  // A point at the end of an equally short piece still coincides with it.
  EXPECT_EQ(CurveSegment::OverlapTest(point, point, tA, tB, pts, 0.0005), 1);
}

TEST(IntersectCubicCubic, StraightCubicWithControlsAtItsEndGetsItsOwnParameters) {
  // A straight cubic whose controls sit on its end runs unevenly along its
  // chord and stops there: a share of the chord is no parameter of it.
  const CurveSegment straight = Cubic(236, 674, -256, -256, -256, -256, -256, -256);
  const CurveSegment arc = Cubic(1115, 836, 123, 844, -220, -16, -256, -256);
  ExpectConsistent(arc, straight, CubicCubic(arc, straight));
  ExpectConsistent(straight, arc, CubicCubic(straight, arc));
}
