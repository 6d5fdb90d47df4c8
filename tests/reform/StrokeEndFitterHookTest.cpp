// The hook reform on a vertical stroke whose tail turns up to the right in a
// hook, small enough to follow by hand.

#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "analysis/ContourFixtures.h"
#include "kernel/CurveTool.h"
#include "reform/StrokeEndFitter.h"

namespace {

CurveRecord Line(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }
CurveRecord Cubic(std::initializer_list<std::pair<int, int>> p) {
  std::vector<Point16> q;
  for (const auto& xy : p) q.emplace_back(xy.first, xy.second);
  return CurveRecord(kKindCubic, q[0], q[1], q[2], q[3]);
}

// Stroke x 450..550 from y 100 down; the left flank bends down-right at
// y 600 (record 2, the hook's entry), the hook tip runs up-right to
// (600, 600) and the outline comes back along y 600 to the right flank.
RecordContour HookedPost() {
  return Lines({{550, 100}, {450, 100}, {450, 600}, {500, 700}, {600, 600}, {550, 600}});
}

// A new hook for the same entry: the U of records 3 and 4 hangs below the
// entry's end, record 5 (4 long) ends on the line the outline's tip runs
// along, so the anchors carry over by the identity map.
CurveRecord HookC() { return Cubic({{500, 700}, {510, 720}, {525, 725}, {540, 720}}); }
CurveRecord HookB() { return Cubic({{540, 720}, {550, 710}, {540, 690}, {527, 673}}); }
RecordContour HookTemplate() {
  return {Line(550, 300, 450, 300), Line(450, 300, 450, 600), Line(450, 600, 500, 700), HookC(), HookB(),
          Line(527, 673, 530, 670), Line(530, 670, 550, 650), Line(550, 650, 550, 300)};
}

std::string Describe(const RecordContour& c) {
  std::string s;
  for (const CurveRecord& r : c) {
    s += std::to_string(r.Kind()) + ":";
    for (int k = 0; k < (r.Kind() == kKindCubic ? 4 : 2); ++k)
      s += "(" + std::to_string(r.P(k).X()) + "," + std::to_string(r.P(k).Y()) + ")";
    s += " ";
  }
  return s;
}

}  // namespace

// Which triple is the hook: two cubics whose middle start stands out from
// the chord across them by more than 0.6 of it, with the record after them
// running along that chord.
TEST(StrokeEndFitterHook, FindHookQualifiesTheCurvedPair) {
  struct Case {
    const char* name;
    RecordContour tpl;
    size_t anchors;
  } cases[] = {
      {"the hook template", HookTemplate(), 3},
      {"lines only", HookedPost(), 0},
      // B's start 25.46 off a chord of 38.18 (ratio 0.667) still counts...
      {"ratio above 0.6",
       {Line(550, 300, 450, 300), Line(450, 300, 450, 600), Line(450, 600, 500, 700),
        Cubic({{500, 700}, {510, 710}, {520, 712}, {531, 709}}), Cubic({{531, 709}, {535, 690}, {530, 680}, {527, 673}}),
        Line(527, 673, 530, 670), Line(530, 670, 550, 300)},
       3},
      // ...but a middle start on the chord itself does not.
      {"middle start on the chord",
       {Line(550, 300, 450, 300), Line(450, 300, 450, 600), Line(450, 600, 500, 700),
        Cubic({{500, 700}, {505, 698}, {510, 692}, {515, 685}}), Cubic({{515, 685}, {520, 680}, {525, 676}, {527, 673}}),
        Line(527, 673, 530, 670), Line(530, 670, 550, 300)},
       0},
      // The record after the pair crosses the chord at a right angle.
      {"record after the pair across the chord",
       {Line(550, 300, 450, 300), Line(450, 300, 450, 600), Line(450, 600, 500, 700), HookC(), HookB(),
        Line(527, 673, 557, 703), Line(557, 703, 550, 300)},
       0},
  };
  for (const Case& c : cases) {
    std::vector<Point2d> anchors{{1, 1}};
    RecordContour hook{Line(0, 0, 1, 1)};
    FindHook(&c.tpl, &anchors, &hook);
    EXPECT_EQ(anchors.size(), c.anchors) << c.name;
    EXPECT_EQ(hook.size(), c.anchors == 3 ? 4u : 0u) << c.name;
  }
}

