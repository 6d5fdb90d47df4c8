/*
 * Checks how curves, contours and their affine frames work together. A curve inside a contour
 * stores its points relative to the contour's frame and refers to that frame by a plain pointer,
 * while SetPoint and GetPoints deal in absolute points. The later cases therefore destroy contours
 * and frames in different orders and check that a curve still held elsewhere keeps its absolute
 * position.
 */
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "vorlane/vorlane.h"

namespace {
// Reads a point through GetPoints, which applies the curve's frame if there is one; P[i] alone
// gives the stored, frame-relative value.
Point2d Abs(const TS_Curve& c, int i) {
  Point2d p[4];
  c.GetPoints(p, false);
  return p[i];
}

// Points are row vectors, so the shift sits in the third row of the matrix, not in the third
// column.
void Translate(TS_AffineMatrix& m, double dx, double dy) {
  m.m[2][0] = dx;
  m.m[2][1] = dy;
}

// The do/while (0) makes the two checks one statement, usable in a loop without braces. The
// argument p is evaluated twice, so it must have no side effects.
#define EXPECT_POINT(p, ex, ey) \
  do {                          \
    EXPECT_DOUBLE_EQ((p).x, ex); \
    EXPECT_DOUBLE_EQ((p).y, ey); \
  } while (0)
}  // namespace

TEST(AffineMatrix, RowVectorMappingAndInverse) {
  TS_AffineMatrix m;
  // x' = 2x + 3y + 5, y' = -x + 4y + 7
  m.m[0][0] = 2, m.m[0][1] = -1, m.m[1][0] = 3, m.m[1][1] = 4, m.m[2][0] = 5, m.m[2][1] = 7;
  // x' = 2*1 + 3*2 + 5 = 13 and y' = -1 + 4*2 + 7 = 14. Both calls change p in place.
  Point2d p(1, 2);
  m.Transform(p);
  EXPECT_POINT(p, 13.0, 14.0);
  m.InverseTransform(p);
  EXPECT_NEAR(p.x, 1.0, 1e-12);
  EXPECT_NEAR(p.y, 2.0, 1e-12);
}

TEST(AffineMatrix, NearlySingularInverseIsTheIdentity) {
  TS_AffineMatrix m;
  m.m[0][0] = 0.00005;  // determinant 0.00005, below 1e-4
  Translate(m, 3, 4);
  TS_AffineMatrix inv;
  // A value the identity does not have, to show that Inverse overwrites its output even when it
  // cannot invert.
  inv.m[0][1] = 42;
  m.Inverse(&inv);
  const TS_AffineMatrix identity;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(inv.m[r][c], identity.m[r][c]);
  Point2d p(8, 9);
  // The shift by (3, 4) is dropped along with the rest, so the point does not move at all.
  m.InverseTransform(p);
  EXPECT_POINT(p, 8.0, 9.0);
}

// Kinds 3, 12 and 14 keep P1 and P2 equal, so setting either moves both; kinds 1 and 2 leave them
// apart. Indices 4 and -2 return 9 and change nothing, while -1 sets all four points.
TEST(HostCurve, SetPointIndicesAndTiedMiddlePoints) {
  struct Case {
    int kind;
    int index;
    int code;
    bool p1Moves, p2Moves;
  } cases[] = {
      {2, 1, 0, true, false}, {3, 1, 0, true, true},  {3, 2, 0, true, true}, {12, 2, 0, true, true},
      {14, 1, 0, true, true}, {1, 1, 0, true, false}, {2, 4, 9, false, false}, {2, -2, 9, false, false},
  };
  for (const Case& c : cases) {
    TS_Curve curve;
    curve.SetKind(c.kind);
    for (int i = 0; i < 4; ++i) curve.P[i] = Point2d(i, i);
    EXPECT_EQ(curve.SetPoint(c.index, 50, 60), c.code) << c.kind << "/" << c.index;
    EXPECT_EQ(curve.P[1].x == 50, c.p1Moves || c.index == 1) << c.kind << "/" << c.index;
    EXPECT_EQ(curve.P[2].x == 50, c.p2Moves || c.index == 2) << c.kind << "/" << c.index;
    EXPECT_EQ(curve.P[0].x, 0.0);
  }
  TS_Curve all;
  EXPECT_EQ(all.SetPoint(-1, 7, 8), 0);
  for (int i = 0; i < 4; ++i) EXPECT_POINT(all.P[i], 7.0, 8.0);
}

TEST(HostCurve, AddCurveReexpressesInTheContourFrame) {
  auto contour = boost::make_shared<TS_Contour>();
  Translate(*contour->frame, 10, 20);
  auto curve = boost::make_shared<TS_Curve>();
  // The curve has no frame yet, so (15, 25) is stored as given. Adding it to the contour subtracts
  // the shift (10, 20) and leaves (5, 5).
  curve->SetPoint(-1, 15, 25);
  EXPECT_EQ(contour->AddCurve(curve), 0);
  EXPECT_EQ(curve->frame, contour->frame.get());
  EXPECT_POINT(curve->P[0], 5.0, 5.0);
  EXPECT_POINT(Abs(*curve, 0), 15.0, 25.0);
  // With a frame, SetPoint takes absolute points.
  curve->SetPoint(3, 100, 100);
  EXPECT_POINT(curve->P[3], 90.0, 80.0);
}

