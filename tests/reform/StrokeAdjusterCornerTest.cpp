#include <cmath>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/CurveTool.h"
#include "reform/StrokeAdjuster.h"

namespace {

// A closed contour of lines through the points, the last back to the first.
RecordContour Lines(std::initializer_list<std::pair<int, int>> pts) {
  std::vector<std::pair<int, int>> v(pts);
  RecordContour c;
  for (size_t i = 0; i < v.size(); ++i) {
    const auto& a = v[i];
    const auto& b = v[(i + 1) % v.size()];
    c.push_back(CurveRecord(kKindLine, Point16(a.first, a.second), Point16(b.first, b.second)));
  }
  return c;
}

// An L-shaped turn: a bar from the left running into a post going down. Its
// end cuts are records 0 and 3, its inner corner the start of record 2;
// the horizontal arm's inner flank is record 1, the post's record 2.
RecordContour TurnWithCorner(int cx, int cy) {
  return Lines({{100, 150}, {100, 250}, {cx, cy}, {750, 900}, {850, 900}, {850, 150}});
}
RecordContour SquareTurn() { return TurnWithCorner(750, 250); }  // 90 degrees
RecordContour OpenTurn() { return TurnWithCorner(650, 250); }    // 98.74 degrees

// The square turn with its inner corner rounded by one cubic.
RecordContour RoundedTurn() {
  return {CurveRecord(kKindLine, Point16(100, 150), Point16(100, 250)),
          CurveRecord(kKindLine, Point16(100, 250), Point16(650, 250)),
          CurveRecord(kKindCubic, Point16(650, 250), Point16(750, 250), Point16(750, 250), Point16(750, 350)),
          CurveRecord(kKindLine, Point16(750, 350), Point16(750, 900)),
          CurveRecord(kKindLine, Point16(750, 900), Point16(850, 900)),
          CurveRecord(kKindLine, Point16(850, 900), Point16(850, 150)),
          CurveRecord(kKindLine, Point16(850, 150), Point16(100, 150))};
}

// Same kinds and same four points, record by record.
bool SameRecords(const RecordContour& a, const RecordContour& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Kind() != b[i].Kind()) return false;
    for (int k = 0; k < 4; ++k)
      if (a[i].P(k) != b[i].P(k)) return false;
  }
  return true;
}

double TurnAngle(StrokeAdjuster& adj, RecordContour shape) {
  std::vector<Point16> p;
  std::vector<double> v;
  return adj.CornerFeatures(&shape, &p, &v) ? v[2] : -1.0;
}

TEST(StrokeAdjusterCornerFeatures, SharpAndCurvedCorners) {
  struct Case {
    const char* name;
    RecordContour shape;
    int cornerSharp, junctionSharp;
    Point16 before, corner, after;
    double angle;
  };
  const Case cases[] = {
      {"square", SquareTurn(), 0, 0, {100, 250}, {750, 250}, {750, 900}, 89.9973},
      {"open", OpenTurn(), 0, 0, {100, 250}, {650, 250}, {750, 900}, 98.7438},
      // A curved corner has its tip at the greatest bulge, truncated from
      // (737.5, 262.5) ...
      {"rounded tip", RoundedTurn(), 0, 0, {650, 250}, {737, 262}, {750, 350}, 106.2545},
      // ... or where the arms meet when either side keeps a sharp corner.
      {"rounded, working sharp", RoundedTurn(), 1, 0, {650, 250}, {750, 250}, {750, 350}, 89.9973},
      {"rounded, outline sharp", RoundedTurn(), 0, 1, {650, 250}, {750, 250}, {750, 350}, 89.9973},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeAdjuster adj(nullptr);
    adj.SetWorkingCornerSharp(c.cornerSharp);
    adj.SetOutlineJunctionSharp(c.junctionSharp);
    RecordContour shape = c.shape;
    std::vector<Point16> points;
    std::vector<double> values;
    ASSERT_EQ(adj.CornerFeatures(&shape, &points, &values), 1);
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0], c.before);
    EXPECT_EQ(points[1], c.corner);
    EXPECT_EQ(points[2], c.after);
    ASSERT_EQ(values.size(), 3u);
    EXPECT_DOUBLE_EQ(values[0], 100.0);  // the two end cuts: the arm widths
    EXPECT_DOUBLE_EQ(values[1], 100.0);
    EXPECT_NEAR(values[2], c.angle, 1e-4);
  }
}

