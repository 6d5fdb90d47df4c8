#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "analysis/ContourFixtures.h"
#include "kernel/CurveTool.h"
#include "reform/StrokeAdjuster.h"

namespace {

constexpr int kTurnStrokeClass = 9;

// The corner of TurnL() as the dismantler cuts it: a cut across the bar at
// x = 500 (record 0), the inner flank round the corner at (750, 250), a cut
// across the post at y = 600 (record 3) and the outer flank back.
RecordContour CornerPiece() {
  return Lines({{500, 150}, {500, 250}, {750, 250}, {750, 600}, {850, 600}, {850, 150}});
}

// The same corner edited to a round inner corner.
RecordContour RoundedCornerPiece() {
  return {CurveRecord(kKindLine, Point16(500, 150), Point16(500, 250)),
          CurveRecord(kKindLine, Point16(500, 250), Point16(650, 250)),
          CurveRecord(kKindCubic, Point16(650, 250), Point16(750, 250), Point16(750, 250), Point16(750, 350)),
          CurveRecord(kKindLine, Point16(750, 350), Point16(750, 600)),
          CurveRecord(kKindLine, Point16(750, 600), Point16(850, 600)),
          CurveRecord(kKindLine, Point16(850, 600), Point16(850, 150)),
          CurveRecord(kKindLine, Point16(850, 150), Point16(500, 150))};
}

CurveRecord L(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }

bool Closed(RecordContour c) { return ContourAnalyzer(&c).IsClosed(0) == 1; }

// A turn adjuster on outline with the piece cut from it and the edited turn.
struct TurnRun {
  RecordContour outline;
  RecordContour piece = CornerPiece();
  StrokeAdjuster adj{&outline};
  TurnRun(RecordContour o, const RecordContour& working, int strokeClass = kTurnStrokeClass) : outline(std::move(o)) {
    adj.SetStrokeClass(strokeClass);
    adj.SetTurnPiece(&piece);
    adj.SetWorkingStroke(&working);
    adj.SetOutlineJunctionSharp(1);
  }
};

TEST(ChordAngleDifference, TakesTheShortWayRound) {
  struct Case {
    double a, b, d;
  };
  const Case cases[] = {{179, 1, -2}, {1, 179, 2}, {176.2, 3.8, -7.6}, {30, 10, 20}, {10, 30, -20},
                        {0, 90, -90}, {135, 0, -45}, {45, 0, 45}};
  for (const Case& c : cases) EXPECT_NEAR(ChordAngleDifference(c.a, c.b), c.d, 1e-9) << c.a << " - " << c.b;
}

TEST(StrokeAdjusterTurn, HookClassesAndFlatTurnsGoToTheHookFitter) {
  struct Case {
    const char* name;
    int strokeClass;
    CurveRecord first;  // the working stroke's record 0
    int hookClass;      // 0: reformed as a turn
  };
  const Case cases[] = {
      {"hook class, flat, rightward", 14, L(100, 300, 400, 300), 11},
      {"hook class, flat, leftward", 14, L(400, 300, 100, 300), 14},
      {"hook class, steep", 14, L(100, 300, 200, 500), 14},
      // 4 degrees below the horizontal reads 175.9: still near horizontal.
      {"hook class, slightly falling, rightward", 15, L(100, 300, 400, 321), 11},
      {"other hook classes", 21, L(100, 300, 100, 500), 21},
      {"any class, flat", kTurnStrokeClass, L(400, 300, 100, 300), 11},
      {"any class, falling 4 degrees", kTurnStrokeClass, L(400, 321, 100, 300), 11},
      {"any class, falling 6 degrees", kTurnStrokeClass, L(400, 332, 100, 300), 0},
      {"any class, steep", kTurnStrokeClass, L(500, 150, 500, 250), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeAdjuster adj(nullptr);
    adj.SetStrokeClass(c.strokeClass);
    RecordContour working = {c.first, L(c.first.P(1).X(), c.first.P(1).Y(), c.first.P(0).X(), c.first.P(0).Y())};
    adj.SetWorkingStroke(&working);
    EXPECT_EQ(adj.TurnHookClass(), c.hookClass);
  }
  StrokeAdjuster empty(nullptr);
  empty.SetStrokeClass(14);
  EXPECT_EQ(empty.TurnHookClass(), 0);  // no working record to judge

  // A turn handed to the hook fitter counts as done whatever the fitter
  // made of it; the outline stays closed.
  const RecordContour flatStart = Lines({{100, 150}, {500, 150}, {500, 250}, {100, 250}});
  TurnRun run(TurnL(), flatStart, 14);
  EXPECT_EQ(run.adj.ReformTurn(Point16(750, 250)), 1);
  EXPECT_TRUE(Closed(run.outline));
}

TEST(StrokeAdjusterTurn, ReformTurnCarriesTheEditedCornerOntoTheOutline) {
  // The outline keeps its own records up to each cut and takes the edited
  // flanks between.
  const RecordContour sameCorner = {L(100, 150, 100, 250), L(100, 250, 500, 250), L(500, 250, 750, 250),
                                    L(750, 250, 750, 600), L(750, 600, 750, 900), L(750, 900, 850, 900),
                                    L(850, 900, 850, 600), L(850, 600, 850, 150), L(850, 150, 500, 150),
                                    L(500, 150, 100, 150)};
  RecordContour roundCorner = sameCorner;
  roundCorner.erase(roundCorner.begin() + 2, roundCorner.begin() + 4);
  roundCorner.insert(roundCorner.begin() + 2,
                     {L(500, 250, 650, 250),
                      CurveRecord(kKindCubic, Point16(650, 250), Point16(750, 250), Point16(750, 250), Point16(750, 350)),
                      L(750, 350, 750, 600)});
  RecordContour shifted = CornerPiece();
  ContourAnalyzer(&shifted).Translate(6, -4);
  struct Case {
    const char* name;
    RecordContour working;
    const RecordContour& expected;
  };
  const Case cases[] = {
      {"the piece itself", CornerPiece(), sameCorner},
      // The offset between the outer corners brings a shifted turn back.
      {"the piece shifted", shifted, sameCorner},
      {"a round inner corner", RoundedCornerPiece(), roundCorner},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TurnRun run(TurnL(), c.working);
    ASSERT_EQ(run.adj.ReformTurn(Point16(750, 250)), 1);
    EXPECT_TRUE(SameShape(run.outline, c.expected));
    EXPECT_TRUE(Closed(run.outline));
    EXPECT_EQ(run.adj.WorkingFirstCut(), 0);
  }
}

TEST(StrokeAdjusterTurn, ReformTurnLeavesTheOutlineWhenAnAnchorHasNoPlace) {
  // The edited post runs 60 past the outline's foot: the end of flank 1
  // lies 60 from the outline and only three anchors match.
  struct Case {
    const char* name;
    RecordContour working;
  };
  const Case cases[] = {
      {"three of four anchors", Lines({{500, 150}, {500, 250}, {750, 250}, {750, 960}, {850, 960}, {850, 150}})},
      // A piece with no cut pair gives nothing to fit.
      {"no end cuts", Lines({{500, 150}, {500, 250}, {850, 250}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TurnRun run(TurnL(), c.working);
    EXPECT_EQ(run.adj.ReformTurn(Point16(750, 250)), 0);
    EXPECT_TRUE(SameShape(run.outline, TurnL()));
  }
  RecordContour outline = TurnL();
  StrokeAdjuster noWorking(&outline);
  noWorking.SetStrokeClass(14);
  EXPECT_EQ(noWorking.ReformTurn(Point16(750, 250)), 0);
}

// A closed outline of count unit-spaced records along a rectangle's sides,
// for rebuilds: the working stroke's flanks are single records, so the
// rebuilt outline's record count shows what was copied.
RecordContour Ring(int count) {
  // count points on the border of a 100-wide square, clockwise from (0, 0).
  std::vector<std::pair<int, int>> pts;
  const int side = count / 4;
  for (int i = 0; i < side; ++i) pts.push_back({i * 400 / side, 0});
  for (int i = 0; i < side; ++i) pts.push_back({400, i * 400 / side});
  for (int i = 0; i < side; ++i) pts.push_back({400 - i * 400 / side, 400});
  for (int i = 0; i < side; ++i) pts.push_back({0, 400 - i * 400 / side});
  RecordContour c;
  for (size_t i = 0; i < pts.size(); ++i) {
    const auto& a = pts[i];
    const auto& b = pts[(i + 1) % pts.size()];
    c.push_back(L(a.first, a.second, b.first, b.second));
  }
  return c;
}

TEST(StrokeAdjusterTurn, RebuildNeedsTheMatchesInOneCyclicOrder) {
  // Working stroke: cut 0, flank 1 = record 1, cut 2, flank 2 = record 3.
  const RecordContour working = Lines({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  struct Case {
    const char* name;
    int r0, r1, r2, r3;
    int rebuilt;
  };
  const Case cases[] = {
      {"in order", 2, 4, 8, 10, 1},
      {"flank 2 before flank 1", 8, 10, 2, 4, 1},
      // Flank 2 runs over the outline's last record into record 0; a walk
      // from record 0 met the run's records before it met the run.
      {"a run across record 0", 10, 13, 14, 1, 1},
      {"flank 1 across record 0", 14, 1, 4, 8, 1},
      // Jumping back from r0 to r1 and meeting r2 before r0 again would copy
      // the records between r1 and r2 twice.
      {"interleaved: r1 < r2 < r0 < r3", 8, 2, 5, 12, 0},
      {"interleaved: back to r0", 8, 2, 12, 14, 0},
      {"flanks crossed", 2, 8, 4, 10, 0},
      {"reversed", 10, 8, 4, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour outline = Ring(16);
    StrokeAdjuster adj(&outline);
    adj.SetWorkingStroke(&working);
    adj.SetWorkingCuts(0, 2);
    const std::vector<std::pair<int, double>> matches = {{c.r0, 0.5}, {c.r1, 0.5}, {c.r2, 0.5}, {c.r3, 0.5}};
    ASSERT_EQ(adj.RebuildAtMatches(matches), c.rebuilt);
    if (!c.rebuilt) {
      EXPECT_TRUE(SameShape(outline, Ring(16)));
      continue;
    }
    // Each run: two split halves and one flank record; every outline record
    // outside the runs comes once, in the outline's order.
    const int n = 16;
    const RecordContour ring = Ring(n);
    std::vector<int> kept, expected;
    for (int k = (c.r1 + 1) % n; k != c.r2; k = (k + 1) % n) expected.push_back(k);
    for (int k = (c.r3 + 1) % n; k != c.r0; k = (k + 1) % n) expected.push_back(k);
    std::sort(expected.begin(), expected.end());
    for (const CurveRecord& r : outline)
      for (int k = 0; k < n; ++k)
        if (SameShape({r}, {ring[k]})) kept.push_back(k);
    EXPECT_EQ(kept, expected);
    EXPECT_EQ(outline.size(), expected.size() + 6);
  }
}

TEST(StrokeAdjusterTurn, RebuildCopiesAtMostAHundredRecords) {
  const RecordContour working = Lines({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  // Runs over records 0..1 and 2..3: all the others are copied.
  for (int copied : {100, 104}) {
    SCOPED_TRACE(copied);
    RecordContour outline = Ring(copied + 4);
    const RecordContour before = outline;
    StrokeAdjuster adj(&outline);
    adj.SetWorkingStroke(&working);
    adj.SetWorkingCuts(0, 2);
    const int rebuilt = adj.RebuildAtMatches({{0, 0.5}, {1, 0.5}, {2, 0.5}, {3, 0.5}});
    EXPECT_EQ(rebuilt, copied <= 100 ? 1 : 0);
    if (!rebuilt) {
      EXPECT_TRUE(SameShape(outline, before));
    }
  }
}

TEST(StrokeAdjusterTurn, RebuildRefusesMatchesOffTheOutline) {
  const RecordContour working = Lines({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  RecordContour outline = Ring(16);
  StrokeAdjuster adj(&outline);
  adj.SetWorkingStroke(&working);
  adj.SetWorkingCuts(0, 2);
  EXPECT_EQ(adj.RebuildAtMatches({{2, 0.5}, {4, 0.5}, {8, 0.5}, {16, 0.5}}), 0);
  EXPECT_EQ(adj.RebuildAtMatches({{2, 0.5}, {4, 0.5}, {8, 0.5}}), 0);
  EXPECT_TRUE(SameShape(outline, Ring(16)));
}

TEST(StrokeAdjusterTurn, RotateToPieceTurnsTheArmTheShortWayRound) {
  // The working corner turned about its corner point: its bar arm reads
  // near 180 for a small clockwise turn and near 0 for an anticlockwise one,
  // while the piece's reads 0.
  struct Case {
    const char* name;
    double turn;  // radians, ContourAnalyzer::Rotate's sense
    bool rotated;
  };
  const Case cases[] = {
      {"5 degrees, reading 175", 5 * 3.1415926 / 180, true},
      {"-5 degrees, reading 5", -5 * 3.1415926 / 180, true},
      {"25 degrees", 25 * 3.1415926 / 180, false},
      {"2 degrees", 2 * 3.1415926 / 180, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour piece = CornerPiece();
    RecordContour working = CornerPiece();
    const platform::IntPoint corner{750, 250};
    ContourAnalyzer(&working).Rotate(c.turn, &corner);
    StrokeAdjuster adj(nullptr);
    adj.SetTurnPiece(&piece);
    adj.SetWorkingStroke(&working);
    adj.RotateToPiece();
    const RecordContour& w = *adj.WorkingStroke();
    // Record 1 is the bar arm's inner flank.
    const double arm = ChordAngleDifference(w[1].ChordAngle(), 0.0);
    if (c.rotated) {
      EXPECT_LT(std::fabs(arm), 1.0);
    } else {
      EXPECT_TRUE(SameShape(w, working));
    }
  }
}

TEST(StrokeAdjusterTurn, MoveKeyPointLaysTheFlankOntoTheOutline) {
  // Outline record 0 runs along y = 250; the working flank (records 1 and 2,
  // running on smoothly) starts at the anchor 3 above it.
  RecordContour outline = {L(100, 250, 700, 250), L(700, 250, 700, 150), L(700, 150, 100, 150),
                           L(100, 150, 100, 250)};
  auto working = [](int y) {
    return RecordContour{L(300, 147, 300, y), L(300, y, 450, 246), L(450, 246, 600, 245), L(600, 245, 600, 145),
                         L(600, 145, 300, 147)};
  };
  struct Case {
    const char* name;
    RecordContour w;
    Point16 anchor;
    RecordContour expected;
  };
  const Case cases[] = {
      // The flank's first record is laid onto the outline's line and the
      // move of its end runs on through the smooth junction, then stops at
      // the cap, which keeps square.
      {"3 off",
       working(247),
       Point16(300, 247),
       {L(300, 147, 300, 250), L(300, 250, 450, 250), L(450, 250, 600, 249), L(600, 249, 600, 149),
        L(600, 149, 300, 147)}},
      // Within 0.5 in x and y of the outline point: nothing to do.
      {"on the outline", working(250), Point16(300, 250), working(250)},
      {"no record starts at the anchor", working(247), Point16(301, 247), working(247)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeAdjuster adj(&outline);
    adj.SetWorkingStroke(&c.w);
    adj.MoveKeyPoint({0, 1.0 / 3}, c.anchor, 0, 1);
    EXPECT_TRUE(SameShape(*adj.WorkingStroke(), c.expected));
  }
}

TEST(StrokeAdjusterTurn, MoveStrokeEndStopsAtTheFirstRecordThatAbsorbsTheMove) {
  // Record 0 has been laid down; the move of its end by (0, 6) (backward:
  // of its start by (6, 0)) runs on.
  struct Case {
    const char* name;
    RecordContour contour;
    int side;
    RecordContour expected;
  };
  const Case cases[] = {
      // A line after a sharp junction takes the move at its near end only,
      // and its far end too when it then runs near an axis.
      {"sharp junction, off axis", {L(0, 0, 100, 0), L(100, 0, 200, 100), L(200, 100, 0, 0)}, 0,
       {L(0, 0, 100, 0), L(100, 6, 200, 100), L(200, 100, 0, 0)}},
      {"sharp junction, along an axis", {L(0, 0, 100, 0), L(100, 0, 100, 200), L(100, 200, 0, 0)}, 0,
       {L(0, 0, 100, 0), L(100, 6, 100, 206), L(100, 206, 0, 0)}},
      // A smooth continuation moves whole and the walk goes on.
      {"smooth junction", {L(0, 0, 100, 0), L(100, 0, 200, 0), L(200, 0, 200, 100), L(200, 100, 0, 0)}, 0,
       {L(0, 0, 100, 0), L(100, 6, 200, 6), L(200, 6, 200, 106), L(200, 106, 0, 0)}},
      // Backward, the mirror: the far end follows the axis and the record
      // before ends where the moved one now starts.
      {"backward",
       {L(0, 0, 100, 0), L(100, 0, 100, 200), L(100, 200, 0, 200), L(0, 200, 0, 0)},
       1,
       {L(0, 0, 100, 0), L(100, 0, 100, 200), L(100, 200, 6, 200), L(6, 200, 6, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour contour = c.contour;
    MoveStrokeEnd(&contour, 0, c.side ? 6.0 : 0.0, c.side ? 0.0 : 6.0, c.side);
    EXPECT_TRUE(SameShape(contour, c.expected));
  }
  MoveStrokeEnd(nullptr, 0, 1.0, 1.0, 0);
  RecordContour one = {L(0, 0, 10, 0)};
  MoveStrokeEnd(&one, 3, 1.0, 1.0, 0);  // no record 3: nothing
  EXPECT_TRUE(SameShape(one, {L(0, 0, 10, 0)}));
}

TEST(StrokeAdjusterTurn, FixControlSidePullsAStraddlingControlOntoTheChord) {
  struct Case {
    const char* name;
    CurveRecord in;
    Point16 p1;
  };
  const Case cases[] = {
      {"one side", CurveRecord(kKindCubic, Point16(0, 0), Point16(30, 20), Point16(70, 20), Point16(100, 0)),
       Point16(30, 20)},
      // The foot of (41, -10) on the diagonal chord is (15.5, 15.5), truncated.
      {"straddling", CurveRecord(kKindCubic, Point16(0, 0), Point16(41, -10), Point16(70, 90), Point16(100, 100)),
       Point16(15, 15)},
      {"a line", L(0, 0, 100, 0), Point16(100, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurveRecord r = c.in;
    FixControlSide(&r);
    EXPECT_EQ(r.P(1), c.p1);
    EXPECT_EQ(r.P(2), c.in.P(2));
  }
}

}  // namespace
