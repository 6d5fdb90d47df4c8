#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "analysis/ContourFixtures.h"
#include "kernel/CurveTool.h"

namespace {

CurveRecord Line(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }

CurveRecord Cubic(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  return CurveRecord(kKindCubic, Point16(x0, y0), Point16(x1, y1), Point16(x2, y2), Point16(x3, y3));
}

std::vector<Point16> StartsOf(const RecordContour& c) {
  std::vector<Point16> s;
  for (const CurveRecord& r : c) s.push_back(r.P(0));
  return s;
}

}  // namespace

TEST(ContourAnalyzerEdit, RotateStartMakesRecordIFirst) {
  RecordContour bar = Bar();
  ContourAnalyzer view(&bar);
  view.RotateStart(0);
  EXPECT_EQ(StartsOf(bar), StartsOf(Bar()));
  view.RotateStart(2);
  EXPECT_EQ(StartsOf(bar), StartsOf(Rotated(Bar(), 2)));
  RecordContour one = {Line(0, 0, 5, 5)};
  ContourAnalyzer::RotateRecords(&one, 0);
  EXPECT_EQ(one.size(), 1u);
  ContourAnalyzer::RotateRecords(nullptr, 1);  // harmless
}

// Whole-contour moves add one half and truncate, which on negative
// coordinates moves toward zero (-4.2 becomes -4, not -5 as half away from
// zero would give), and they move all four points of every record.
TEST(ContourAnalyzerEdit, RotateTranslateScaleRoundByAddingOneHalf) {
  struct Case {
    const char* name;
    void (*apply)(ContourAnalyzer&);
    Point16 from, to;
  } cases[] = {
      {"translate by 0.4 keeps", [](ContourAnalyzer& v) { v.Translate(0.4, 0); }, Point16(3, 0), Point16(3, 0)},
      {"translate by -1.7", [](ContourAnalyzer& v) { v.Translate(-1.7, 0); }, Point16(3, 0), Point16(1, 0)},
      {"translate negative by -1.7", [](ContourAnalyzer& v) { v.Translate(-1.7, 0); }, Point16(-3, 0),
       Point16(-4, 0)},
      {"scale negative", [](ContourAnalyzer& v) { v.Scale(1.5, 1); }, Point16(-3, 7), Point16(-4, 7)},
      // Even a factor of 1 moves a negative integer: -7 + 0.5 truncates to -6.
      {"scale negative by one", [](ContourAnalyzer& v) { v.Scale(1, 1); }, Point16(-7, -1), Point16(-6, 0)},
      {"scale positive", [](ContourAnalyzer& v) { v.Scale(1.5, 2); }, Point16(3, 7), Point16(5, 14)},
      {"rotate by 0.02 does nothing",
       [](ContourAnalyzer& v) {
         const platform::IntPoint c{0, 0};
         v.Rotate(0.02, &c);
       },
       Point16(0, 10), Point16(0, 10)},
      // A quarter turn takes (0, 10) to (-10, 0); -10 + 0.5 truncates to -9.
      {"quarter turn",
       [](ContourAnalyzer& v) {
         const platform::IntPoint c{0, 0};
         v.Rotate(1.5707963267948966, &c);
       },
       Point16(0, 10), Point16(-9, 0)},
      {"half turn about a centre",
       [](ContourAnalyzer& v) {
         const platform::IntPoint c{100, 100};
         v.Rotate(3.141592653589793, &c);
       },
       Point16(110, 100), Point16(90, 100)},
  };
  for (const Case& c : cases) {
    RecordContour contour = {CurveRecord(kKindLine, c.from, c.from, c.from, c.from)};
    ContourAnalyzer view(&contour);
    c.apply(view);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(contour[0].P(i), c.to) << c.name << " P" << i;
  }
}