TEST(StrokeAdjusterCornerFeatures, NoShapeGivesNothing) {
  StrokeAdjuster adj(nullptr);
  std::vector<Point16> points;
  std::vector<double> values;
  EXPECT_EQ(adj.CornerFeatures(nullptr, &points, &values), 0);
  RecordContour one = {CurveRecord(kKindLine, Point16(0, 0), Point16(10, 0))};
  EXPECT_EQ(adj.CornerFeatures(&one, &points, &values), 0);
  EXPECT_TRUE(points.empty());
  EXPECT_TRUE(values.empty());
}

TEST(StrokeAdjusterCorner, CompareCornersIsPieceMinusShape) {
  StrokeAdjuster adj(nullptr);
  RecordContour piece = Lines({{100, 150}, {100, 270}, {730, 270}, {730, 900}, {850, 900}, {850, 150}});
  RecordContour shape = OpenTurn();
  double dw1 = 7, dw2 = 7, dAngle = 7;
  adj.CompareCorners(&piece, nullptr, &dw1, &dw2, &dAngle);
  EXPECT_EQ(dw1, 7);  // left alone without both contours
  adj.CompareCorners(&piece, &shape, &dw1, &dw2, &dAngle);
  EXPECT_DOUBLE_EQ(dw1, 10.0);  // (120 - 100) / 2: the shape's arm is too narrow
  EXPECT_DOUBLE_EQ(dw2, 10.0);  // the post's cut: 120 against 100
  EXPECT_NEAR(dAngle, 89.9973 - 98.7438, 1e-4);
}

std::vector<Point16> Corner(Point16 a, Point16 b, Point16 c) { return {a, b, c}; }

