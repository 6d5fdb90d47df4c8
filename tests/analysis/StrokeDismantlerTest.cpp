#include "analysis/StrokeDismantler.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourFixtures.h"
#include "kernel/CurveTool.h"
#include "kernel/Numeric.h"

namespace {

// A piece as the starts of its records, "(x,y) (x,y) ...", with a '*' after
// any record that is not a kind-1 line.
std::string Starts(const RecordContour& piece) {
  std::ostringstream s;
  for (size_t i = 0; i < piece.size(); ++i) {
    if (i) s << ' ';
    s << '(' << piece[i].P(0).X() << ',' << piece[i].P(0).Y() << ')';
    if (piece[i].Kind() != kKindLine) s << '*';
  }
  return s.str();
}

bool IsClosed(const RecordContour& piece) {
  if (piece.empty()) return false;
  for (size_t i = 0; i < piece.size(); ++i)
    if (piece[i].P(0) != piece[(i + piece.size() - 1) % piece.size()].EndPoint()) return false;
  return true;
}

bool HoldsPoint(const RecordContour& piece, Point16 p) {
  return std::any_of(piece.begin(), piece.end(), [&](const CurveRecord& r) { return r.P(0) == p; });
}

// More hand-worked strokes beside the bar and the L turn of the fixtures,
// kind-1 outlines running so that the clockwise normal points into the
// stroke.
const int kTailHookClass = 32;
const int kTwoTurnClass = 33;
const int kHeadHookClass = 34;
const int kNarrowTurnClass = 76;  // cuts its turns at 40, not 75

// Down, then a short hook up to the left.
RecordContour TailHook() {
  return Lines({{550, 100}, {450, 100}, {450, 700}, {340, 640}, {330, 680}, {450, 800}, {550, 800}});
}
// Right, down, right again: one turn on each flank.
RecordContour TwoTurns() {
  return Lines({{100, 150}, {100, 250}, {550, 250}, {550, 750}, {900, 750}, {900, 650}, {650, 650}, {650, 150}});
}

StrokeKeyPointMap DismantleTemplates() {
  StrokeKeyPointMap map = Templates();
  map[kNarrowTurnClass] = map[kTurnClass];
  map[kTailHookClass] = Points({{500, 100}, {500, 800}, {380, 700}});
  // The same stroke read from the hook tip: a hook at the head.
  map[kHeadHookClass] = Points({{380, 700}, {500, 800}, {500, 100}});
  map[kTwoTurnClass] = Points({{100, 200}, {600, 200}, {600, 700}, {900, 700}});
  map[40] = {};
  return map;
}

struct DismantleRun {
  int result = 0;
  std::vector<int> kinds;
  RecordContourList pieces;
  std::vector<Point16> junctions;
  std::vector<Point16> matched;
  std::vector<double> arcs;
  ~DismantleRun() { CurveTool::DeleteOwnedVectors(&pieces); }
};

void Dismantle(RecordContour& outline, int strokeClass, StrokeKeyPointMap* map, DismantleRun& run) {
  StrokeDismantler d;
  d.SetRecords(&outline);
  d.SetStrokeClass(strokeClass);
  d.SetKeyPointMap(map);
  run.result = d.Dismantle(&run.pieces);
  d.GetPieceKinds(run.kinds);
  d.GetJunctionPoints(run.junctions);
  run.matched = d.MatchedKeyPoints();
  run.arcs = d.ArcLengths();
}

}  // namespace

TEST(StrokeDismantlerMeasures, SizeFormulaValues) {
  struct Case {
    double x, y;
  } cases[] = {{0, 18.856}, {100, 43.4525}, {174, 59.91}, {175, 75.15}, {958.9, 179.09}};
  // Below 75 the cut shrinks by a fifth: the jump between 174 and 175.
  for (const Case& c : cases) EXPECT_NEAR(StrokeDismantler::SizeFormula(c.x), c.y, 0.01) << c.x;
  EXPECT_GT(StrokeDismantler::SizeFormula(1969), 5.0);
  EXPECT_LT(StrokeDismantler::SizeFormula(1971), 5.0);
}