TEST(ContourAnalyzerEdit, OffsetRecordMovesOneRecordAndReconnects) {
  struct Case {
    double distance;
    int y;
  } cases[] = {{2, 552}, {-2, 548}, {0.7, 551}, {5, 555}};
  for (const Case& c : cases) {
    RecordContour bar = Bar();
    ContourAnalyzer view(&bar);
    // The lower flank runs right: its clockwise side (distance <= 0) is up,
    // into the bar.
    ASSERT_EQ(view.OffsetRecord(1, c.distance), 1) << c.distance;
    EXPECT_EQ(bar[1].P(0), Point16(100, c.y)) << c.distance;
    EXPECT_EQ(bar[1].P(1), Point16(900, c.y)) << c.distance;
    EXPECT_EQ(view.IsClosed(0), 1) << c.distance;
    EXPECT_EQ(bar[0].P(0), Point16(100, 450));
    EXPECT_EQ(bar[2].P(1), Point16(900, 450));
  }
  for (double refused : {0.5, 6.0, -5.5}) {
    RecordContour bar = Bar();
    EXPECT_EQ(ContourAnalyzer(&bar).OffsetRecord(1, refused), 0) << refused;
    EXPECT_EQ(StartsOf(bar), StartsOf(Bar()));
  }
  RecordContour bar = Bar();
  EXPECT_EQ(ContourAnalyzer(&bar).OffsetRecord(4, 2), 0);
  EXPECT_EQ(ContourAnalyzer(&bar).OffsetRecord(-1, 2), 0);
}

TEST(ContourAnalyzerEdit, OffsetRecordCarriesSmoothControlPoints) {
  // A line flowing smoothly into a cubic: the cubic's first control point
  // follows the moved joint, so the joint stays smooth.
  RecordContour c = {Line(0, 0, 100, 0), Cubic(100, 0, 150, 0, 200, 50, 200, 100), Line(200, 100, 0, 100),
                     Line(0, 100, 0, 0)};
  ASSERT_EQ(ContourAnalyzer(&c).OffsetRecord(0, 2), 1);
  EXPECT_EQ(c[0].P(0), Point16(0, 2));
  EXPECT_EQ(c[1].P(0), Point16(100, 2));
  EXPECT_EQ(c[1].P(1), Point16(150, 2));
  EXPECT_EQ(c[1].P(2), Point16(200, 50));
  EXPECT_EQ(c[3].P(1), Point16(0, 2));
}

// A quadratic ends at P2; reconnecting it by P3 alone left the contour open.
TEST(ContourAnalyzerEdit, OffsetNextToAQuadraticKeepsTheContourClosed) {
  RecordContour c = {CurveRecord(kKindQuadratic, Point16(0, 0), Point16(50, -50), Point16(100, 0), Point16(100, 0)),
                     Line(100, 0, 100, 100), Line(100, 100, 0, 100), Line(0, 100, 0, 0)};
  ContourAnalyzer view(&c);
  ASSERT_EQ(view.OffsetRecord(1, 2), 1);
  EXPECT_EQ(c[1].P(0), Point16(98, 0));
  EXPECT_EQ(c[0].EndPoint(), Point16(98, 0));
  EXPECT_EQ(view.IsClosed(0), 1);

  // The quadratic itself, moved sideways: its neighbours meet it at its new
  // ends, not at the refitted control point it ended at as a quadratic.
  RecordContour q = {CurveRecord(kKindQuadratic, Point16(0, 0), Point16(50, -50), Point16(100, 0), Point16(100, 0)),
                     Line(100, 0, 100, 100), Line(100, 100, 0, 100), Line(0, 100, 0, 0)};
  ASSERT_EQ(ContourAnalyzer(&q).OffsetRecord(0, 2), 1);
  EXPECT_EQ(ContourAnalyzer(&q).IsClosed(0), 1);
  EXPECT_LE(CurveTool::Distance16(q[1].P(0), Point16(100, 0)), 3);
  EXPECT_LE(CurveTool::Distance16(q[3].P(1), Point16(0, 0)), 3);
}

