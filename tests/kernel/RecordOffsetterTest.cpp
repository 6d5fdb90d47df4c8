#include <cmath>

#include <gtest/gtest.h>

#include "kernel/RecordOffsetter.h"

namespace {

CurveRecord Line(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }

CurveRecord Cubic(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  return CurveRecord(kKindCubic, Point16(x0, y0), Point16(x1, y1), Point16(x2, y2), Point16(x3, y3));
}

CurveRecord Offset(CurveRecord r, double distance, int side) {
  RecordOffsetter o(r, distance, side);
  if (IsLineKind(r.Kind())) {
    o.OffsetLine();
  } else {
    o.OffsetCurve();
  }
  CurveRecord out;
  o.GetRecord(&out);
  return out;
}

void ExpectPoints(const CurveRecord& r, std::initializer_list<Point16> pts, const char* name) {
  int i = 0;
  for (Point16 p : pts) {
    EXPECT_EQ(r.P(i).X(), p.X()) << name << " P" << i;
    EXPECT_EQ(r.P(i).Y(), p.Y()) << name << " P" << i;
    ++i;
  }
}

}  // namespace

TEST(RecordOffsetter, LinesMoveAlongTheirNormalWithAddHalfRounding) {
  struct Case {
    const char* name;
    CurveRecord line;
    double distance;
    int side;
    Point16 p0, p1;
  } cases[] = {
      // The clockwise side of a rightward line is toward negative y; -2
      // plus one half truncates to -1.
      {"horizontal, clockwise side", Line(0, 0, 100, 0), 2, 0, Point16(0, -1), Point16(100, -1)},
      {"horizontal, other side", Line(0, 0, 100, 0), 2, 1, Point16(0, 2), Point16(100, 2)},
      {"kind 7 is a line too", CurveRecord(7, Point16(0, 0), Point16(100, 0)), 2, 1, Point16(0, 2), Point16(100, 2)},
      // A vertical direction takes the right angle itself: displaced in x.
      {"vertical, clockwise side", Line(0, 0, 0, 100), 2, 0, Point16(2, 0), Point16(2, 100)},
      {"vertical, other side", Line(0, 0, 0, 100), 2, 1, Point16(-1, 0), Point16(-1, 100)},
  };
  for (const Case& c : cases) ExpectPoints(Offset(c.line, c.distance, c.side), {c.p0, c.p1}, c.name);
}

TEST(RecordOffsetter, OffsetLineLeavesOtherKindsAndGetRecordCopies) {
  const CurveRecord arch = Cubic(0, 0, 0, 100, 100, 100, 100, 0);
  RecordOffsetter o(arch, 3, 0);
  CurveRecord out;
  o.GetRecord(&out);
  ExpectPoints(out, {arch.P(0), arch.P(1), arch.P(2), arch.P(3)}, "untouched");
  o.OffsetLine();
  o.GetRecord(&out);
  EXPECT_EQ(out.Kind(), kKindCubic);
  ExpectPoints(out, {arch.P(0), arch.P(1), arch.P(2), arch.P(3)}, "OffsetLine on a cubic");
}

TEST(RecordOffsetter, CurvesAreRefittedAtTheDistance) {
  // A straight cubic: every offset point lies on y = -2, so the fit does as
  // well, and rule 2 turns -2 into -1.
  const CurveRecord flat = Offset(Cubic(0, 0, 100, 0, 200, 0, 300, 0), 2, 0);
  EXPECT_EQ(flat.Kind(), kKindCubic);
  EXPECT_EQ(flat.P(0), Point16(0, -1));
  EXPECT_EQ(flat.P(3), Point16(300, -1));
  EXPECT_NEAR(flat.PointAt(0.5).y, -1, 1.0);

  // The arch (0,0) (0,100) (100,100) (100,0) runs down, across and up; its
  // other side lies outside the arch, so the ends move outward in x and the
  // middle, at y = 75, moves down by the distance.
  const CurveRecord outer = Offset(Cubic(0, 0, 0, 100, 100, 100, 100, 0), 4, 1);
  EXPECT_EQ(outer.Kind(), kKindCubic);
  EXPECT_EQ(outer.P(0), Point16(-3, 0));  // -4 + 0.5 truncated
  EXPECT_NEAR(outer.P(3).X(), 104, 1);
  EXPECT_NEAR(outer.PointAt(0.5).y, 79, 1.5);
}

// With every sample too short for the distance there are no points to fit;
// copying the fitter's unfilled result collapsed the record onto (0, 0).
TEST(RecordOffsetter, CurveWithoutOffsetPointsIsKept) {
  for (const CurveRecord& r : {Cubic(50, 50, 50, 50, 50, 50, 50, 50),
                               CurveRecord(12, Point16(10, 10), Point16(20, 0), Point16(30, 0), Point16(40, 10))}) {
    const CurveRecord out = Offset(r, 3, 0);
    EXPECT_EQ(out.Kind(), r.Kind());
    ExpectPoints(out, {r.P(0), r.P(1), r.P(2), r.P(3)}, "kept");
  }
}

// The refitted points are a cubic's; a quadratic that kept its kind ended at
// the fitted second control point, far inside its arch.
TEST(RecordOffsetter, OffsetQuadraticBecomesACubic) {
  const CurveRecord arch(kKindQuadratic, Point16(0, 100), Point16(50, 0), Point16(100, 100), Point16(100, 100));
  const CurveRecord out = Offset(arch, 3, 1);
  EXPECT_EQ(out.Kind(), kKindCubic);
  for (double t : {0.0, 0.5, 1.0}) {
    const Point2d was = arch.PointAt(t), now = out.PointAt(t);
    EXPECT_NEAR(std::hypot(now.x - was.x, now.y - was.y), 3, 1.5) << t;
  }
  EXPECT_NEAR(out.EndPoint().X(), 100, 4);
  EXPECT_NEAR(out.EndPoint().Y(), 100, 4);
}
