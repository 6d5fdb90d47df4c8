#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/CurveTool.h"

namespace {

CurveRecord Line(int x0, int y0, int x1, int y1, int kind = kKindLine) {
  return CurveRecord(static_cast<uint8_t>(kind), Point16(x0, y0), Point16(x1, y1));
}
CurveRecord Cubic(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  return CurveRecord(kKindCubic, Point16(x0, y0), Point16(x1, y1), Point16(x2, y2), Point16(x3, y3));
}
const CurveRecord kArch = Cubic(0, 0, 0, 100, 100, 100, 100, 0);

Point2d At(const CurveRecord& r, double t) {
  if (r.Kind() != kKindCubic)
    return Point2d(r.P(0).X() + t * (r.P(1).X() - r.P(0).X()), r.P(0).Y() + t * (r.P(1).Y() - r.P(0).Y()));
  const double s = 1 - t;
  const double w[4] = {s * s * s, 3 * s * s * t, 3 * s * t * t, t * t * t};
  Point2d p;
  for (int i = 0; i < 4; ++i) {
    p.x += w[i] * r.P(i).X();
    p.y += w[i] * r.P(i).Y();
  }
  return p;
}

}  // namespace

TEST(IntersectRecords, PairsByKind) {
  const double r = (1 - std::sqrt(1.0 / 3.0)) / 2;  // 300 t (1 - t) = 50
  struct Case {
    const char* name;
    CurveRecord r1, r2;
    std::vector<double> t1, t2;
  } cases[] = {
      {"crossing lines", Line(0, 0, 10, 10), Line(0, 10, 10, 0, 9), {0.5}, {0.5}},
      {"parallel lines", Line(0, 0, 10, 0), Line(0, 1, 10, 1), {}, {}},
      {"line across the arch", Line(0, 50, 100, 50), kArch,
       {0.01 * 100 * r * r * (3 - 2 * r), 1 - 0.01 * 100 * r * r * (3 - 2 * r)}, {r, 1 - r}},
      {"arch across the line: lists follow their records", kArch, Line(0, 50, 100, 50),
       {r, 1 - r}, {0.01 * 100 * r * r * (3 - 2 * r), 1 - 0.01 * 100 * r * r * (3 - 2 * r)}},
      // The line touches the arch only at the arch's start (t = 0).
      {"touch at the cubic's start", Line(-10, 0, 10, 0), kArch, {}, {}},
      {"line short of the arch", Line(0, 50, 5, 50), kArch, {}, {}},
      {"arch against the flipped arch", kArch, Cubic(0, 100, 0, 0, 100, 0, 100, 100), {r, 1 - r}, {r, 1 - r}},
      {"quadratic finds nothing", CurveRecord(kKindQuadratic, {0, 0}, {50, 100}, {100, 0}, {100, 0}),
       Line(0, 20, 100, 20), {}, {}},
      {"host curve kind finds nothing", Line(0, 20, 100, 20), CurveRecord(12, {0, 0}, {0, 100}, {100, 100}, {100, 0}),
       {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> t1, t2;
    EXPECT_EQ(CurveTool::IntersectRecords(c.r1, c.r2, &t1, &t2), c.t1.empty() ? 0 : 1);
    ASSERT_EQ(t1.size(), c.t1.size());
    ASSERT_EQ(t2.size(), c.t2.size());
    for (size_t i = 0; i < t1.size(); ++i) {
      EXPECT_NEAR(t1[i], c.t1[i], 5e-3) << i;
      EXPECT_NEAR(t2[i], c.t2[i], 5e-3) << i;
    }
  }
}

TEST(IntersectRecords, CrossingsSortedAsPairsNotListByList) {
  // Both records run against each other, so ascending t1 means descending
  // t2; sorting the lists apart would pair each t1 with the wrong t2.
  struct Case {
    const char* name;
    CurveRecord r1, r2;
    size_t count;
  } cases[] = {
      {"line reversed across an S", Line(100, 100, 0, 100), Cubic(0, 20, 33, 240, 67, -40, 100, 180), 3},
      {"cubic reversed across the arch", kArch, Cubic(100, 100, 100, 0, 0, 0, 0, 100), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> t1, t2;
    ASSERT_EQ(CurveTool::IntersectRecords(c.r1, c.r2, &t1, &t2), 1);
    ASSERT_EQ(t1.size(), c.count);
    ASSERT_EQ(t2.size(), c.count);
    for (size_t i = 0; i < c.count; ++i) {
      if (i > 0) {
        EXPECT_LT(t1[i - 1], t1[i]);
      }
      const Point2d p = At(c.r1, t1[i]), q = At(c.r2, t2[i]);
      EXPECT_LT(std::hypot(p.x - q.x, p.y - q.y), 2.0) << "pair " << i;
    }
  }
}

TEST(IntersectRecords, ListsHoldingEarlierValuesDoNotCountAsACrossing) {
  std::vector<double> t1 = {0.3}, t2 = {0.7};
  EXPECT_EQ(CurveTool::IntersectRecords(Line(0, 0, 10, 0), Line(0, 1, 10, 1), &t1, &t2), 0);
  EXPECT_EQ(CurveTool::IntersectRecords(Line(0, 60, 100, 60), kArch, &t1, &t2), 1);
  EXPECT_EQ(CurveTool::IntersectLineCubicRecords(Line(0, 90, 100, 90), kArch, &t1, &t2), 0);
  EXPECT_EQ(CurveTool::IntersectCubicCubicRecords(kArch, Cubic(0, 200, 30, 300, 60, 300, 100, 200), &t1, &t2), 0);
  EXPECT_EQ(t1.size(), 3u);
  EXPECT_EQ(t2.size(), 3u);
}

TEST(IntersectRecords, IdenticalCubicsGiveMatchingPairsInsideTheWindow) {
  std::vector<double> t1, t2;
  ASSERT_EQ(CurveTool::IntersectRecords(kArch, kArch, &t1, &t2), 1);
  ASSERT_EQ(t1.size(), t2.size());
  ASSERT_LE(t1.size(), 9u);
  for (size_t i = 0; i < t1.size(); ++i) {
    EXPECT_GE(t1[i], 1e-4);
    EXPECT_NEAR(t1[i], t2[i], 1e-6);
  }
}

TEST(IntersectRecords, EarlierValuesStaySortedAndNewPairsStayTogether) {
  // Equal lists are sorted as pairs even when this call finds nothing.
  std::vector<double> t1 = {0.7, 0.3}, t2 = {0.2, 0.6};
  EXPECT_EQ(CurveTool::IntersectRecords(Line(0, 0, 10, 0), Line(0, 1, 10, 1), &t1, &t2), 0);
  EXPECT_EQ(t1, (std::vector<double>{0.3, 0.7}));
  EXPECT_EQ(t2, (std::vector<double>{0.6, 0.2}));

  // Lists of unequal length: the new pairs start at each list's own end and
  // must not be sorted against the values already there.
  const CurveRecord reversed = Cubic(100, 100, 100, 0, 0, 0, 0, 100);
  std::vector<double> u1 = {0.9, 0.8}, u2 = {0.1};
  ASSERT_EQ(CurveTool::IntersectRecords(kArch, reversed, &u1, &u2), 1);
  ASSERT_EQ(u1.size(), 4u);
  ASSERT_EQ(u2.size(), 3u);
  EXPECT_EQ(u1[0], 0.9);
  EXPECT_EQ(u1[1], 0.8);
  EXPECT_EQ(u2[0], 0.1);
  EXPECT_LT(u1[2], u1[3]);
  for (size_t k = 0; k < 2; ++k) {
    const Point2d p = At(kArch, u1[2 + k]), q = At(reversed, u2[1 + k]);
    EXPECT_LT(std::hypot(p.x - q.x, p.y - q.y), 2.0) << "pair " << k;
  }
}