TEST(ContourAnalyzerEdit, ResampleByLengthRepeatsJoints) {
  RecordContour c = {Line(0, 0, 20, 0), Line(20, 0, 20, 20)};
  std::vector<Point2d> pts = {Point2d(5, 5)};
  ContourAnalyzer(&c).ResampleByLength(pts, 10);
  ASSERT_GE(pts.size(), 6u);
  EXPECT_EQ(pts.front().x, 0);  // cleared first
  EXPECT_EQ(pts.front().y, 0);
  EXPECT_NEAR(pts.back().y, 20, 1e-9);
  int atJoint = 0;
  for (const Point2d& p : pts) atJoint += std::fabs(p.x - 20) < 1e-9 && std::fabs(p.y) < 1e-9;
  EXPECT_GE(atJoint, 2);  // the end of one record and the start of the next
}

TEST(ContourAnalyzerEdit, MergeCollinearJoinsRunsIntoTheirLastRecord) {
  // The square's upper side split in two: merged back into one line.
  RecordContour square = Lines({{0, 0}, {0, 100}, {100, 100}, {100, 0}, {50, 0}});
  ContourAnalyzer view(&square);
  view.MergeCollinear();
  ASSERT_EQ(square.size(), 4u);
  EXPECT_EQ(square[3].P(0), Point16(100, 0));
  EXPECT_EQ(square[3].P(1), Point16(0, 0));
  EXPECT_EQ(view.IsClosed(0), 1);

  // Three collinear lines of one direction become one line.
  RecordContour run = {Line(0, 0, 100, 0), Line(100, 0, 200, 0), Line(200, 0, 300, 0)};
  ContourAnalyzer(&run).MergeCollinear();
  ASSERT_EQ(run.size(), 1u);
  EXPECT_EQ(run[0].P(0), Point16(0, 0));
  EXPECT_EQ(run[0].P(1), Point16(300, 0));

  // Corners stay.
  RecordContour bar = Bar();
  ContourAnalyzer(&bar).MergeCollinear();
  EXPECT_EQ(bar.size(), 4u);
}

// With two records each is the other's neighbour on both sides, and a merge
// ate the contour; fewer than three records are left alone.
TEST(ContourAnalyzerEdit, MergeCollinearLeavesFewerThanThreeRecords) {
  RecordContour two = {Line(0, 0, 50, 0), Line(50, 0, 100, 0)};
  ContourAnalyzer(&two).MergeCollinear();
  EXPECT_EQ(two.size(), 2u);
  RecordContour one = {Line(5, 5, 5, 5)};
  ContourAnalyzer(&one).MergeCollinear();
  EXPECT_EQ(one.size(), 1u);
  RecordContour none;
  ContourAnalyzer(&none).MergeCollinear();
  EXPECT_TRUE(none.empty());
}

TEST(ContourAnalyzerEdit, MergeTests) {
  // The axis test: a horizontal chord may only merge with another one.
  EXPECT_EQ(CanMergeTriple(Line(0, 0, 100, 0), Line(100, 0, 200, 1), Line(200, 1, 300, 2)), 0);
  EXPECT_EQ(CanMergeTriple(Line(0, 0, 100, 0), Line(100, 0, 200, 0), Line(200, 0, 300, 0)), 1);
  // The next record turning away blocks a triple of long records...
  EXPECT_EQ(CanMergeTriple(Line(0, 0, 100, 0), Line(100, 0, 200, 0), Line(200, 0, 200, 100)), 0);
  // ...but not a pair.
  EXPECT_EQ(CanMergePair(Line(0, 0, 100, 0), Line(100, 0, 200, 0)), 1);

  struct Case {
    const char* name;
    CurveRecord a, b;
    int merge;
  } pairs[] = {
      // S-curves continuing each other: 600 long with bulge 0.5 may merge.
      {"long records bulging 0.5", Cubic(0, 0, 200, 400, 400, 400, 600, 0),
       Cubic(600, 0, 800, -400, 1000, -400, 1200, 0), 1},
      // 90 long with bulge 0.0667 (0.75 x 8 / 90) may not.
      {"short records bulging 0.067", Cubic(0, 0, 30, 8, 60, 8, 90, 0), Cubic(90, 0, 120, -8, 150, -8, 180, 0), 0},
      {"short records bulging 0.033", Cubic(0, 0, 30, 4, 60, 4, 90, 0), Cubic(90, 0, 120, -4, 150, -4, 180, 0), 1},
      {"joint off the chord by 6", Line(0, 0, 100, 6), Line(100, 6, 200, 0), 0},
  };
  for (const Case& c : pairs) EXPECT_EQ(CanMergePair(c.a, c.b), c.merge) << c.name;
}

