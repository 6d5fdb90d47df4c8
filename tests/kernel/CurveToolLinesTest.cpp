#include <cmath>

#include <gtest/gtest.h>

#include "kernel/CurveTool.h"

namespace {
CurveRecord Line(Point16 a, Point16 b) { return CurveRecord(kKindLine, a, b); }
}  // namespace

TEST(CurveToolAngles, LineAngleFoldsIntoAHalfTurnWithPiAs314) {
  struct Case {
    Point16 a, b;
    double degrees;
  } cases[] = {
      {{0, 0}, {10, 0}, 0.0},       {{0, 0}, {0, 10}, 90.0},     {{5, 5}, {5, 5}, 0.0},
      {{0, 0}, {10, 10}, 134.977},  // -45.02 folded by adding 180
      {{0, 0}, {100, 1}, 0.573},    // a small negative angle reads as its size
      {{0, 0}, {10, -10}, 45.0229},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(CurveTool::LineAngle16(c.a, c.b), c.degrees, 5e-4) << c.b.X() << "," << c.b.Y();
}

TEST(CurveToolAngles, VertexAndVectorAnglesUsePiAs31415) {
  struct Case {
    Point16 a, b, c;
    double degrees;
  } cases[] = {
      {{0, 0}, {10, 0}, {20, 0}, 0.0},
      {{0, 0}, {10, 0}, {10, 10}, 90.0026544},
      {{0, 0}, {10, 0}, {0, 0}, 180.0053088},  // a full reversal, cosine clamped
      {{0, 0}, {10, 0}, {20, 1}, 0.0},         // within 0.01 of straight
      {{3, 3}, {3, 3}, {10, 10}, 0.0},         // zero-length leg
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(CurveTool::VertexAngle16(c.a, c.b, c.c), c.degrees, 1e-6);
    EXPECT_NEAR(CurveTool::VertexAngle(c.a.X(), c.a.Y(), c.b.X(), c.b.Y(), c.c.X(), c.c.Y()), c.degrees, 1e-6);
  }
  EXPECT_NEAR(CurveTool::VectorAngle16({10, 0}, {0, 0}, {0, 0}, {0, 10}), 90.0026544, 1e-6);
  EXPECT_NEAR(CurveTool::VectorAngle16({10, 0}, {0, 0}, {0, 0}, {-10, 0}), 180.0053088, 1e-6);
  EXPECT_EQ(CurveTool::VectorAngle16({4, 4}, {4, 4}, {0, 0}, {0, 10}), 0.0);
}

TEST(CurveToolSides, ClockwiseNeedsAnAreaOfAtLeastAThousandth) {
  EXPECT_TRUE(CurveTool::IsClockwise16({0, 0}, {10, 0}, {0, -10}));
  EXPECT_FALSE(CurveTool::IsClockwise16({0, 0}, {10, 0}, {0, 10}));
  EXPECT_FALSE(CurveTool::IsClockwise16({0, 0}, {10, 0}, {20, 0}));
  EXPECT_FALSE(CurveTool::IsClockwise(0, 0, 1, 0, 0, -0.0005));
  EXPECT_TRUE(CurveTool::IsClockwise(0, 0, 1, 0, 0, -0.001));
}

TEST(CurveToolSides, IsClockwise16HoldsForFullRangeCoordinates) {
  // The doubled area here is 4294836225: 32-bit arithmetic would wrap it.
  EXPECT_FALSE(CurveTool::IsClockwise16({-32768, -32768}, {32767, -32768}, {32767, 32767}));
  EXPECT_TRUE(CurveTool::IsClockwise16({32767, 32767}, {32767, -32768}, {-32768, -32768}));
}

TEST(CurveToolDistances, SegmentDistanceCases) {
  struct Case {
    Point16 p, s0, s1;
    double d;
  } cases[] = {
      {{5, 3}, {0, 0}, {10, 0}, 3.0},
      {{-3, 4}, {0, 0}, {10, 0}, 5.0},   // beyond s0
      {{13, 4}, {0, 0}, {10, 0}, 5.0},   // beyond s1
      {{10, 0}, {0, 0}, {10, 0}, 0.0},   // on an end
      {{3, 4}, {0, 0}, {0, 0}, 5.0},     // degenerate segment: distance to s1
      {{1, 1}, {0, 0}, {4, 4}, 0.0},     // rounding leaves Heron's product below 0
  };
  for (const Case& c : cases) {
    const double d = CurveTool::SegmentDistance16(c.p, c.s0, c.s1);
    EXPECT_FALSE(std::isnan(d));
    EXPECT_NEAR(d, c.d, 1e-6) << c.p.X() << "," << c.p.Y();
  }
  EXPECT_DOUBLE_EQ(CurveTool::Distance16({0, 0}, {3, -4}), 5.0);
}

TEST(CurveToolNormals, OffsetLiesOnTheClockwiseSide) {
  // y grows downward: the clockwise normal of a rightward line points up.
  Point2d q = CurveTool::OffsetPointClockwise(0, 0, 1, 0, 0, 0, 10);
  EXPECT_NEAR(q.x, 0.0, 1e-5);
  EXPECT_NEAR(q.y, -10.0, 1e-9);
  q = CurveTool::OffsetPointClockwise(0, 0, 0, 1, 0, 0, 10);
  EXPECT_NEAR(q.x, 10.0, 1e-9);
  EXPECT_NEAR(q.y, 0.0, 1e-5);
  q = CurveTool::OffsetPointClockwise(0, 0, 1, 0, 7, 8, 0);  // no distance: the second candidate
  EXPECT_DOUBLE_EQ(q.x, 7.0);
  EXPECT_DOUBLE_EQ(q.y, 8.0);
  q = CurveTool::MidNormalPoint16({0, 0}, {10, 0}, 5);
  EXPECT_NEAR(q.x, 5.0, 1e-5);
  EXPECT_NEAR(q.y, -5.0, 1e-9);
}

TEST(CurveToolNormals, IntersectLinesCrossingParallelAndCoincident) {
  Point2d p = CurveTool::IntersectLines16({0, 0}, {10, 10}, {0, 10}, {10, 0});
  EXPECT_DOUBLE_EQ(p.x, 5.0);
  EXPECT_DOUBLE_EQ(p.y, 5.0);
  p = CurveTool::IntersectLines16({0, 0}, {10, 0}, {0, 5}, {10, 5});  // parallel: c
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 5.0);
  p = CurveTool::IntersectLines16({0, 0}, {10, 0}, {20, 0}, {30, 0});  // coincident: d
  EXPECT_EQ(p.x, 30.0);
  EXPECT_EQ(p.y, 0.0);
}

