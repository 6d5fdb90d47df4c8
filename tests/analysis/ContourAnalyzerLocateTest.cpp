#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "analysis/ContourFixtures.h"

namespace {

CurveRecord Line(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }

std::vector<Point16> StartsOf(const RecordContour& c) {
  std::vector<Point16> s;
  for (const CurveRecord& r : c) s.push_back(r.P(0));
  return s;
}

struct Located {
  int ok = 0;
  int start = -1, end = -1;
  Point16 startPoint, endPoint;
};

Located Locate(RecordContour& c, StrokeKeyPointMap& map, int cls) {
  ContourAnalyzer view(&c);
  view.SetKeyPointMap(&map);
  Located l;
  l.ok = view.LocateStroke(&c, cls, l.start, l.end);
  if (l.ok) {
    l.startPoint = c[l.start].P(0);
    l.endPoint = c[l.end].P(0);
  }
  return l;
}

// A vertical stroke, x 450..550 from y = 100, whose tail hooks up to the
// left: down the left flank, along the hook's upper edge to its tip at
// (370, 680), back along its lower edge and up the right flank.
RecordContour HookedStroke() {
  return Lines({{550, 100}, {450, 100}, {450, 700}, {380, 650}, {370, 680}, {470, 800}, {550, 800}});
}

}  // namespace

// The bar is located the same whichever record its outline starts with:
// the start on the left cap, the end on the right cap.
TEST(ContourAnalyzerLocate, BarFromEveryStartRotation) {
  StrokeKeyPointMap map = Templates();
  for (int k = 0; k < 4; ++k) {
    RecordContour bar = Rotated(Bar(), k);
    const Located l = Locate(bar, map, kBarClass);
    ASSERT_EQ(l.ok, 1) << "rotation " << k;
    EXPECT_EQ(l.start, 0);
    EXPECT_EQ(l.startPoint, Point16(100, 450)) << "rotation " << k;
    EXPECT_EQ(l.end, 2) << "rotation " << k;
    EXPECT_EQ(l.endPoint, Point16(900, 550)) << "rotation " << k;
    EXPECT_EQ(StartsOf(bar), StartsOf(Bar())) << "rotation " << k;
  }
}

// Traced the other way, every cross cut points out of the stroke: its end
// is never found.
TEST(ContourAnalyzerLocate, BarRunningTheOtherWayIsNotLocated) {
  StrokeKeyPointMap map = Templates();
  for (int k = 0; k < 4; ++k) {
    RecordContour bar = Rotated(Reversed(Bar()), k);
    EXPECT_EQ(Locate(bar, map, kBarClass).ok, 0) << "rotation " << k;
  }
}

TEST(ContourAnalyzerLocate, TurnStartCornerAndEnd) {
  StrokeKeyPointMap map = Templates();
  for (int k = 0; k < 6; ++k) {
    RecordContour turn = Rotated(TurnL(), k);
    ContourAnalyzer view(&turn);
    view.SetKeyPointMap(&map);
    Point16 start;
    ASSERT_EQ(view.FindStrokeStart(&turn, kTurnClass, start), 1) << k;
    EXPECT_EQ(start, Point16(100, 150)) << k;
    std::vector<Point16> corners;
    ASSERT_EQ(view.FindStrokeCorners(kTurnClass, corners), 1) << k;
    ASSERT_EQ(corners.size(), 1u) << k;
    EXPECT_EQ(corners[0], Point16(750, 250)) << k;

    const Located l = Locate(turn, map, kTurnClass);
    ASSERT_EQ(l.ok, 1) << k;
    EXPECT_EQ(l.startPoint, Point16(100, 150)) << k;
    EXPECT_EQ(l.endPoint, Point16(750, 900)) << k;
    EXPECT_EQ(l.end, 3) << k;
  }
}