TEST(StrokeDismantlerMeasures, EndSegmentFlagsMarkShortEnds) {
  struct Case {
    std::vector<Point16> points;
    int head, tail;
  } cases[] = {
      {Points({{500, 100}, {500, 800}, {380, 700}}), 0, 1},
      {Points({{380, 700}, {500, 800}, {500, 100}}), 1, 0},
      {Points({{0, 0}, {10, 0}, {110, 0}, {120, 0}}), 1, 1},
      // A quarter exactly is not short.
      {Points({{0, 0}, {25, 0}, {125, 0}}), 0, 0},
      {Points({{0, 0}, {10, 0}}), 0, 0},
      {Points({{5, 5}, {5, 5}, {5, 5}}), 0, 0},
  };
  for (const Case& c : cases) {
    int head = -1, tail = -1;
    StrokeDismantler::EndSegmentFlags(c.points, head, tail);
    EXPECT_EQ(head, c.head);
    EXPECT_EQ(tail, c.tail);
  }
}

TEST(StrokeDismantlerMeasures, ArcLengthBetweenPlaces) {
  // Records 0 and 2 are 100 long, 1 and 3 are 800.
  RecordContour bar = Bar();
  struct Case {
    CutPos a, b;
    double length;
  } cases[] = {
      {{1, 0.0}, {2, 1.0}, 800},    // b at t = 1 ends at the start of record 2
      {{0, 0.5}, {2, 0.5}, 50 + 800 + 50},
      {{0, 0.96}, {2, 0.0005}, 100 + 800},  // t outside the windows: whole a, nothing of b
      {{1, 0.25}, {3, 0.5}, 600 + 100 + 400},
      {{2, 0.5}, {2, 0.5}, 50},     // a not before b: only b's first part
      {{3, 0.0}, {1, 0.25}, 200},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(StrokeDismantler::ArcLengthBetween(&bar, c.a, c.b), c.length, 1e-6)
        << c.a.record << ',' << c.a.t << " -> " << c.b.record << ',' << c.b.t;
}

TEST(StrokeDismantlerMeasures, BulgeSplitOnlyOnBulgyCurves) {
  double t = -1;
  EXPECT_EQ(StrokeDismantler::BulgeSplitParam(CurveRecord(kKindLine, Point16(0, 0), Point16(100, 0)), t), 0);
  const CurveRecord flat(kKindCubic, Point16(0, 0), Point16(33, 1), Point16(66, 1), Point16(100, 0));
  EXPECT_EQ(StrokeDismantler::BulgeSplitParam(flat, t), 0);
  EXPECT_EQ(t, -1);
  const CurveRecord arch(kKindCubic, Point16(0, 0), Point16(0, -100), Point16(100, -100), Point16(100, 0));
  ASSERT_EQ(StrokeDismantler::BulgeSplitParam(arch, t), 1);
  EXPECT_NEAR(t, 0.5, 0.021);
}

TEST(StrokeDismantlerMeasures, SmallGapsCloseAndWideGapsStay) {
  // The second record starts 1 off the first one's end: moved onto it.
  RecordContour piece = Lines({{0, 0}, {100, 0}, {100, 100}});
  piece[1].SetPoint(Point16(101, 0), 0);
  EXPECT_EQ(StrokeDismantler::CloseSmallGaps(&piece), 1);
  EXPECT_TRUE(IsClosed(piece));

  RecordContour wide = Lines({{0, 0}, {100, 0}, {100, 100}});
  wide[2].SetPoint(Point16(102, 100), 0);
  EXPECT_EQ(StrokeDismantler::CloseSmallGaps(&wide), 0);
  EXPECT_EQ(wide[2].P(0), Point16(102, 100));

  // A curve that ends where it starts is dropped whatever its controls.
  RecordContour loops = Lines({{0, 0}, {100, 0}, {100, 100}});
  loops.insert(loops.begin() + 1,
               CurveRecord(kKindCubic, Point16(100, 0), Point16(150, -50), Point16(150, 50), Point16(100, 0)));
  DropZeroLengthRecords(&loops);
  EXPECT_EQ(Starts(loops), "(0,0) (100,0) (100,100)");
}

TEST(StrokeDismantlerMatch, MissingOrEmptyTemplateCutsNothing) {
  StrokeKeyPointMap map = DismantleTemplates();
  StrokeKeyPointMap empty;
  struct Case {
    StrokeKeyPointMap* map;
    int strokeClass;
  } cases[] = {{&map, 99}, {&map, 40}, {&empty, kBarClass}, {nullptr, kBarClass}};
  for (const Case& c : cases) {
    RecordContour bar = Bar();
    DismantleRun run;
    Dismantle(bar, c.strokeClass, c.map, run);
    EXPECT_EQ(run.result, 0) << c.strokeClass;
    EXPECT_TRUE(run.pieces.empty());
    EXPECT_TRUE(run.kinds.empty());
    EXPECT_EQ(Starts(bar), Starts(Bar()));
  }
}

TEST(StrokeDismantlerMatch, BarGivesStartAndEndPieces) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour bar = Bar();
  DismantleRun run;
  Dismantle(bar, kBarClass, &map, run);
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.kinds, (std::vector<int>{kPieceStart, kPieceEnd}));
  ASSERT_EQ(run.pieces.size(), 2u);
  // The end cuts lie SizeFormula(800) = 174.8 along the lower flank from each
  // end, across to the upper flank.
  EXPECT_EQ(Starts(*run.pieces[0]), "(274,550) (274,450) (100,450) (100,550)");
  EXPECT_EQ(Starts(*run.pieces[1]), "(725,450) (725,550) (900,550) (900,450)");
  for (const RecordContour* p : run.pieces) EXPECT_TRUE(IsClosed(*p));
  EXPECT_TRUE(run.junctions.empty());
}