TEST(BlendRecord, MovesTowardTheOtherRecordTruncating) {
  struct Case {
    CurveRecord a, b;
    double f;
    CurveRecord want;
  } cases[] = {
      {CurveRecord(kKindCubic, {0, 0}, {10, 0}, {20, 0}, {30, 0}), Line({0, 10}, {30, 10}), 0.5,
       CurveRecord(kKindCubic, {0, 5}, {5, 5}, {25, 5}, {30, 5})},
      {CurveRecord(kKindCubic, {0, 0}, {10, 0}, {20, 0}, {30, 0}),
       CurveRecord(kKindCubic, {0, 10}, {10, 20}, {20, 20}, {30, 10}), 1.0,
       CurveRecord(kKindCubic, {0, 10}, {10, 20}, {20, 20}, {30, 10})},
      // A line reaches for b's end: P3 of a cubic.
      {Line({0, 0}, {10, 0}), CurveRecord(kKindCubic, {0, 10}, {9, 9}, {9, 9}, {30, 10}), 0.5,
       Line({0, 5}, {20, 5})},
      // Toward zero: -1.5 gives -1.
      {Line({0, 0}, {3, 0}), Line({0, -3}, {0, 0}), 0.5, Line({0, -1}, {1, 0})},
      {Line({0, 0}, {10, 0}), Line({0, 10}, {30, 10}), 0.0, Line({0, 0}, {10, 0})},
  };
  for (const Case& c : cases) {
    CurveRecord out(kKindCubic, {99, 99}, {99, 99}, {99, 99}, {99, 99});
    BlendRecord(c.a, c.b, out, c.f);
    EXPECT_EQ(out.Kind(), c.want.Kind());
    for (int i = 0; i < 4; ++i) EXPECT_EQ(out.P(i), c.want.P(i)) << "P" << i;
  }
}

TEST(BlendRecord, QuadraticKeepsItsEndWhenBlended) {
  const CurveRecord quad(kKindQuadratic, {0, 0}, {10, 20}, {20, 0}, {20, 0});
  CurveRecord out;
  BlendRecord(quad, Line({0, 10}, {20, 10}), out, 0.5);  // control toward the line's middle
  EXPECT_EQ(out.Kind(), kKindQuadratic);
  EXPECT_EQ(out.P(0), Point16(0, 5));
  EXPECT_EQ(out.P(1), Point16(10, 15));
  EXPECT_EQ(out.P(2), Point16(20, 5));
  EXPECT_EQ(out.P(3), Point16(20, 5));
  BlendRecord(quad, CurveRecord(kKindQuadratic, {0, 10}, {10, 30}, {20, 10}, {20, 10}), out, 1.0);
  EXPECT_EQ(out.P(1), Point16(10, 30));
  EXPECT_EQ(out.P(2), Point16(20, 10));
}

TEST(BlendRecords, ListsOfEqualSizeOnly) {
  const RecordContour a = {Line({0, 0}, {10, 0}), Line({10, 0}, {10, 10})};
  const RecordContour b = {Line({0, 10}, {10, 10}), Line({10, 10}, {10, 20})};
  RecordContour out = {Line({1, 1}, {2, 2})};
  BlendRecords(&a, &b, out, 1.0);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].P(1), Point16(10, 20));

  const RecordContour three = {a[0], a[1], a[0]};
  const RecordContour four = {a[0], a[1], a[0], a[1]};
  BlendRecords(&three, &four, out, 0.5);
  EXPECT_TRUE(out.empty());

  out = {Line({1, 1}, {2, 2})};
  BlendRecords(nullptr, &b, out, 0.5);
  EXPECT_EQ(out.size(), 1u);  // untouched
}