TEST(StrokeEndFitterHook, FindHookTakesShortExitWholeAndLongExitToChordFive) {
  RecordContour tpl = HookTemplate();
  std::vector<Point2d> anchors;
  RecordContour hook;
  FindHook(&tpl, &anchors, &hook);
  ASSERT_EQ(anchors.size(), 3u);
  EXPECT_EQ(Describe(hook), Describe({tpl[2], tpl[3], tpl[4], tpl[5]}));
  // The exit record is 4.24 long, below 5: whole, its end is anchor 0.
  EXPECT_DOUBLE_EQ(anchors[0].x, 530);
  EXPECT_DOUBLE_EQ(anchors[0].y, 670);
  EXPECT_DOUBLE_EQ(anchors[1].x, 500);
  EXPECT_DOUBLE_EQ(anchors[1].y, 700);
  EXPECT_DOUBLE_EQ(anchors[2].x, 450);
  EXPECT_DOUBLE_EQ(anchors[2].y, 600);

  // An exit 50 long is cut where its chord reaches 5.
  tpl[5] = Line(527, 673, 527 + 30, 673 - 40);
  tpl[6] = Line(557, 633, 550, 650);
  FindHook(&tpl, &anchors, &hook);
  ASSERT_EQ(hook.size(), 4u);
  const CurveRecord piece = hook[3];
  EXPECT_EQ(piece.P(0), Point16(527, 673));
  EXPECT_NEAR(CurveTool::Distance16(piece.P(0), piece.EndPoint()), 5.0, 0.8);
  EXPECT_NEAR(std::hypot(anchors[0].x - 527, anchors[0].y - 673), 5.0, 0.6);
}