TEST(StrokeDismantlerMatch, EndKeyPointRecordsOnlyOnceMatched) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour bar = Rotated(Bar(), 2);
  StrokeDismantler d(&bar);
  d.SetStrokeClass(kBarClass);
  d.SetKeyPointMap(&map);
  int first = -1, last = -1;
  EXPECT_EQ(d.FindEndKeyPointRecords(first, last), 0);
  EXPECT_EQ(first, -1);
  RecordContourList pieces;
  ASSERT_EQ(d.Dismantle(&pieces), 1);
  // The outline now begins at the start key point; the end key point starts
  // the right cap.
  ASSERT_EQ(d.FindEndKeyPointRecords(first, last), 1);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 2);
  CurveTool::DeleteOwnedVectors(&pieces);
}

TEST(StrokeDismantlerMatch, BarFromEveryStartRecordGivesTheSamePieces) {
  StrokeKeyPointMap map = DismantleTemplates();
  for (int rotation = 0; rotation < 4; ++rotation) {
    RecordContour bar = Rotated(Bar(), rotation);
    DismantleRun run;
    Dismantle(bar, kBarClass, &map, run);
    ASSERT_EQ(run.result, 1) << rotation;
    // Matching leaves the outline rotated to begin at the start key point.
    EXPECT_EQ(Starts(bar), Starts(Bar())) << rotation;
    ASSERT_EQ(run.pieces.size(), 2u);
    EXPECT_EQ(Starts(*run.pieces[0]), "(274,550) (274,450) (100,450) (100,550)");
  }
}

// The left cap stops 3 short of the lower flank: the start piece, which holds
// that joint, cannot be closed and is not handed over; the end piece is.
TEST(StrokeDismantlerMatch, PieceThatCannotCloseIsDropped) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour bar = Bar();
  bar[0].SetPoint(Point16(100, 547), 1);
  DismantleRun run;
  Dismantle(bar, kBarClass, &map, run);
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.kinds, (std::vector<int>{kPieceEnd}));
  ASSERT_EQ(run.pieces.size(), 1u);
  EXPECT_TRUE(IsClosed(*run.pieces[0]));
}

TEST(StrokeDismantlerMatch, ReversedBarIsNotMatched) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour bar = Reversed(Bar());
  DismantleRun run;
  Dismantle(bar, kBarClass, &map, run);
  EXPECT_EQ(run.result, 0);
  EXPECT_TRUE(run.pieces.empty());
}

TEST(StrokeDismantlerMatch, SecondDismantleOnOneObjectFails) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour bar = Bar();
  StrokeDismantler d(&bar);
  d.SetStrokeClass(kBarClass);
  d.SetKeyPointMap(&map);
  RecordContourList pieces;
  EXPECT_EQ(d.Dismantle(&pieces), 1);
  const size_t first = pieces.size();
  EXPECT_EQ(d.Dismantle(&pieces), 0);
  EXPECT_EQ(pieces.size(), first);
  EXPECT_EQ(d.Dismantle(nullptr), 0);
  CurveTool::DeleteOwnedVectors(&pieces);
}