// The turn the other way round: right along y = 750..850, then up
// x = 750..850, with a slanted start cap. The template turns clockwise, so
// the corner is searched backward along the outline and the end backward
// from the start.
TEST(ContourAnalyzerLocate, ClockwiseTurnStartCornerAndEnd) {
  StrokeKeyPointMap map = {{kTurnClass, Points({{130, 800}, {800, 800}, {800, 100}})}};
  const RecordContour stroke = Lines({{100, 750}, {160, 850}, {850, 850}, {850, 100}, {750, 100}, {750, 750}});
  for (int k = 0; k < 6; ++k) {
    RecordContour turn = Rotated(stroke, k);
    ContourAnalyzer view(&turn);
    view.SetKeyPointMap(&map);
    Point16 start;
    ASSERT_EQ(view.FindStrokeStart(&turn, kTurnClass, start), 1) << k;
    EXPECT_EQ(start, Point16(100, 750)) << k;
    std::vector<Point16> corners;
    ASSERT_EQ(view.FindStrokeCorners(kTurnClass, corners), 1) << k;
    ASSERT_EQ(corners.size(), 1u) << k;
    EXPECT_EQ(corners[0], Point16(750, 750)) << k;

    RecordContour again = Rotated(stroke, k);
    const Located l = Locate(again, map, kTurnClass);
    ASSERT_EQ(l.ok, 1) << k;
    EXPECT_EQ(l.startPoint, Point16(100, 750)) << k;
    EXPECT_EQ(l.endPoint, Point16(850, 100)) << k;  // the top cap
  }
}

TEST(ContourAnalyzerLocate, VerticalStrokeWithAHookAtItsTail) {
  StrokeKeyPointMap map = Templates();
  RecordContour stroke = HookedStroke();
  const Located l = Locate(stroke, map, kHookClass);
  ASSERT_EQ(l.ok, 1);
  // The start is the top cap; the end is found at the hook's tip.
  EXPECT_EQ(l.startPoint, Point16(550, 100));
  EXPECT_EQ(l.endPoint, Point16(380, 650));
}

// A template of fewer than two key points has no first or last segment to
// judge a cut by; stroke location reads key points 1 and m - 2 and ran past
// the list.
TEST(ContourAnalyzerLocate, TemplateOfOneKeyPointFailsWithoutChangingTheContour) {
  StrokeKeyPointMap map = {{5, Points({{100, 500}})}, {6, {}}};
  for (int cls : {5, 6, 99}) {
    RecordContour bar = Rotated(Bar(), 2);
    ContourAnalyzer view(&bar);
    view.SetKeyPointMap(&map);
    Point16 p(1, 1);
    int s = -1, e = -1;
    EXPECT_EQ(view.FindStrokeStart(&bar, cls, p), 0) << cls;
    EXPECT_EQ(view.FindStrokeEnd(&bar, cls, 1, Point16(100, 450), p), 0) << cls;
    EXPECT_EQ(view.LocateStroke(&bar, cls, s, e), 0) << cls;
    EXPECT_EQ(p, Point16(1, 1));
    EXPECT_EQ(StartsOf(bar), StartsOf(Rotated(Bar(), 2))) << cls;
  }
  // No table, or a contour other than the bound one.
  RecordContour bar = Bar(), other = Bar();
  ContourAnalyzer view(&bar);
  int s = -1, e = -1;
  EXPECT_EQ(view.LocateStroke(&bar, kBarClass, s, e), 0);
  StrokeKeyPointMap templates = Templates();
  view.SetKeyPointMap(&templates);
  EXPECT_EQ(view.LocateStroke(&other, kBarClass, s, e), 0);
  std::vector<Point16> corners;
  EXPECT_EQ(view.FindStrokeCorners(kBarClass, corners), 1);  // two key points: no inner one
  EXPECT_TRUE(corners.empty());
}

// Going forward, a cut whose crossing lies before the cut record wraps past
// the end of the record list; splitting the stretch between them as a plain
// range found nothing and took record 0, the stroke's start.
TEST(ContourAnalyzerLocate, ForwardEndAcrossTheWrapIsSplitCyclically) {
  // A short bar, 200 x 100: the cut that ends it is cast from the right cap
  // (record 2) and meets the left cap (record 0).
  RecordContour bar = Lines({{100, 450}, {100, 550}, {300, 550}, {300, 450}});
  StrokeKeyPointMap map = {{kBarClass, Points({{200, 500}, {200, 400}})}};
  ContourAnalyzer view(&bar);
  view.SetKeyPointMap(&map);
  Point16 end;
  ASSERT_EQ(view.FindStrokeEnd(&bar, kBarClass, 1, Point16(100, 450), end), 1);
  // One record lies between the cut (record 2) and the crossing (record 0
  // + 4): record 3.
  EXPECT_EQ(end, Point16(300, 450));
}