TEST(HostCurve, SetMatrixTiesMiddlePointsToTheLaterOne) {
  TS_Curve curve;
  curve.SetPoint(0, 0, 0);
  curve.SetPoint(1, 10, 10);
  curve.SetPoint(2, 20, 20);  // still kind 1: P1 and P2 differ
  // The kind is set after the points on purpose: under kind 3 SetPoint would have tied P1 and P2
  // already, and SetMatrix would have nothing left to do.
  curve.SetKind(3);
  TS_AffineMatrix frame;
  curve.SetMatrix(&frame);
  EXPECT_POINT(curve.P[1], 20.0, 20.0);
  EXPECT_POINT(curve.P[2], 20.0, 20.0);
}

// Index -1 removes all curves and succeeds even on an empty contour. Other indices outside the
// list return 14 and remove nothing.
TEST(HostContour, RemoveCurveCodes) {
  TS_Contour contour;
  EXPECT_EQ(contour.RemoveCurve(-1), 0);
  for (int i = 0; i < 3; ++i) {
    auto c = boost::make_shared<TS_Curve>();
    c->SetPoint(-1, i, 0);
    contour.AddCurve(c);
  }
  EXPECT_EQ(contour.RemoveCurve(3), 14);
  EXPECT_EQ(contour.RemoveCurve(-2), 14);
  EXPECT_EQ(contour.curves.size(), 3u);
  EXPECT_EQ(contour.RemoveCurve(1), 0);
  ASSERT_EQ(contour.curves.size(), 2u);
  EXPECT_EQ(contour.curves.back()->P[0].x, 2.0);
  EXPECT_EQ(contour.RemoveCurve(-1), 0);
  EXPECT_TRUE(contour.curves.empty());
  EXPECT_EQ(contour.Code(), 0);
  EXPECT_EQ(contour.Flag(), 0);
}

TEST(HostContour, CurveOutlivingItsContourKeepsAbsolutePoints) {
  boost::shared_ptr<TS_Curve> held = boost::make_shared<TS_Curve>();
  boost::shared_ptr<TS_Curve> removed = boost::make_shared<TS_Curve>();
  {
    auto contour = boost::make_shared<TS_Contour>();
    Translate(*contour->frame, 10, 20);
    held->SetPoint(-1, 15, 25);
    removed->SetPoint(-1, 30, 40);
    contour->AddCurve(held);
    contour->AddCurve(removed);
    // Index 1 is the second curve added. It must lose its frame here, while the contour still
    // lives; the first one loses it when the block ends.
    EXPECT_EQ(contour->RemoveCurve(1), 0);
    EXPECT_EQ(removed->frame, nullptr);
  }
  // The frame is gone; reading the curves must not touch it.
  EXPECT_EQ(held->frame, nullptr);
  EXPECT_POINT(Abs(*held, 0), 15.0, 25.0);
  EXPECT_POINT(Abs(*removed, 3), 30.0, 40.0);
}

TEST(HostContour, HeldCurveOutlivesAFrameThatSomeoneElseHeldLonger) {
  auto curve = boost::make_shared<TS_Curve>();
  auto contour = boost::make_shared<TS_Contour>();
  Translate(*contour->frame, 10, 20);
  curve->SetPoint(-1, 15, 25);
  contour->AddCurve(curve);
  // This second owner keeps the frame alive past its contour, so the curve's pointer has to be
  // cleared by the time the last owner lets go.
  boost::shared_ptr<TS_AffineMatrix> frame = contour->frame;
  contour.reset();
  frame.reset();  // the frame goes only now, after its contour
  EXPECT_EQ(curve->frame, nullptr);
  EXPECT_POINT(Abs(*curve, 0), 15.0, 25.0);
}

TEST(HostContour, CurveMovedToAnotherContourFollowsThatFrame) {
  auto a = boost::make_shared<TS_Contour>();
  auto b = boost::make_shared<TS_Contour>();
  Translate(*b->frame, 5, 5);
  auto curve = boost::make_shared<TS_Curve>();
  curve->SetPoint(-1, 8, 9);
  a->AddCurve(curve);
  // The curve is now listed in both contours but has one frame, that of b, with stored points (3,
  // 4). The end of a must not detach it.
  b->AddCurve(curve);
  a.reset();  // a's frame goes, but the curve now lives in b's frame
  EXPECT_EQ(curve->frame, b->frame.get());
  EXPECT_POINT(Abs(*curve, 0), 8.0, 9.0);
}