TEST(StrokeDismantlerMatch, TurnGivesMiddlePieceAroundTheCorner) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour outline = TurnL();
  DismantleRun run;
  Dismantle(outline, kTurnClass, &map, run);
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.matched, Points({{100, 150}, {750, 250}, {750, 900}}));
  // Each arc leaves out the record at its first key point: the flanks 650.
  EXPECT_EQ(run.arcs, (std::vector<double>{650, 650}));
  EXPECT_EQ(run.kinds, (std::vector<int>{kPieceStart, kPieceEnd, kPieceMiddle}));
  EXPECT_EQ(run.junctions, Points({{750, 250}}));
  ASSERT_EQ(run.pieces.size(), 3u);
  // Arcs of 650 on both sides give end cuts of 162.9.
  EXPECT_EQ(Starts(*run.pieces[0]), "(262,250) (262,150) (100,150) (100,250)");
  EXPECT_EQ(Starts(*run.pieces[1]), "(850,737) (750,737) (750,900) (850,900)");
  // At a sharp corner the cuts lie where the chord to the corner reaches 75
  // (t stepped by 0.01: 78 along each flank).
  EXPECT_EQ(Starts(*run.pieces[2]), "(672,250) (750,250) (750,328) (850,328) (850,150) (672,150)");
  for (const RecordContour* p : run.pieces) EXPECT_TRUE(IsClosed(*p));
}

// The cut lengths that depend on the class and on the arcs between key
// points, each seen in the piece it shapes.
TEST(StrokeDismantlerMatch, CutLengthsByClassAndArc) {
  StrokeKeyPointMap map = DismantleTemplates();
  map[7] = map[kTurnClass];
  struct Case {
    const char* name;
    RecordContour outline;
    int strokeClass;
    int kind;
    const char* piece;
  } cases[] = {
      // SizeFormula(650) = 162.9 is above 120: class 7 cuts its start at 70.
      {"class 7 start", TurnL(), 7, kPieceStart, "(170,250) (170,150) (100,150) (100,250)"},
      // 7 steps of 6.5 reach 45.5 >= 40: t = 0.93 puts the cut at x = 704.5,
      // rounded up.
      {"class 76 turn", TurnL(), kNarrowTurnClass, kPieceMiddle,
       "(705,250) (750,250) (750,296) (850,296) (850,150) (705,150)"},
      // An arm of 60 before the turn: the turn is cut at 0.45 x 60 = 27.
      {"short arm", Lines({{100, 150}, {100, 250}, {160, 250}, {160, 900}, {260, 900}, {260, 150}}), kTurnClass,
       kPieceMiddle, "(133,250) (160,250) (160,283) (260,283) (260,150) (133,150)"},
  };
  for (Case& c : cases) {
    DismantleRun run;
    Dismantle(c.outline, c.strokeClass, &map, run);
    ASSERT_EQ(run.result, 1) << c.name;
    const auto at = std::find(run.kinds.begin(), run.kinds.end(), c.kind);
    ASSERT_NE(at, run.kinds.end()) << c.name;
    EXPECT_EQ(Starts(*run.pieces[static_cast<size_t>(at - run.kinds.begin())]), c.piece) << c.name;
  }
  RecordContour outline = TurnL();
  StrokeDismantler d(&outline);
  d.SetStrokeClass(kNarrowTurnClass);
  d.SetKeyPointMap(&map);
  RecordContourList pieces;
  d.Dismantle(&pieces);
  EXPECT_EQ(d.CutWidth(), 40.0);
  CurveTool::DeleteOwnedVectors(&pieces);
}

// The turn sits on the start cap's neighbour: an arm of 4 along the outline
// is no measure, and then every arc becomes the straight distance between
// its key points (the bent arm measures 651.23 along the outline, 650
// straight). An arm of 5 is kept as measured.
TEST(StrokeDismantlerMatch, ArcUnderFiveMakesEveryArcStraight) {
  StrokeKeyPointMap map = DismantleTemplates();
  struct Case {
    int arm;
    std::vector<double> arcs;
  } cases[] = {
      {4, {std::sqrt(4.0 * 4 + 100 * 100), 650}},
      {5, {5, 2 * std::sqrt(20.0 * 20 + 325 * 325)}},
  };
  for (const Case& c : cases) {
    const int x = 100 + c.arm;
    RecordContour outline = Lines(
        {{100, 150}, {100, 250}, {x, 250}, {x + 20, 575}, {x, 900}, {x + 100, 900}, {x + 120, 575}, {x + 100, 150}});
    DismantleRun run;
    Dismantle(outline, kTurnClass, &map, run);
    ASSERT_EQ(run.result, 1) << c.arm;
    ASSERT_EQ(run.matched, Points({{100, 150}, {x, 250}, {x, 900}})) << c.arm;
    ASSERT_EQ(run.arcs.size(), 2u);
    for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(run.arcs[i], c.arcs[i], 1e-6) << c.arm << ' ' << i;
  }
}