TEST(StrokeEndFitterHook, CloseContourGapsByGapSize) {
  struct Case {
    const char* name;
    int dx, dy;  // how far record 1's start sits off record 0's end
    bool movesP1;
  } cases[] = {
      {"closed", 0, 0, false},
      {"exactly 4", 0, 4, false},
      {"5: above 4", 3, 4, true},
      {"exactly 12", 0, 12, false},
      {"20", 12, 16, false},
  };
  for (const Case& c : cases) {
    RecordContour sq = Lines({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    sq[1].SetPoint(Point16(100 + c.dx, c.dy), 0);
    CloseContourGaps(&sq);
    EXPECT_EQ(sq[1].P(0), Point16(100, 0)) << c.name;
    const Point16 p1 = c.movesP1 ? Point16(100 - c.dx, 100 - c.dy) : Point16(100, 100);
    EXPECT_EQ(sq[1].P(1), p1) << c.name;
    // A moved line end carries the next record's start with it.
    EXPECT_EQ(sq[2].P(0), p1) << c.name;
    EXPECT_EQ(ContourAnalyzer(&sq).IsClosed(0), 1) << c.name;
  }
}

TEST(StrokeEndFitterHook, NearestInNext3StopsAtFirstNearHit) {
  const RecordContour post = HookedPost();
  int index = -1;
  double t = -1;
  // (527, 673) lies on record 3; record 4 is never preferred to it.
  EXPECT_LT(NearestInNext3(&post, 2, Point16(527, 673), &index, &t), 1.0);
  EXPECT_EQ(index, 3);
  EXPECT_NEAR(t, 0.27, 0.011);
  // Only records i+1 .. i+3 count: record 1 (x = 450) is not searched.
  index = -1;
  NearestInNext3(&post, 2, Point16(440, 300), &index, &t);
  EXPECT_NE(index, 1);
}

TEST(StrokeEndFitterHook, ReformHookSplicesTheNewHookAtTheEntry) {
  RecordContour outline = HookedPost();
  RecordContour tpl = HookTemplate();
  const RecordContour tplBefore = tpl;
  StrokeEndFitter fitter;
  fitter.ReformHook(&outline, &tpl, 15, Point16(0, 0));
  // The anchors carry over by the identity map: the template stays put.
  EXPECT_EQ(Describe(tpl), Describe(tplBefore));
  // Body from the tip on, the entry, the new U, and the outline's own tip
  // run from the U's end, merged back with the rest of that tip.
  const RecordContour want{Line(527, 673, 600, 600), Line(600, 600, 550, 600), Line(550, 600, 550, 100),
                           Line(550, 100, 450, 100), Line(450, 100, 450, 600), Line(450, 600, 500, 700),
                           HookC(),                  HookB()};
  EXPECT_EQ(Describe(outline), Describe(want));
  EXPECT_EQ(ContourAnalyzer(&outline).IsClosed(0), 1);
}

TEST(StrokeEndFitterHook, ReformHookLeavesOutlineWhenNothingMatches) {
  struct Case {
    const char* name;
    RecordContour outline;
    RecordContour tpl;
    int strokeClass;
  } cases[] = {
      {"template without a hook", HookedPost(), HookedPost(), 15},
      // Class 14 asks for an entry running in at 45 degrees down-left.
      {"class 14 patterns", HookedPost(), HookTemplate(), 14},
      {"outline without the entry", Lines({{100, 450}, {100, 550}, {900, 550}, {900, 450}}), HookTemplate(), 21},
      // The walk of 42 from the entry runs out on a tiny outline.
      {"walk longer than the outline", Lines({{10, 10}, {0, 10}, {0, 15}, {1, 17}, {3, 15}, {2, 15}}),
       HookTemplate(), 15},
  };
  for (Case& c : cases) {
    const RecordContour outlineBefore = c.outline, tplBefore = c.tpl;
    StrokeEndFitter fitter;
    fitter.ReformHook(&c.outline, &c.tpl, c.strokeClass, Point16(0, 0));
    EXPECT_EQ(Describe(c.outline), Describe(outlineBefore)) << c.name;
    EXPECT_EQ(Describe(c.tpl), Describe(tplBefore)) << c.name;
  }
}

namespace {

// A bar y 400..500 from x 100 to 600; its left end (x = 100) is where the
// flat hook hangs, the key point the start of the left end record.
RecordContour FlatBar() { return Lines({{100, 400}, {500, 400}, {600, 400}, {600, 500}, {100, 500}}); }

// The entry runs up the left end to (100, 400); a U hangs from there and
// the exit ends 30 along the bar's top.
RecordContour FlatHookTemplate() {
  return {Line(100, 500, 100, 400), Cubic({{100, 400}, {100, 420}, {105, 430}, {115, 430}}),
          Cubic({{115, 430}, {122, 430}, {126, 420}, {126, 400}}), Line(126, 400, 130, 400),
          Line(130, 400, 130, 500), Line(130, 500, 100, 500)};
}

}  // namespace

TEST(StrokeEndFitterHook, FlatHookSplicesAlongTheBarTop) {
  RecordContour outline = FlatBar();
  RecordContour tpl = FlatHookTemplate();
  StrokeEndFitter fitter;
  fitter.ReformHook(&outline, &tpl, 8, Point16(100, 500));
  // The anchors carry over by the identity map. The first cut falls at the
  // very start of record 0 and is taken as the end of record 4, which stays
  // whole; the exit and the bar top after it merge back into one line.
  EXPECT_EQ(Describe(tpl), Describe(FlatHookTemplate()));
  const RecordContour want{Line(126, 400, 600, 400), Line(600, 400, 600, 500), Line(600, 500, 100, 500),
                           Line(100, 500, 100, 400), FlatHookTemplate()[1], FlatHookTemplate()[2]};
  EXPECT_EQ(Describe(outline), Describe(want));
}

TEST(StrokeEndFitterHook, FlatHookLeavesOutlineWhenNothingMatches) {
  RecordContour farExit = FlatHookTemplate();
  // The exit ends 20 above the bar top: only one cut.
  farExit[3] = Line(126, 400, 130, 380);
  farExit[4] = Line(130, 380, 130, 500);
  struct Case {
    const char* name;
    RecordContour outline;
    RecordContour tpl;
    Point16 key;
  } cases[] = {
      {"key point starts no record", FlatBar(), FlatHookTemplate(), Point16(101, 500)},
      {"template without a hook", FlatBar(), FlatBar(), Point16(100, 500)},
      // The probe at x = 600 runs along the right end and crosses nothing else.
      {"probe crosses nothing", Lines({{100, 400}, {600, 400}, {600, 500}, {100, 500}}), FlatHookTemplate(),
       Point16(600, 400)},
      {"no horizontal record", Lines({{100, 400}, {600, 300}, {620, 520}, {100, 500}}), FlatHookTemplate(),
       Point16(100, 500)},
  };
  for (Case& c : cases) {
    const RecordContour before = c.outline;
    StrokeEndFitter fitter;
    fitter.ReformHook(&c.outline, &c.tpl, 11, c.key);
    EXPECT_EQ(Describe(c.outline), Describe(before)) << c.name;
  }
}

// A template that ends on a vertical record drops anchor 2 by that record's
// length (50) instead of record 0's (100), so the fit stretches the hook
// twice as deep to bring it to the key point's height.
TEST(StrokeEndFitterHook, FlatHookDropsByVerticalLastRecord) {
  RecordContour tpl = FlatHookTemplate();
  tpl[4] = Line(130, 400, 100, 450);
  tpl[5] = Line(100, 450, 100, 500);
  RecordContour outline = FlatBar();
  StrokeEndFitter fitter;
  fitter.ReformHookFlat(&outline, &tpl, Point16(100, 500));
  EXPECT_EQ(Describe({tpl[1], tpl[2]}), Describe({Cubic({{100, 400}, {100, 440}, {105, 460}, {115, 460}}),
                                                  Cubic({{115, 460}, {122, 460}, {126, 440}, {126, 400}})}));
}

// The outline keeps its whole run from the hook's end forward to the hook's
// start; hook record 0 (the entry) is left out.
TEST(StrokeEndFitterHook, SpliceFlatKeepsTheOutlineBetweenItsCuts) {
  struct Case {
    const char* name;
    RecordContour outline;
    RecordContour hook;
    RecordContour want;
  } cases[] = {
      // Both cuts on the bar top, the hook's start before its end: the rest
      // of the outline runs all the way round.
      {"both cuts on one record",
       Lines({{100, 400}, {600, 400}, {600, 500}, {100, 500}}),
       {Line(100, 500, 150, 400), Line(150, 400, 175, 430), Line(175, 430, 200, 400)},
       {Line(200, 400, 600, 400), Line(600, 400, 600, 500), Line(600, 500, 100, 500), Line(100, 500, 100, 400),
        Line(100, 400, 150, 400), Line(150, 400, 175, 430), Line(175, 430, 200, 400)}},
      // The hook's end before its start on one record: only the piece
      // between them stays.
      {"both cuts on one record, end first",
       Lines({{100, 400}, {600, 400}, {600, 500}, {100, 500}}),
       {Line(100, 500, 200, 400), Line(200, 400, 175, 430), Line(175, 430, 150, 400)},
       {Line(150, 400, 200, 400), Line(200, 400, 175, 430), Line(175, 430, 150, 400)}},
      // The hook starts 30 up the right end (800,600)-(800,500): only the
      // part of that record below the cut stays.
      {"first cut inside its record",
       Lines({{100, 500}, {100, 600}, {500, 600}, {800, 600}, {800, 500}}),
       {Line(0, 0, 800, 530), Line(800, 530, 830, 515), Line(830, 515, 770, 500)},
       {Line(770, 500, 100, 500), Line(100, 500, 100, 600), Line(100, 600, 500, 600), Line(500, 600, 800, 600),
        Line(800, 600, 800, 530), Line(800, 530, 830, 515), Line(830, 515, 770, 500)}},
  };
  for (Case& c : cases) {
    SpliceFlat(&c.outline, &c.hook);
    EXPECT_EQ(Describe(c.outline), Describe(c.want)) << c.name;
  }
}

// A record without length after the probe's crossing is no horizontal
// record: the targets come from the bar top after it, as without it.
TEST(StrokeEndFitterHook, FlatAnchorsPassOverARecordWithoutLength) {
  const std::vector<Point2d> anchors = {Point2d(126, 400), Point2d(100, 400), Point2d(100, 500)};
  // The probe up x = 100 crosses the short slant (100,400)-(110,390), which
  // is followed by a record of no length at (110,390), then the bar top.
  RecordContour withPoint = Lines({{100, 400}, {110, 390}, {110, 390}, {600, 390}, {600, 500}, {100, 500}});
  RecordContour without = Lines({{100, 400}, {110, 390}, {600, 390}, {600, 500}, {100, 500}});
  std::vector<Point2d> targets, expected;
  FlatGlyphAnchors(&withPoint, 5, &targets, &anchors);
  FlatGlyphAnchors(&without, 4, &expected, &anchors);
  ASSERT_EQ(expected.size(), 3u);
  ASSERT_EQ(targets.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(targets[i].x, expected[i].x) << i;
    EXPECT_EQ(targets[i].y, expected[i].y) << i;
  }
  EXPECT_EQ(expected[1].x, 110);
  EXPECT_EQ(expected[0].x, 136);
}