TEST(ContourAnalyzerEdit, FreeDirectionAvoidsOtherPartsAndTheLastDirection) {
  struct Case {
    const char* name;
    std::vector<Point16> centres;
    int a;
    int lastIn;
    int direction;
  } cases[] = {
      {"one part, nothing excluded", Points({{500, 500}}), 0, -1, 0},
      {"one part after an upward one", Points({{500, 500}}), 0, 0, 1},
      // Parts left, right and below: up is free.
      {"free side", Points({{380, 500}, {500, 500}, {700, 500}, {500, 700}}), 1, -1, 0},
      // Up was taken by the previous part 120 away: of the rest, right has
      // the smallest sum of cosines (0, like left, but first).
      {"free side taken", Points({{380, 500}, {500, 500}, {700, 500}, {500, 700}}), 1, 0, 1},
      // The previous part lies more than 150 away: its direction is free
      // again.
      {"far previous part", Points({{300, 500}, {500, 500}, {700, 500}, {500, 700}}), 1, 0, 0},
      {"index out of range", Points({{500, 500}}), 3, 2, 0},
  };
  for (const Case& c : cases) {
    int last = c.lastIn;
    EXPECT_EQ(ContourAnalyzer::FreeDirection(c.centres, c.a, last), c.direction) << c.name;
    if (c.a < static_cast<int>(c.centres.size())) {
      EXPECT_EQ(last, c.direction) << c.name;
    }
  }
}

TEST(ContourAnalyzerEdit, PartDisplacementMovesTurnCopiesClear) {
  // The parts of the L-shaped turn: head (100, 200), turn (750, 250), tail
  // (800, 850). No side of the turn is free; up has the smallest sum of
  // cosines (0.0767 - 0.9965) and wins over right (-0.9971 + 0.0830).
  const std::vector<Point16> centres = Points({{100, 200}, {750, 250}, {800, 850}});
  platform::Rect turnBox{700, 200, 850, 400};
  int last = -1;
  Point16 d;
  ContourAnalyzer::PartDisplacement(centres, 1, turnBox, d, last);
  EXPECT_EQ(d, Point16(0, -(200 + 200)));
  EXPECT_EQ(last, 0);

  struct Case {
    int direction;
    Point16 displacement;
  } table[] = {{1, Point16(150 + 200, 0)}, {2, Point16(0, 400)}, {3, Point16(-(150 + 200), 0)}};
  for (const Case& c : table) {
    // One other part in each of the three other directions but the asked
    // one leaves only that one free.
    std::vector<Point16> around = {Point16(500, 500)};
    const Point16 dirs[4] = {Point16(0, -300), Point16(300, 0), Point16(0, 300), Point16(-300, 0)};
    for (int s = 0; s < 4; ++s)
      if (s != c.direction) around.emplace_back(500 + dirs[s].X(), 500 + dirs[s].Y());
    int l = -1;
    Point16 out;
    ContourAnalyzer::PartDisplacement(around, 0, turnBox, out, l);
    EXPECT_EQ(out, c.displacement) << c.direction;
  }
}