// An arm of 2050 gives a start cut length below 5: neither end is cut, the
// turn still is.
TEST(StrokeDismantlerMatch, ImplausibleStartCutCutsNeitherEnd) {
  StrokeKeyPointMap map = DismantleTemplates();
  map[50] = Points({{100, 200}, {2200, 200}, {2200, 900}});
  RecordContour outline = Lines({{100, 150}, {100, 250}, {2150, 250}, {2150, 900}, {2250, 900}, {2250, 150}});
  DismantleRun run;
  Dismantle(outline, 50, &map, run);
  ASSERT_EQ(run.result, 1);
  ASSERT_EQ(run.arcs.size(), 2u);
  EXPECT_DOUBLE_EQ(run.arcs[0], 2050);
  EXPECT_EQ(run.kinds, (std::vector<int>{kPieceMiddle}));
}

TEST(StrokeDismantlerMatch, TwoTurnsGiveTwoMiddlePiecesInKeyPointOrder) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour outline = TwoTurns();
  DismantleRun run;
  Dismantle(outline, kTwoTurnClass, &map, run);
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.kinds, (std::vector<int>{kPieceStart, kPieceEnd, kPieceMiddle, kPieceMiddle}));
  // The second turn is clockwise: its corner is on the far flank, and the
  // arcs on either side of it are measured to where its normals land on the
  // near flank, (550, 600) and (675, 750).
  EXPECT_EQ(run.junctions, Points({{550, 250}, {650, 650}}));
  EXPECT_EQ(run.arcs, (std::vector<double>{450, 350, 225}));
  ASSERT_EQ(run.pieces.size(), 4u);
  EXPECT_EQ(Starts(*run.pieces[3]), "(725,650) (650,650) (650,575) (550,575) (550,750) (725,750)");
  for (const RecordContour* p : run.pieces) EXPECT_TRUE(IsClosed(*p));
}

TEST(StrokeDismantlerMatch, TailHookGivesStartAndHookPieces) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour outline = TailHook();
  DismantleRun run;
  Dismantle(outline, kTailHookClass, &map, run);
  ASSERT_EQ(run.result, 1);
  EXPECT_EQ(run.kinds, (std::vector<int>{kPieceStart, kPieceHook}));
  ASSERT_EQ(run.pieces.size(), 2u);
  // The hook piece runs from 65 above the hook's inner corner round the
  // hook tip and the bottom.
  EXPECT_TRUE(HoldsPoint(*run.pieces[1], Point16(340, 640)));
  EXPECT_TRUE(HoldsPoint(*run.pieces[1], Point16(450, 800)));
  EXPECT_FALSE(HoldsPoint(*run.pieces[1], Point16(450, 100)));
  for (const RecordContour* p : run.pieces) EXPECT_TRUE(IsClosed(*p));
}

// The hook is cut 65 behind its key point, 40 on a stroke whose box is under
// 250 both wide and high; the full-size stroke is narrow but tall.
TEST(StrokeDismantlerMatch, HookCutLengthFollowsStrokeSize) {
  StrokeKeyPointMap map = DismantleTemplates();
  const int kSmallHookClass = 35;
  map[kSmallHookClass] = Points({{125, 25}, {125, 200}, {95, 175}});
  struct Case {
    const char* name;
    RecordContour outline;
    int strokeClass;
    const char* hook;
  } cases[] = {
      {"220 x 700", TailHook(), kTailHookClass,
       "(550,635) (450,635) (450,700) (340,640) (330,680) (450,800) (550,800)"},
      {"55 x 175", Lines({{137, 25}, {112, 25}, {112, 175}, {85, 160}, {82, 170}, {112, 200}, {137, 200}}),
       kSmallHookClass, "(137,135) (112,135) (112,175) (85,160) (82,170) (112,200) (137,200)"},
  };
  for (Case& c : cases) {
    DismantleRun run;
    Dismantle(c.outline, c.strokeClass, &map, run);
    ASSERT_EQ(run.result, 1) << c.name;
    ASSERT_EQ(run.kinds, (std::vector<int>{kPieceStart, kPieceHook})) << c.name;
    EXPECT_EQ(Starts(*run.pieces[1]), c.hook) << c.name;
  }
}