// A stroke that runs right and turns up at its end (a clockwise turn, so the
// end is searched backward), starting with a slanted cap. The first record
// the backward search meets is the start cap itself: the small piece it
// cuts off and its reversed chord, parallel to the last template segment,
// made the start cap pass for the end.
TEST(ContourAnalyzerLocate, BackwardEndSearchSkipsTheStartCap) {
  RecordContour stroke = Lines({{100, 750}, {160, 850}, {850, 850}, {850, 100}, {750, 100}, {750, 750}});
  StrokeKeyPointMap map = {{kTurnClass, Points({{130, 800}, {800, 800}, {800, 100}})}};
  ContourAnalyzer view(&stroke);
  view.SetKeyPointMap(&map);
  Point16 end;
  ASSERT_EQ(view.FindStrokeEnd(&stroke, kTurnClass, 1, Point16(100, 750), end), 1);
  EXPECT_EQ(end, Point16(850, 100));  // the top cap
}

// A template that turns clockwise at its first inner key point makes the
// corner search cross the stroke from record 1 first; an outline of one
// closed curve has no record 1, and the search read past the contour.
TEST(ContourAnalyzerLocate, CornersOfAOneRecordOutlineStayOnIt) {
  StrokeKeyPointMap map = {{kTurnClass, Points({{130, 800}, {800, 800}, {800, 100}})}};
  RecordContour loop = {
      CurveRecord(kKindCubic, Point16(100, 500), Point16(900, 900), Point16(900, 100), Point16(100, 500))};
  ContourAnalyzer view(&loop);
  view.SetKeyPointMap(&map);
  Point16 start;
  ASSERT_EQ(view.FindStrokeStart(&loop, kTurnClass, start), 1);
  EXPECT_EQ(start, Point16(100, 500));
  std::vector<Point16> corners;
  EXPECT_EQ(view.FindStrokeCorners(kTurnClass, corners), 1);
  for (Point16 p : corners) EXPECT_EQ(p, Point16(100, 500));
  EXPECT_EQ(loop.size(), 1u);
}

TEST(ContourAnalyzerLocate, StartRuleFromKeyPoints) {
  struct Case {
    const char* name;
    std::vector<Point16> kp;
    int rule;
  } cases[] = {
      {"no segment", Points({{100, 100}}), 0},
      {"top left, slanting 45 degrees", Points({{100, 300}, {300, 100}, {500, 500}}), 0},
      {"top left, horizontal", Points({{100, 500}, {900, 500}}), 1},
      {"bottom right, whatever the angle", Points({{900, 900}, {100, 100}}), 2},
      {"bottom left", Points({{100, 900}, {900, 100}}), 3},
      {"centre", Points({{500, 500}, {100, 100}, {900, 900}}), 4},
  };
  for (const Case& c : cases) EXPECT_EQ(ContourAnalyzer::StartRuleFromKeyPoints(c.kp), c.rule) << c.name;
}

TEST(ContourAnalyzerLocate, NormalizeStartByRule) {
  struct Case {
    int rule;
    Point16 first;
  } cases[] = {{0, Point16(100, 450)}, {1, Point16(100, 450)}, {2, Point16(900, 550)}, {3, Point16(100, 550)},
               {4, Point16(100, 550)}, {9, Point16(900, 450)}};
  for (const Case& c : cases) {
    RecordContour bar = Rotated(Bar(), 3);
    ContourAnalyzer(&bar).NormalizeStart(c.rule);
    EXPECT_EQ(bar[0].P(0), c.first) << c.rule;
    EXPECT_EQ(bar.size(), 4u);
  }
}