TEST(StrokeAdjusterCorner, FindBlendForAngle) {
  const std::vector<Point16> square = Corner({100, 250}, {750, 250}, {750, 900});  // 89.9973
  const std::vector<Point16> open = Corner({100, 250}, {650, 250}, {750, 900});    // 98.7438
  struct Case {
    const char* name;
    std::vector<Point16> a, b;
    double target;
    int ok;
    double t;  // < 0: check the blended angle instead
  };
  const Case cases[] = {
      {"within a degree of A", square, open, 90.9, 1, 0.0},
      {"within a degree of B", square, open, 97.8, 1, 1.0},
      {"below both", square, open, 80.0, 0, 0.0},
      {"above both", square, open, 120.0, 0, 0.0},
      // A must hold the lower angle; the other way round is refused.
      {"A the larger", open, square, 94.0, 0, 0.0},
      {"between", square, open, 94.0, 1, -1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeAdjuster adj(nullptr);
    int ok = 7;
    const double t = adj.FindBlendForAngle(c.a, c.b, c.target, &ok);
    EXPECT_EQ(ok, c.ok);
    if (c.t >= 0) {
      EXPECT_EQ(t, c.t);
      continue;
    }
    ASSERT_GT(t, 0.0);
    ASSERT_LT(t, 1.0);
    // The bisection stops once its brackets are within a degree, so the
    // blended corner turns by the target to within that degree.
    auto mix = [&](int i) {
      return Point2d(c.a[i].X() + (c.b[i].X() - c.a[i].X()) * t, c.a[i].Y() + (c.b[i].Y() - c.a[i].Y()) * t);
    };
    const Point2d p0 = mix(0), p1 = mix(1), p2 = mix(2);
    const double angle = 180.0 - CurveTool::VertexAngle(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
    EXPECT_NEAR(angle, c.target, 1.0);
  }
  StrokeAdjuster adj(nullptr);
  int ok = 7;
  EXPECT_EQ(adj.FindBlendForAngle({square[0], square[1]}, open, 94.0, &ok), 0.0);
  EXPECT_EQ(ok, 7);  // a list without three points leaves ok alone
}

TEST(StrokeAdjusterCorner, BlendSearchThatCannotCloseFails) {
  // The point before the corner passes through the corner halfway: the
  // blended corner turns 45 degrees before, 135 after and is undefined at
  // t = 0.5 (180), so the brackets never come within a degree of each other.
  const std::vector<Point16> a = Corner({200, 0}, {100, 0}, {200, 100});  // 45
  const std::vector<Point16> b = Corner({0, 0}, {100, 0}, {200, 100});    // 135
  StrokeAdjuster adj(nullptr);
  int ok = 7;
  adj.FindBlendForAngle(a, b, 90.0, &ok);
  EXPECT_EQ(ok, 0);
}

// Builds an adjuster whose working stroke is `working` with its end cuts
// found, for the piece and the two variants given.
struct TurnFixture {
  TurnFixture(RecordContour p, RecordContour w, RecordContour a = {}, RecordContour b = {})
      : piece(std::move(p)), working(std::move(w)), variantA(std::move(a)), variantB(std::move(b)) {}
  RecordContour piece, working, variantA, variantB;
  StrokeAdjuster adj{nullptr};
  void Arm(bool withVariants) {
    adj.SetWorkingStroke(&working);
    adj.SetWorkingCuts(0, 3);
    adj.SetTurnPiece(&piece);
    if (withVariants) adj.SetTurnVariants(&variantA, &variantB);
  }
};

TEST(StrokeAdjusterCorner, AngleWithinFiveDegreesNeedsNoBlend) {
  TurnFixture f{SquareTurn(), TurnWithCorner(700, 250)};  // 94.40 against 89.9973
  f.Arm(false);
  EXPECT_EQ(f.adj.AdjustCornerAndWidths(), 1);
  EXPECT_TRUE(SameRecords(*f.adj.WorkingStroke(), TurnWithCorner(700, 250)));
}

TEST(StrokeAdjusterCorner, BlendNeededWithoutVariantsFails) {
  TurnFixture f{SquareTurn(), OpenTurn()};  // 8.7 degrees apart
  f.Arm(false);
  EXPECT_EQ(f.adj.AdjustCornerAndWidths(), 0);
}

TEST(StrokeAdjusterCorner, PieceAtVariantAngleCopiesThatVariant) {
  // The piece turns as variant A does, so the blend factor is 0.
  TurnFixture f{SquareTurn(), OpenTurn(), SquareTurn(), OpenTurn()};
  f.Arm(true);
  ASSERT_EQ(f.adj.AdjustCornerAndWidths(), 1);
  EXPECT_TRUE(SameRecords(*f.adj.WorkingStroke(), SquareTurn()));
  EXPECT_EQ(f.adj.WorkingFirstCut(), 0);
  EXPECT_EQ(f.adj.WorkingSecondCut(), 3);
}

TEST(StrokeAdjusterCorner, BlendMatchesThePieceAngle) {
  // Piece 94.40, working stroke 111 degrees; the variants bracket the piece.
  TurnFixture f{TurnWithCorner(700, 250), TurnWithCorner(500, 250), SquareTurn(), OpenTurn()};
  f.Arm(true);
  ASSERT_EQ(f.adj.AdjustCornerAndWidths(), 1);
  ASSERT_EQ(f.adj.WorkingStroke()->size(), 6u);
  EXPECT_NEAR(TurnAngle(f.adj, *f.adj.WorkingStroke()), TurnAngle(f.adj, f.piece), 1.0);
  // Only the corner moves between the variants.
  EXPECT_EQ((*f.adj.WorkingStroke())[0].P(0), Point16(100, 150));
  EXPECT_EQ((*f.adj.WorkingStroke())[3].P(1), Point16(850, 900));
}

TEST(StrokeAdjusterCorner, RefusedBlendsFail) {
  struct Case {
    const char* name;
    RecordContour variantA, variantB;
  };
  const Case cases[] = {
      {"A turns more than B", OpenTurn(), SquareTurn()},
      // The blend of variants of unequal length is empty, so the end cuts of
      // the blended stroke are not found.
      {"variants of unequal length",
       SquareTurn(),
       Lines({{100, 150}, {100, 250}, {650, 250}, {750, 900}, {850, 900}, {850, 500}, {850, 150}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TurnFixture f{TurnWithCorner(700, 250), TurnWithCorner(500, 250), c.variantA, c.variantB};
    f.Arm(true);
    EXPECT_EQ(f.adj.AdjustCornerAndWidths(), 0);
  }
}

TEST(StrokeAdjusterCorner, UnequalVariantsBlendToNothing) {
  TurnFixture f{TurnWithCorner(700, 250), SquareTurn(), SquareTurn(),
                Lines({{100, 150}, {100, 250}, {650, 250}, {750, 900}, {850, 900}, {850, 500}, {850, 150}})};
  f.Arm(true);
  RecordContour out = {CurveRecord(kKindLine, Point16(1, 1), Point16(2, 2))};
  EXPECT_EQ(f.adj.AdjustCorner(&out), 1);
  EXPECT_TRUE(out.empty());
  EXPECT_EQ(f.adj.AdjustCorner(nullptr), 0);
}

TEST(StrokeAdjusterWidths, SelectSegmentsStopsAtTheFirstTurnOfTheFlank) {
  // The square turn's flank turns at record 2 (a sharp junction of two flat
  // lines meeting at 90 degrees: two tests hold, so it is listed twice);
  // counter-clockwise the flank searched runs from the second cut and turns
  // at record 5.
  for (int ccw : {0, 1}) {
    SCOPED_TRACE(ccw);
    TurnFixture f{SquareTurn(), SquareTurn()};
    f.Arm(false);
    f.adj.SetWorkingEndsCounterClockwise(ccw);
    std::vector<int> segments;
    EXPECT_EQ(f.adj.SelectSegments(&segments), 1);
    EXPECT_EQ(segments, ccw ? std::vector<int>({5, 5}) : std::vector<int>({2, 2}));
  }
  StrokeAdjuster empty(nullptr);
  std::vector<int> segments;
  EXPECT_EQ(empty.SelectSegments(&segments), 0);
}

// Width of the bar arm (bottom flank minus top) and of the post (right
// flank minus inner flank) of a square turn after offsetting.
double BarWidth(const RecordContour& c) { return c[1].P(0).Y() - c[5].P(0).Y(); }
double PostWidth(const RecordContour& c) { return c[4].P(0).X() - c[2].P(0).X(); }

TEST(StrokeAdjusterWidths, EachArmGrowsByItsDifference) {
  struct Case {
    double dw1, dw2;
    double leftDw1, leftDw2;  // after the common offset
    double barWidth, postWidth;
  };
  const Case cases[] = {
      // Common thickening by 1.5, then the bar's inner flank by 3 more.
      {3.0, 1.5, 1.5, 0.0, 106, 103},
      // Opposite signs: no common part; bar thickened by 6, post thinned by 6.
      {3.0, -3.0, 3.0, -3.0, 106, 94},
      {0.5, 4.0, 0.5, 4.0, 100, 108},
      // A half difference of exactly 1 is not adjusted.
      {1.0, -1.0, 1.0, -1.0, 100, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dw1 << " " << c.dw2);
    TurnFixture f{SquareTurn(), SquareTurn()};
    f.Arm(false);
    double dw1 = c.dw1, dw2 = c.dw2;
    f.adj.AdjustArmWidths(&dw1, &dw2);
    EXPECT_DOUBLE_EQ(dw1, c.leftDw1);
    EXPECT_DOUBLE_EQ(dw2, c.leftDw2);
    const RecordContour& w = *f.adj.WorkingStroke();
    ASSERT_EQ(w.size(), 6u);
    EXPECT_NEAR(BarWidth(w), c.barWidth, 1.0);
    EXPECT_NEAR(PostWidth(w), c.postWidth, 1.0);
    // The offset flanks are joined again: the contour stays closed.
    for (size_t i = 0; i < w.size(); ++i) EXPECT_EQ(w[i].EndPoint(), w[(i + 1) % w.size()].P(0)) << i;
  }
}

TEST(StrokeAdjusterWidths, CutRecordFollowsTheOffsetFlank) {
  // The piece's bar is 12 wider and its post 8 narrower than the working
  // stroke's; one adjustment brings both within a unit, which needs the
  // end-cut records to reach the moved flanks.
  TurnFixture f{Lines({{100, 150}, {100, 262}, {758, 262}, {758, 900}, {850, 900}, {850, 150}}), SquareTurn()};
  f.Arm(false);
  ASSERT_EQ(f.adj.AdjustCornerAndWidths(), 1);
  double dw1 = 0, dw2 = 0, dAngle = 0;
  RecordContour working = *f.adj.WorkingStroke();
  f.adj.CompareCorners(&f.piece, &working, &dw1, &dw2, &dAngle);
  EXPECT_LE(std::fabs(dw1), 1.0);
  EXPECT_LE(std::fabs(dw2), 1.0);
}

}  // namespace