// Cast 300 across from the far flank, the normals at the second turn find
// nothing in an arm 400 wide: the two arcs beside that turn are the straight
// distances between the key points, while the first arc keeps its measure.
TEST(StrokeDismantlerMatch, TurnWhoseNormalsFindNoFlankIsMeasuredStraight) {
  StrokeKeyPointMap map = DismantleTemplates();
  map[kTwoTurnClass] = Points({{100, 200}, {400, 200}, {400, 700}, {900, 700}});
  RecordContour outline =
      Lines({{100, 150}, {100, 250}, {200, 250}, {200, 750}, {900, 750}, {900, 650}, {600, 650}, {600, 150}});
  DismantleRun run;
  Dismantle(outline, kTwoTurnClass, &map, run);
  ASSERT_EQ(run.result, 1);
  ASSERT_EQ(run.matched, Points({{100, 150}, {200, 250}, {600, 650}, {900, 750}}));
  ASSERT_EQ(run.arcs.size(), 3u);
  EXPECT_DOUBLE_EQ(run.arcs[0], 100);
  EXPECT_NEAR(run.arcs[1], 565.685, 1e-3);  // (200, 250) to (600, 650)
  EXPECT_NEAR(run.arcs[2], 316.228, 1e-3);  // (600, 650) to (900, 750)
}

TEST(StrokeDismantlerMatch, WithoutEndCheckNoEndIsAHook) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour outline = TailHook();
  StrokeDismantler d(&outline);
  d.SetStrokeClass(kTailHookClass);
  d.SetKeyPointMap(&map);
  d.SetEndCheck(0);
  RecordContourList pieces;
  ASSERT_EQ(d.Dismantle(&pieces), 1);
  std::vector<int> kinds;
  d.GetPieceKinds(kinds);
  EXPECT_EQ(kinds, (std::vector<int>{kPieceStart, kPieceEnd, kPieceMiddle}));
  CurveTool::DeleteOwnedVectors(&pieces);
}

// The template of a hook at the head reads the stroke from the hook tip; the
// hook piece must hold the tip, not the rest of the stroke.
TEST(StrokeDismantlerMatch, HeadHookPieceHoldsTheHead) {
  StrokeKeyPointMap map = DismantleTemplates();
  RecordContour outline = TailHook();
  DismantleRun run;
  Dismantle(outline, kHeadHookClass, &map, run);
  ASSERT_EQ(run.result, 1);
  ASSERT_FALSE(run.kinds.empty());
  EXPECT_EQ(run.kinds.back(), kPieceHook);
  EXPECT_EQ(std::count(run.kinds.begin(), run.kinds.end(), kPieceStart), 0);
  const RecordContour& hook = *run.pieces.back();
  EXPECT_TRUE(IsClosed(hook));
  EXPECT_TRUE(HoldsPoint(hook, Point16(340, 640)));
  EXPECT_FALSE(HoldsPoint(hook, Point16(450, 100)));
  EXPECT_FALSE(HoldsPoint(hook, Point16(550, 100)));
}

// --- Cutting steps on hand-set junctions.

namespace {

JunctionCut Junction(const RecordContour& outline, int j) {
  JunctionCut c;
  c.j = j;
  c.a = outline[static_cast<size_t>((j + outline.size() - 1) % outline.size())];
  c.b = outline[static_cast<size_t>(j)];
  c.smooth = ContourAnalyzer::IsSmoothJunction(c.a, c.b);
  return c;
}

}  // namespace

// Both cross lines land on the one record of the upper flank; the far run
// between them must follow that record, straight or curved.
TEST(StrokeDismantlerCut, CutOnOneFarRecordStaysClosed) {
  RecordContour straight = Lines({{100, 450}, {100, 550}, {500, 550}, {900, 550}, {900, 450}});
  // The same upper flank as a quadratic as a split leaves it, P3 at (0, 0):
  // the far run is its part, raised to a cubic.
  RecordContour curved = straight;
  CurveRecord arch(kKindQuadratic, Point16(900, 450), Point16(500, 410), Point16(100, 450));
  CurveRecord unused;
  arch.SplitAt(1.0, curved[4], unused);
  ASSERT_EQ(curved[4].P(3), Point16(0, 0));
  struct Case {
    const char* name;
    RecordContour outline;
    const char* piece;
  } cases[] = {
      // Smooth: cuts at t = 0.1 of the record behind and 0.9 of the one ahead.
      {"line", straight, "(140,550) (500,550) (860,550) (860,450) (140,450)"},
      {"quadratic", curved, "(140,550) (500,550) (860,550) (860,446)* (140,446)"},
  };
  for (Case& c : cases) {
    StrokeDismantler d(&c.outline);
    JunctionCut cut = Junction(c.outline, 2);
    ASSERT_EQ(cut.smooth, 1);
    RecordContour piece;
    cut.piece = &piece;
    ASSERT_EQ(d.CutMiddlePiece(cut), 1) << c.name;
    EXPECT_EQ(cut.hit, 4);
    EXPECT_EQ(Starts(piece), c.piece) << c.name;
    StrokeDismantler::CloseSmallGaps(&piece);
    EXPECT_TRUE(IsClosed(piece)) << c.name;
  }
}

