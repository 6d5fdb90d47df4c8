#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/CurveTool.h"
#include "kernel/SegmentTestShapes.h"

namespace {

double Cubic3(const double c[4], double t) { return ((c[0] * t + c[1]) * t + c[2]) * t + c[3]; }

CurveRecord LineRecord(int x0, int y0, int x1, int y1, int kind = kKindLine) {
  return CurveRecord(static_cast<uint8_t>(kind), Point16(x0, y0), Point16(x1, y1));
}

}  // namespace

TEST(SolveCubic, RootsInTheOrderOfEachBranch) {
  struct Case {
    const char* name;
    double coeff[4];
    std::vector<double> roots;
  } cases[] = {
      {"three roots, trigonometric order", {1, -6, 11, -6}, {1, 3, 2}},
      {"triple root", {1, -3, 3, -1}, {1}},
      {"one real root", {1, 0, 0, -8}, {2}},
      {"double root: single first, then the pair", {1, -4, 5, -2}, {2, 1, 1}},
      {"quadratic with two roots", {0, 1, 0, -1}, {1, -1}},
      {"quadratic without roots", {0, 1, 0, 1}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double roots[3] = {-9, -9, -9};
    int count = -1;
    CurveTool::SolveCubic(c.coeff, roots, count);
    ASSERT_EQ(count, static_cast<int>(c.roots.size()));
    for (int i = 0; i < count; ++i) EXPECT_NEAR(roots[i], c.roots[i], 1e-9) << "root " << i;
  }
}

TEST(SolveCubic, NearTripleRootStillFindsTheRealRoot) {
  // The absolute thresholds take t^3 - 3t^2 + 3.001t - 1 for a double root
  // and report 4 and -0.5, neither of which is a root.
  const double coeff[4] = {1, -3, 3.001, -1};
  double roots[3];
  int count = 0;
  CurveTool::SolveCubic(coeff, roots, count);
  ASSERT_GE(count, 1);
  for (int i = 0; i < count; ++i) EXPECT_NEAR(Cubic3(coeff, roots[i]), 0.0, 1e-9);
  EXPECT_NEAR(roots[0], 0.9033, 1e-3);
}

TEST(SolveCubic, EveryReportedRootSatisfiesItsCubic) {
  // Cubics with clustered roots, where the closed forms are weakest.
  const double clusters[][3] = {{0.5, 0.5, 0.5001}, {0.2, 0.2001, 0.9}, {1e-3, 0, 2e-3}, {0.3, 0.30001, 0.30002}};
  for (const auto& r : clusters) {
    const double coeff[4] = {1, -(r[0] + r[1] + r[2]), r[0] * r[1] + r[0] * r[2] + r[1] * r[2], -r[0] * r[1] * r[2]};
    double roots[3];
    int count = 0;
    CurveTool::SolveCubic(coeff, roots, count);
    ASSERT_GE(count, 1);
    for (int i = 0; i < count; ++i) {
      // Coefficients of order 1: a residual below a millionth, and near one
      // of the roots the cubic was built from.
      EXPECT_NEAR(Cubic3(coeff, roots[i]), 0.0, 1e-6) << r[0] << " root " << i;
      EXPECT_LT(std::fmin(std::fabs(roots[i] - r[0]), std::fmin(std::fabs(roots[i] - r[1]), std::fabs(roots[i] - r[2]))),
                1e-3);
    }
  }
}

TEST(SolveCubic, SmallLeadingCoefficientIsStillACubic) {
  // Below 1e-4 the cubic term is dropped for the quadratic; where that
  // quadratic has no root or its roots miss the cubic, the cubic's own
  // roots are reported.
  struct Case {
    const char* name;
    double coeff[4];
    double someRoot;
  } cases[] = {
      {"quadratic part without roots", {5e-5, 1, 0, 1}, -20000.00005},
      {"quadratic roots that miss the cubic", {5e-5, 1, 0, -1}, 0.999975},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double roots[3];
    int count = 0;
    CurveTool::SolveCubic(c.coeff, roots, count);
    ASSERT_GE(count, 1);
    bool seen = false;
    for (int i = 0; i < count; ++i) {
      const double scale = std::fabs(c.coeff[0] * roots[i] * roots[i] * roots[i]) + std::fabs(c.coeff[1] * roots[i] * roots[i]) + 1;
      EXPECT_NEAR(Cubic3(c.coeff, roots[i]) / scale, 0.0, 1e-9) << "root " << i;
      seen = seen || std::fabs(roots[i] - c.someRoot) < 1e-4;
    }
    EXPECT_TRUE(seen);
  }
}

TEST(SolveQuadratic, RootsAndTheirAbsence) {
  double r0 = -9, r1 = -9;
  EXPECT_EQ(CurveTool::SolveQuadratic(1, -3, 2, r0, r1), 1);
  EXPECT_EQ(r0, 2);
  EXPECT_EQ(r1, 1);
  EXPECT_EQ(CurveTool::SolveQuadratic(0, 2, -1, r0, r1), 1);
  EXPECT_EQ(r0, 0.5);
  EXPECT_EQ(r1, 0.5);
  r0 = r1 = -9;
  EXPECT_EQ(CurveTool::SolveQuadratic(0, 0, 1, r0, r1), 0);
  EXPECT_EQ(CurveTool::SolveQuadratic(1, 0, 1, r0, r1), 0);
  EXPECT_EQ(r0, -9);
}

TEST(LineAngleDegrees, PiAsThreePointOneFour) {
  struct Case {
    Point16 a, b;
    double degrees;
  } cases[] = {
      {{0, 0}, {10, 10}, (std::atan(-1.0) + 3.1415926) * 180 / 3.14},
      {{0, 0}, {0, 10}, 1.5707963 * 180 / 3.14},
      {{0, 0}, {10, 0}, 0},
      {{0, 0}, {-10, 10}, std::atan(1.0) * 180 / 3.14},
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(CurveTool::LineAngleDegrees(c.a, c.b), c.degrees);
  EXPECT_NEAR(CurveTool::LineAngleDegrees({0, 0}, {10, 10}), 135.068, 1e-3);
}

TEST(AngleBetweenVectors16, RightAngleReversalAndZero) {
  EXPECT_NEAR(CurveTool::AngleBetweenVectors16({1, 0}, {0, 5}), 90.0 * 3.14159265 / 3.1415, 1e-4);
  EXPECT_NEAR(CurveTool::AngleBetweenVectors16({1, 0}, {-4, 0}), 180.0053, 1e-4);
  EXPECT_EQ(CurveTool::AngleBetweenVectors16({100, 1}, {100, 0}), 0.0);
  EXPECT_EQ(CurveTool::AngleBetweenVectors16({0, 0}, {1, 0}), 0.0);
}

TEST(AngleBetweenVectors16, AntiparallelVectorsWhoseCosineRoundsPastMinusOneGiveAHalfTurn) {
  // Find vectors whose computed cosine falls below -1: an unclamped arc
  // cosine turns them into NaN.
  int found = 0;
  for (int x = 1; x < 60 && found < 5; ++x) {
    for (int y = 1; y < 60 && found < 5; ++y) {
      const double l = std::sqrt(double(x) * x + double(y) * y);
      if (!(-(double(x) * x + double(y) * y) / (l * l) < -1.0)) continue;
      ++found;
      EXPECT_NEAR(CurveTool::AngleBetweenVectors16({x, y}, {-x, -y}), 180.0053, 1e-4) << x << "," << y;
    }
  }
  EXPECT_GT(found, 0);
}

TEST(ChordDirectionsAgree, LimitsByReference) {
  const std::vector<Point16> refs = {{1, 0}, {1, 1}};
  struct Case {
    const char* name;
    CurveRecord r1, r2;
    int agree;
  } cases[] = {
      {"both within", LineRecord(0, 0, 100, 4), LineRecord(0, 0, 100, 60), 1},
      {"first past 5 degrees of an axis", LineRecord(0, 0, 100, 10), LineRecord(0, 0, 100, 60), 0},
      {"second past 45 degrees", LineRecord(0, 0, 100, 4), LineRecord(0, 0, 0, 100), 0},
      {"cubic chord is P3 - P0",
       CurveRecord(kKindCubic, {0, 0}, {50, 80}, {80, 80}, {100, 2}),
       LineRecord(0, 0, 100, 60), 1},
      // A reversed chord is half a turn away, never within a limit.
      {"reversed chord", LineRecord(100, 0, 0, 0), LineRecord(0, 0, 100, 100), 0},
      {"reversed second chord", LineRecord(0, 0, 100, 0), LineRecord(70, 70, 0, 0), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CurveTool::ChordDirectionsAgree(c.r1, c.r2, &refs), c.agree) << c.name;
  const std::vector<Point16> one = {{1, 0}};
  EXPECT_EQ(CurveTool::ChordDirectionsAgree(LineRecord(0, 0, 1, 0), LineRecord(0, 0, 1, 0), &one), 0);
}

TEST(LineGeometry, FeetNormalsAndOffsets) {
  auto expectPoint = [](Point2d p, double x, double y) {
    EXPECT_NEAR(p.x, x, 1e-6);
    EXPECT_NEAR(p.y, y, 1e-6);
  };
  expectPoint(CurveTool::FootOfPerpendicular({0, 0}, {10, 0}, {3, 7}), 3, 0);
  expectPoint(CurveTool::FootOfPerpendicular({0, 0}, {10, 10}, {10, 0}), 5, 5);
  expectPoint(CurveTool::FootOfPerpendicular({4, 4}, {4, 4}, {10, 0}), 4, 4);
  expectPoint(CurveTool::NormalsIntersection({0, 0}, {10, 0}, {0, 10}), 10, 10);
  // The clockwise side of (0, 0) -> (1, 0) is toward negative y.
  expectPoint(CurveTool::OffsetPointClockwise16({0, 0}, {1, 0}, {5, 5}, 2), 5, 3);
}

TEST(PointAlongDirection, TruncatesTowardZero) {
  EXPECT_EQ(CurveTool::PointAlongDirection({0, 0}, {3, 4}, {10, 10}, 5), Point16(13, 14));
  EXPECT_EQ(CurveTool::PointAlongDirection({0, 0}, {3, 4}, {10, 10}, 2.5), Point16(11, 12));
  EXPECT_EQ(CurveTool::PointAlongDirection({0, 0}, {3, 4}, {0, 0}, -2.5), Point16(-1, -2));
  EXPECT_EQ(CurveTool::PointAlongDirection({7, 7}, {7, 7}, {1, 2}, 5), Point16(1, 2));
}

TEST(LineRecords, StraddleAndCrossing) {
  struct Case {
    const char* name;
    CurveRecord r1, r2;
    bool cross;
    double x, y, t2;
  } cases[] = {
      {"X", LineRecord(0, 0, 10, 10), LineRecord(0, 10, 10, 0), true, 5, 5, 0.5},
      {"stem on the bar, pointing counter-clockwise", LineRecord(0, 0, 10, 0), LineRecord(5, 0, 5, 10), false, 0, 0, 0},
      {"stem on the bar, pointing clockwise", LineRecord(0, 0, 10, 0), LineRecord(5, 0, 5, -10), true, 5, 0, 0},
      {"vertical r2 measured on y", LineRecord(0, 5, 10, 5), LineRecord(3, 0, 3, 20, 7), true, 3, 5, 0.25},
      {"apart", LineRecord(0, 0, 10, 0), LineRecord(0, 5, 10, 6), false, 0, 0, 0},
      {"parallel", LineRecord(0, 0, 10, 0), LineRecord(0, 1, 10, 1), false, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Point2d p(-1, -1);
    double t2 = -1;
    ASSERT_EQ(CurveTool::IntersectLineRecords(c.r1, c.r2, &p, &t2), c.cross);
    if (!c.cross) {
      EXPECT_EQ(t2, -1);
      continue;
    }
    EXPECT_NEAR(p.x, c.x, 1e-9);
    EXPECT_NEAR(p.y, c.y, 1e-9);
    EXPECT_NEAR(t2, c.t2, 1e-9);
  }
}

TEST(RecordToSegment, FillsByKindAndLeavesOthers) {
  CurveSegment s = Cubic(9, 9, 9, 9, 9, 9, 9, 9);
  CurveTool::RecordToSegment(CurveRecord(6, {1, 2}, {3, 4}, {5, 6}, {7, 8}), &s);
  EXPECT_EQ(s.x0, 1);
  EXPECT_EQ(s.y1, 4);
  EXPECT_EQ(s.x2, 9);
  CurveTool::RecordToSegment(CurveRecord(kKindCubic, {1, 2}, {3, 4}, {5, 6}, {7, 8}), &s);
  EXPECT_EQ(s.x2, 5);
  EXPECT_EQ(s.y3, 8);
  CurveTool::RecordToSegment(CurveRecord(kKindQuadratic, {0, 0}, {0, 0}, {0, 0}, {0, 0}), &s);
  EXPECT_EQ(s.x0, 1);
}

TEST(FirstSegmentIntersection, FirstRootInsideBothWindows) {
  Point2d p(-1, -1);
  double t = -1;
  // Roots 1.366 and -0.366 lie off the arch; 0.5 is taken.
  ASSERT_EQ(CurveTool::FirstSegmentIntersection(Line(50, -10, 50, 200), Arch(), &p, &t), 1);
  EXPECT_NEAR(t, 0.5, 1e-9);
  EXPECT_NEAR(p.y, 75, 1e-9);
  p = Point2d(-1, -1);
  t = -1;
  EXPECT_EQ(CurveTool::FirstSegmentIntersection(Line(50, -10, 50, 50), Arch(), &p, &t), 0);
  EXPECT_EQ(t, -1);
  EXPECT_EQ(p.x, -1);
}

TEST(Polygons, AreaOrientationAndInside) {
  const std::vector<Point2d> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  EXPECT_EQ(CurveTool::PolygonArea2(&square), 200);
  EXPECT_TRUE(CurveTool::IsCounterClockwise(&square));
  const std::vector<Point2d> reversed(square.rbegin(), square.rend());
  EXPECT_FALSE(CurveTool::IsCounterClockwise(&reversed));
  const std::vector<Point2d> none;
  EXPECT_EQ(CurveTool::PolygonArea2(&none), 0);
  std::vector<double> xs = {0, 10, 10, 0}, ys = {0, 0, 10, 10};
  EXPECT_TRUE(CurveTool::PointInPolygon(4, &xs, &ys, 5, 5));
  EXPECT_FALSE(CurveTool::PointInPolygon(4, &xs, &ys, 15, 5));
  EXPECT_FALSE(CurveTool::PointInPolygon(4, &xs, &ys, 5, -1));
  EXPECT_FALSE(CurveTool::PointInPolygon(9, &xs, &ys, 5, 5));
}

TEST(ConvexHullOfPolyline, HullsOfShapes) {
  auto hullOf = [](const std::vector<Point2d>& pts, std::vector<Point2d>& out) {
    out.assign(pts.size() + 1, Point2d(-99, -99));
    const int n = CurveTool::ConvexHullOfPolyline(pts.data(), static_cast<int>(pts.size()), out.data());
    out.resize(n + 1);
    return n;
  };
  std::vector<Point2d> out;
  // Square with a point inside.
  ASSERT_EQ(hullOf({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {5, 5}}, out), 4);
  EXPECT_EQ(out.front().x, out.back().x);
  EXPECT_EQ(out.front().y, out.back().y);
  // A C-shape walked from the inside of its mouth: the mouth and the points
  // on the open right edge are not vertices.
  const std::vector<Point2d> c = {{10, 2}, {2, 2}, {2, 8}, {10, 8}, {10, 10}, {0, 10}, {0, 0}, {10, 0}};
  ASSERT_EQ(hullOf(c, out), 4);
  for (const Point2d& p : out) EXPECT_TRUE((p.x == 0 || p.x == 10) && (p.y == 0 || p.y == 10)) << p.x << "," << p.y;
  for (size_t i = 0; i + 2 < out.size(); ++i) {
    const double cross = (out[i + 1].x - out[i].x) * (out[i + 2].y - out[i].y) -
                         (out[i + 1].y - out[i].y) * (out[i + 2].x - out[i].x);
    EXPECT_GT(cross, 0) << "turn at " << i + 1;
  }
}

TEST(ConvexHullOfPolyline, CollinearInputStaysInsideItsDeque) {
  std::vector<Point2d> line;
  for (int i = 0; i < 12; ++i) line.push_back(Point2d(i, 2 * i));
  std::vector<Point2d> out(line.size() + 1);
  const int n = CurveTool::ConvexHullOfPolyline(line.data(), static_cast<int>(line.size()), out.data());
  ASSERT_EQ(n, 2);
  // The two extremes, closed.
  EXPECT_EQ(out[0].x, out[2].x);
  EXPECT_EQ(std::fabs(out[0].x - out[1].x), 11);
}

TEST(ConvexHullOfPolyline, FewerThanThreePointsComeBackClosed) {
  const Point2d two[2] = {{1, 1}, {4, 5}};
  Point2d out[3];
  ASSERT_EQ(CurveTool::ConvexHullOfPolyline(two, 2, out), 2);
  EXPECT_EQ(out[2].x, 1);
  EXPECT_EQ(out[1].y, 5);
  EXPECT_EQ(CurveTool::ConvexHullOfPolyline(two, 0, out), 0);
}

TEST(ExtremePoints, FirstOfEqualExtremesWins) {
  const std::vector<Point2d> pts = {{0, 5}, {3, 1}, {0, 7}, {3, 9}, {1, 1}, {2, 9}};
  auto same = [](Point2d p, double x, double y) { return p.x == x && p.y == y; };
  EXPECT_TRUE(same(CurveTool::MinXPoint(&pts), 0, 5));
  EXPECT_TRUE(same(CurveTool::MaxXPoint(&pts), 3, 1));
  EXPECT_TRUE(same(CurveTool::MinYPoint(&pts), 3, 1));
  EXPECT_TRUE(same(CurveTool::MaxYPoint(&pts), 3, 9));
  const std::vector<Point2d> none;
  EXPECT_TRUE(same(CurveTool::MaxYPoint(&none), 0, 0));
}

TEST(VectorSimilarity, CosinesEdgesAndFourVectors) {
  std::vector<double> a = {1, 2}, b = {2, 4}, c = {-2, 1}, z = {0, 0}, three = {1, 2, 3};
  EXPECT_NEAR(CurveTool::CosineSimilarity(&a, &b), 1, 1e-12);
  EXPECT_NEAR(CurveTool::CosineSimilarity(&a, &c), 0, 1e-12);
  EXPECT_EQ(CurveTool::CosineSimilarity(&a, &three), 0);
  EXPECT_EQ(CurveTool::CosineSimilarity(&a, &z), 0);

  const std::vector<Point2d> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  std::vector<double> out = {42};
  CurveTool::EdgeVectorsAt(&square, 0, &out);
  EXPECT_EQ(out, (std::vector<double>{0, -10, 10, 0}));
  CurveTool::EdgeVectorsAt(&square, 3, &out);
  EXPECT_EQ(out, (std::vector<double>{-10, 0, 0, -10}));
  const std::vector<Point2d> none;
  CurveTool::EdgeVectorsAt(&none, 0, &out);
  EXPECT_TRUE(out.empty());

  std::vector<double> p = {1, 0, 1, 0}, q = {0, 1, 1, 0};
  EXPECT_NEAR(CurveTool::Similarity4(&p, &q), 0.5, 1e-12);
  EXPECT_NEAR(CurveTool::Similarity4(&p, &p), 1, 1e-12);
  EXPECT_EQ(CurveTool::Similarity4(&p, &three), 0);
}

TEST(TransformRecords, MapsEveryPointRoundingHalfAwayFromZero) {
  const RecordContour original = {
      CurveRecord(kKindCubic, {0, 0}, {5, -5}, {10, 3}, {20, 0}),
      CurveRecord(kKindLine, {20, 0}, {-5, 7}, {1, 1}, {2, 2}),
      CurveRecord(kKindQuadratic, {3, 3}, {4, 4}, {5, 5}, {5, 5}),
  };
  struct Case {
    const char* name;
    double m[6];
  } cases[] = {
      {"identity", {1, 0, 0, 0, 1, 0}},
      {"half x, shifted y", {0.5, 0, 0, 0, 1, 10}},
      {"quarter turn", {0, -1, 0, 1, 0, 0}},
      {"shear", {1, 0.5, -3, 0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour records = original;
    CurveTool::TransformRecords(&records, c.m);
    ASSERT_EQ(records.size(), original.size());
    for (size_t r = 0; r < records.size(); ++r) {
      EXPECT_EQ(records[r].Kind(), original[r].Kind());
      for (int i = 0; i < 4; ++i) {
        double q[2];
        CurveTool::AffinePoint(original[r].P(i).X(), original[r].P(i).Y(), q, c.m);
        EXPECT_EQ(records[r].P(i), Point16(RoundHalfAway(q[0]), RoundHalfAway(q[1]))) << r << "." << i;
      }
    }
  }
  // 2.5 and -2.5 go away from zero.
  RecordContour halves = {CurveRecord(kKindLine, {5, -5}, {-5, 5})};
  const double half[6] = {0.5, 0, 0, 0, 0.5, 0};
  CurveTool::TransformRecords(&halves, half);
  EXPECT_EQ(halves[0].P(0), Point16(3, -3));
  EXPECT_EQ(halves[0].P(1), Point16(-3, 3));
}