TEST(ContourAnalyzerLocate, SplitIndexOfShortStretches) {
  RecordContour bar = Bar();
  ContourAnalyzer view(&bar);
  struct Case {
    int a, b, result, index;
  } cases[] = {{1, 1, 1, 1}, {1, 2, 1, 2}, {1, 3, 1, 2}, {3, 1, 0, -7}};
  for (const Case& c : cases) {
    int index = -7;
    EXPECT_EQ(view.FindSplitIndex(c.a, c.b, index), c.result) << c.a << ".." << c.b;
    EXPECT_EQ(index, c.index) << c.a << ".." << c.b;
  }
}

TEST(ContourAnalyzerLocate, TwoEndCutsOfATurnPiece) {
  // From the inner corner (record 2) the forward search cuts off the lower
  // cap (record 3) and the backward one the left cap (record 0); the probe
  // at the corner turns counter-clockwise, so the left cap comes first.
  for (int k = 0; k < 6; ++k) {
    RecordContour turn = Rotated(TurnL(), k);
    int first = -1, second = -1;
    ASSERT_EQ(ContourAnalyzer(&turn).FindStrokeEnds(first, second), 1) << k;
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 3) << k;
    EXPECT_EQ(turn[0].P(0), Point16(100, 150)) << k;
  }
  RecordContour three = Lines({{0, 0}, {100, 0}, {0, 100}});
  int first = -1, second = -1;
  EXPECT_EQ(ContourAnalyzer(&three).FindStrokeEnds(first, second), 0);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 0);
  // Traced the other way no cut is found: both ends on record 0.
  RecordContour back = Reversed(TurnL());
  EXPECT_EQ(ContourAnalyzer(&back).FindStrokeEnds(first, second), 0);
  EXPECT_EQ(StartsOf(back), StartsOf(Reversed(TurnL())));
}

TEST(ContourAnalyzerLocate, TurnHelpers) {
  RecordContour turn = TurnL();
  // Across record 0 the outline folds back (upper flank against lower
  // flank); across records 1 and 2 it runs straight on.
  EXPECT_EQ(SharpestTurn(&turn, 0, 6), 0);
  EXPECT_EQ(SharpestTurn(&turn, 1, 3), 1);
  EXPECT_EQ(SharpestTurn(&turn, 1, 5), 3);
  EXPECT_EQ(SharpestTurn(&turn, 7, 9), 7);  // q runs past n - 1
  EXPECT_DOUBLE_EQ(TurnCosine(Line(0, 0, 100, 0), Line(100, 0, 100, 100)), 0.0);
  EXPECT_DOUBLE_EQ(TurnCosine(Line(0, 0, 0, 0), Line(0, 0, 100, 100)), 0.0);  // no direction
  EXPECT_DOUBLE_EQ(VectorCosine16(Point16(0, 0), Point16(3, 4), Point16(10, 10), Point16(13, 14)), 1.0);
  EXPECT_TRUE(std::isnan(VectorCosine16(Point16(0, 0), Point16(0, 0), Point16(0, 0), Point16(1, 0))));

  struct Probe {
    std::vector<Point2d> in;
    Point2d first;
  } probes[] = {
      {{Point2d(0, 1000), Point2d(100, 250), Point2d(750, 250), Point2d(750, 900)}, Point2d(0, 1000)},
      {{Point2d(0, 1000), Point2d(100, 1200), Point2d(750, 250), Point2d(750, 900)}, Point2d(0, 2000)},
      {{Point2d(0, 1000), Point2d(-5, 250), Point2d(750, 250), Point2d(750, 1900)}, Point2d(-1000, 2000)},
      {{Point2d(0, 1000), Point2d(-5, 1250), Point2d(750, 250)}, Point2d(0, 1000)},  // only four are probed
  };
  for (Probe& p : probes) {
    PushProbeOutward(p.in);
    EXPECT_EQ(p.in[0].x, p.first.x);
    EXPECT_EQ(p.in[0].y, p.first.y);
  }
  // Reference directions (-1, 1) and (-1, -1): 45 degrees either way.
  EXPECT_EQ(EndDirectionsAgree(Line(100, 0, 0, 100), Line(100, 100, 0, 0)), 1);
  EXPECT_EQ(EndDirectionsAgree(Line(100, 0, 0, 20), Line(100, 100, 0, 0)), 1);
  EXPECT_EQ(EndDirectionsAgree(Line(0, 0, 100, 100), Line(100, 100, 0, 0)), 0);
}