// A junction at record 0 whose record ahead is shorter than the cut: the run
// from the last record across record 0 keeps every record.
TEST(StrokeDismantlerCut, NearRunAcrossRecordZeroKeepsEveryRecord) {
  RecordContour outline =
      Lines({{500, 550}, {520, 550}, {900, 550}, {900, 450}, {100, 450}, {100, 550}});
  StrokeDismantler d(&outline);
  JunctionCut c = Junction(outline, 0);
  ASSERT_EQ(c.smooth, 1);
  RecordContour piece;
  c.piece = &piece;
  ASSERT_EQ(d.CutMiddlePiece(c), 1);
  // 0.8 x 75 = 60 from the junction: 48 beyond the 20-long record ahead.
  EXPECT_EQ(Starts(piece), "(140,550) (500,550) (520,550) (568,550) (568,450) (140,450)");
  EXPECT_TRUE(IsClosed(piece));
}

// The upper flank's records wrap from the last record to record 0 between the
// two crossings: the far run walks across the wrap.
TEST(StrokeDismantlerCut, FarRunAcrossRecordZeroKeepsEveryRecord) {
  RecordContour outline = Lines(
      {{300, 450}, {100, 450}, {100, 550}, {500, 550}, {900, 550}, {900, 450}, {700, 450}});
  StrokeDismantler d(&outline);
  JunctionCut c = Junction(outline, 3);
  RecordContour piece;
  c.piece = &piece;
  ASSERT_EQ(d.CutMiddlePiece(c), 1);
  EXPECT_EQ(c.hit, 0);
  EXPECT_EQ(Starts(piece), "(140,550) (500,550) (860,550) (860,450) (700,450) (300,450) (140,450)");
  EXPECT_TRUE(IsClosed(piece));
}

// The curve behind a smooth junction has its first control on its start: its
// direction comes from the next control, so the cut runs across the stroke
// instead of along the flank.
TEST(StrokeDismantlerCut, ControlOnTheStartStillCutsAcross) {
  RecordContour outline = Lines({{100, 450}, {100, 550}, {500, 550}, {900, 550}, {900, 450}});
  outline[1] = CurveRecord(kKindCubic, Point16(100, 550), Point16(100, 550), Point16(300, 550), Point16(500, 550));
  StrokeDismantler d(&outline);
  JunctionCut c = Junction(outline, 2);
  ASSERT_EQ(c.smooth, 1);
  RecordContour piece;
  c.piece = &piece;
  ASSERT_EQ(d.CutMiddlePiece(c), 1);
  EXPECT_EQ(c.hit, 4);
  // PointAt(0.1) of the curve is x = 105.8, truncated.
  EXPECT_EQ(Starts(piece), "(105,550)* (500,550) (860,550) (860,450) (105,450)");
  EXPECT_TRUE(IsClosed(piece));
}

// The curve behind a junction sags below the flank; its largest bulge is
// 0.75 x sag / 400. Up to 0.24 the turn is still cut across, above it there
// is no clean flank to cut and no piece.
TEST(StrokeDismantlerCut, StrongBulgeBesideTheJunctionCutsNoPiece) {
  struct Case {
    int sag;
    int result;
  } cases[] = {{120, 1}, {130, 0}};  // bulges 0.225 and 0.24375
  for (const Case& c : cases) {
    RecordContour outline = Lines({{100, 450}, {100, 550}, {500, 550}, {900, 550}, {900, 450}});
    const int y = 550 + c.sag;
    outline[1] = CurveRecord(kKindCubic, Point16(100, 550), Point16(100, y), Point16(500, y), Point16(500, 550));
    StrokeDismantler d(&outline);
    JunctionCut cut = Junction(outline, 2);
    RecordContour piece;
    cut.piece = &piece;
    EXPECT_EQ(d.CutMiddlePiece(cut), c.result) << c.sag;
    if (c.result) {
      StrokeDismantler::CloseSmallGaps(&piece);
      EXPECT_TRUE(IsClosed(piece)) << Starts(piece);
    } else {
      EXPECT_TRUE(piece.empty());
    }
  }
}

// A notch in the near flank: the two cross lines lean toward each other and
// cross before the far flank, so the far run would lead from lineB's landing
// round the whole outline to lineA's. No piece, and the piece is untouched.
TEST(StrokeDismantlerCut, CrossedCutLinesCutNoPiece) {
  RecordContour outline = Lines({{100, 300}, {100, 500}, {450, 500}, {500, 550}, {550, 500}, {900, 500},
                                 {900, 300}, {500, 300}});
  StrokeDismantler d(&outline);
  JunctionCut c = Junction(outline, 3);
  ASSERT_EQ(c.smooth, 0);
  RecordContour piece;
  c.piece = &piece;
  EXPECT_EQ(d.CutMiddlePiece(c), 0);
  EXPECT_TRUE(piece.empty());
}

// A cut whose normal meets a record that does not run back against its own
// (a cosine of -0.707 on a 45-degree stretch of the far flank) is tried
// again further on, the distance stretched by 1.1, then 1.2, 1.3, 1.4. Walks
// forward try so only for classes 1 and 2 below 100; walks backward always
// try five times.
TEST(StrokeDismantlerCut, ShortCutsStretchUntilTheirNormalMeetsTheFarFlank) {
  // The lower flank runs 100..300; above it the far flank is flat over
  // 200..300 and slanted over 100..200 (forward), or the other way round.
  RecordContour slantLeft = Lines({{100, 350}, {100, 550}, {300, 550}, {300, 450}, {200, 450}});
  RecordContour slantRight = Lines({{200, 450}, {100, 450}, {100, 550}, {300, 550}, {300, 350}});
  struct Case {
    bool forward;
    int strokeClass;
    double length;
    int x;  // where the cut lands on the lower flank
  } cases[] = {
      {true, 1, 81.68, 207},   // third try: 1.32 x 81.68 = 107.8
      {true, 2, 99, 208},      // second try: 108.9
      {true, 1, 100, 200},     // not below 100: one try
      {true, 3, 81.68, 181},   // other classes: one try
      {false, 3, 81.68, 192},  // from the end: 300 - 107.8
      {false, 3, 40, 203},     // fifth try: 2.4024 x 40 = 96.1
  };
  for (const Case& c : cases) {
    RecordContour& outline = c.forward ? slantLeft : slantRight;
    StrokeDismantler d(&outline);
    d.SetStrokeClass(c.strokeClass);
    int record = -1;
    double t = -1;
    const int found =
        c.forward ? d.FindCutForward(1, c.length, record, t) : d.FindCutBackward(3, c.length, record, t);
    ASSERT_EQ(found, 1) << c.strokeClass << ' ' << c.length;
    const int flank = c.forward ? 1 : 2;
    ASSERT_EQ(record, flank);
    EXPECT_EQ(RoundHalfAway(outline[static_cast<size_t>(flank)].PointAt(t).x), c.x)
        << c.forward << ' ' << c.strokeClass << ' ' << c.length;
  }
}

TEST(StrokeDismantlerCut, WalksStopAtTheOutlineEnd) {
  RecordContour bar = Bar();
  StrokeDismantler d(&bar);
  struct Case {
    bool forward;
    int from;
    double length;
    int found, record;
  } cases[] = {
      {true, 1, 900, 1, 2},    // 800 of record 1, then 100 on record 2
      {true, 2, 1000, 0, -1},  // 100 + 800 is all there is ahead: never wraps
      {true, 4, 10, 0, -1},
      {false, 0, 50, 1, 3},    // record 0 itself is not walked
      {false, 1, 900, 1, 3},   // 100 of record 0, then 800 of record 3
      {false, 1, 1700, 0, -1}, // at most n - 1 records back
  };
  for (const Case& c : cases) {
    int record = -1;
    double t = -1;
    const int found =
        c.forward ? d.FindCutForward(c.from, c.length, record, t) : d.FindCutBackward(c.from, c.length, record, t);
    EXPECT_EQ(found, c.found) << c.forward << ' ' << c.from << ' ' << c.length;
    EXPECT_EQ(record, c.record);
    if (!found) {
      EXPECT_EQ(t, -1);
    }
  }
}
