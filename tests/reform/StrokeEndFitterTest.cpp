// The end fitter's anchors, walks, three-point fit and corner trim on small
// line outlines whose results can be worked by hand.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourFixtures.h"
#include "reform/StrokeEndFitter.h"

namespace {

// The right end of Bar() cut at x = 700: cut line down at x = 700,
// lower flank right, cap up, upper flank left.
RecordContour BarTail() { return Lines({{700, 450}, {700, 550}, {900, 550}, {900, 450}}); }
// The left end of Bar() cut at x = 300.
RecordContour BarHead() { return Lines({{300, 550}, {300, 450}, {100, 450}, {100, 550}}); }
// The lower end of a vertical bar x = 450..550 cut at y = 700.
RecordContour PostTail() { return Lines({{550, 700}, {450, 700}, {450, 900}, {550, 900}}); }

std::string Describe(const RecordContour& c) {
  std::string s;
  for (const CurveRecord& r : c) {
    s += "(" + std::to_string(r.P(0).X()) + "," + std::to_string(r.P(0).Y()) + ")-(" +
         std::to_string(r.EndPoint().X()) + "," + std::to_string(r.EndPoint().Y()) + ") ";
  }
  return s;
}

void ExpectSameRecords(const RecordContour& got, const RecordContour& want) {
  EXPECT_EQ(Describe(got), Describe(want));
}

}  // namespace

// Which extreme of the template anchors the fit follows from the direction
// of record 1; the foot lands on the flank the extreme is judged from.
TEST(StrokeEndFitterAnchors, TemplateAnchorsFollowRecordOneDirection) {
  struct Case {
    const char* name;
    RecordContour tpl;
    Point2d want[3];
  } cases[] = {
      // Horizontal, running right: the largest x, onto record 1.
      {"tail of a bar", BarTail(), {{900, 550}, {700, 550}, {700, 450}}},
      // Horizontal, running left: the smallest x, onto record n-1, and the
      // cut line read from its start.
      {"head of a bar", BarHead(), {{100, 550}, {300, 550}, {300, 450}}},
      // Vertical, running down: the largest y.
      {"tail of a post", PostTail(), {{450, 900}, {450, 700}, {550, 700}}},
      // Vertical, running up: the smallest y, onto record n-1.
      {"head of a post",
       Lines({{450, 300}, {550, 300}, {550, 100}, {450, 100}}),
       {{450, 100}, {450, 300}, {550, 300}}},
      // Rising to the right (about 27 degrees): the largest x, onto n-1.
      {"tail of a rising stroke",
       Lines({{380, 560}, {400, 600}, {600, 500}, {580, 460}}),
       {{580, 460}, {380, 560}, {400, 600}}},
      // Falling to the right (about 153): the largest x, onto record 1.
      {"tail of a falling stroke",
       Lines({{420, 460}, {400, 500}, {600, 600}, {620, 560}}),
       {{600, 600}, {400, 500}, {420, 460}}},
      // Steep to the upper right (about 76): the smallest y, onto n-1.
      {"steep to the right", Lines({{360, 590}, {400, 600}, {450, 400}, {410, 390}}),
       {{410, 390}, {360, 590}, {400, 600}}},
      // Steep to the upper left (about 104): the smallest y, dropped onto
      // the line of record n-1 from (350, 400).
      {"steep to the left", Lines({{350, 610}, {400, 600}, {350, 400}, {300, 410}}),
       {{300 + 50 * 500.0 / 42500, 410 + 200 * 500.0 / 42500}, {350, 610}, {400, 600}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour tpl = c.tpl;
    StrokeEndFitter fitter;
    fitter.SetRecords(&tpl);
    std::vector<Point2d> anchors = {{1, 1}};
    fitter.TemplateAnchors(&anchors);
    ASSERT_EQ(anchors.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      // The foot is found through a normal built with a rounded right angle.
      EXPECT_NEAR(anchors[i].x, c.want[i].x, 1e-3) << "anchor " << i;
      EXPECT_NEAR(anchors[i].y, c.want[i].y, 1e-3) << "anchor " << i;
    }
  }
}

// The walk never measures its start record, lands on a record whose end it
// reaches exactly, and gives up (outputs untouched) past the other records'
// total length.
TEST(StrokeEndFitterAnchors, WalksMeasureTheRecordsAfterTheStart) {
  RecordContour bar = Bar();  // arcs 100, 800, 100, 800
  StrokeEndFitter fitter;
  fitter.SetGlyphAndClass(&bar, 1);
  struct Case {
    int start;
    double length;
    bool backward;
    int found;
    int index;
    double t;
  } cases[] = {
      {0, 200, false, 1, 1, 0.25},
      {0, 800, false, 1, 1, 1.0},     // reaching the end counts
      {0, 850, false, 1, 2, 0.5},
      {1, 50, false, 1, 2, 0.5},      // not on the start record
      {2, 200, true, 1, 1, 0.75},     // measured from record 1's end
      {0, 1700, false, 1, 3, 1.0},    // all but the start record
      {0, 1700.5, false, 0, -7, -7},  // beyond them
      {2, 1700.5, true, 0, -7, -7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("start " + std::to_string(c.start) + " length " + std::to_string(c.length));
    int index = -7;
    double t = -7;
    const int found = c.backward ? fitter.WalkBackward(c.start, c.length, &index, &t)
                                 : fitter.WalkForward(c.start, c.length, &index, &t);
    EXPECT_EQ(found, c.found);
    EXPECT_EQ(index, c.index);
    EXPECT_NEAR(t, c.t, 1e-9);
  }
}

// The template is carried by the map of its three anchors onto the outline
// end whose record starts at the key point, and the cuts bound the old end:
// the body runs forward from the first cut to the second.
TEST(StrokeEndFitterAnchors, ThreePointFitCarriesTemplateOntoOutlineEnd) {
  struct Case {
    const char* name;
    RecordContour tpl;
    RecordContour outline;
    int forward;
    Point16 key;
    RecordContour want;
    CutPos c0, c1;
  } cases[] = {
      {"tail onto its own bar", BarTail(), Bar(), 0, Point16(900, 550), BarTail(), {3, 0.25}, {1, 0.75}},
      // Thicker, longer and higher: x' = x + 50, y' = 1.2 y - 140.
      {"tail onto a thicker bar", BarTail(), Lines({{100, 400}, {100, 520}, {950, 520}, {950, 400}}), 0,
       Point16(950, 520), Lines({{750, 400}, {750, 520}, {950, 520}, {950, 400}}), {3, 200.0 / 850},
       {1, 650.0 / 850}},
      {"head onto its own bar", BarHead(), Bar(), 1, Point16(100, 450), BarHead(), {1, 0.25}, {3, 0.75}},
      // Moved 40 left: the head comes along.
      {"head onto a shifted bar", BarHead(), Lines({{60, 450}, {60, 550}, {900, 550}, {900, 450}}), 1,
       Point16(60, 450), Lines({{260, 550}, {260, 450}, {60, 450}, {60, 550}}), {1, 200.0 / 840},
       {3, 640.0 / 840}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour tpl = c.tpl, outline = c.outline;
    StrokeEndFitter fitter;
    fitter.SetRecords(&tpl);
    fitter.SetGlyphAndClass(&outline, 1);
    ASSERT_EQ(fitter.FitByThreePoints(c.forward, c.key), 1);
    ExpectSameRecords(tpl, c.want);
    ExpectSameRecords(outline, c.outline);
    ASSERT_EQ(fitter.Cuts().size(), 2u);
    EXPECT_EQ(fitter.Cuts()[0].record, c.c0.record);
    EXPECT_NEAR(fitter.Cuts()[0].t, c.c0.t, 1e-3);
    EXPECT_EQ(fitter.Cuts()[1].record, c.c1.record);
    EXPECT_NEAR(fitter.Cuts()[1].t, c.c1.t, 1e-3);
  }
}

// Each failure of the fit leaves the template where it was and no cuts,
// including the cuts of an earlier successful fit.
TEST(StrokeEndFitterAnchors, FailedThreePointFitLeavesTemplateAndNoCuts) {
  struct Case {
    const char* name;
    RecordContour outline;
    Point16 key;
  } cases[] = {
      {"key point starts no record", Bar(), Point16(901, 550)},
      // The other records of a 50 square add up to 150, short of 200.
      {"walk longer than the outline", Lines({{850, 500}, {850, 550}, {900, 550}, {900, 500}}),
       Point16(900, 550)},
      // Traced the other way the normal points out of the stroke.
      {"normal crosses nothing", Reversed(Bar()), Point16(900, 450)},
      {"outline of two records", Lines({{900, 550}, {100, 550}}), Point16(900, 550)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour tpl = BarTail(), outline = c.outline, bar = Bar();
    StrokeEndFitter fitter;
    fitter.SetRecords(&tpl);
    fitter.SetGlyphAndClass(&bar, 1);
    ASSERT_EQ(fitter.FitByThreePoints(0, Point16(900, 550)), 1);
    ASSERT_EQ(fitter.Cuts().size(), 2u);
    tpl = BarTail();
    fitter.SetGlyphAndClass(&outline, 1);
    EXPECT_EQ(fitter.FitByThreePoints(0, c.key), 0);
    ExpectSameRecords(tpl, BarTail());
    EXPECT_TRUE(fitter.Cuts().empty());
  }
}

// The trim moves the cut line so that the trimmed flank keeps a chord of
// the given length, on the flank whose far end lies nearer the cut line
// (record 1 on a tie); the template stays closed.
TEST(StrokeEndFitterTrim, TrimMovesCutLineAlongTheNearerFlank) {
  struct Case {
    const char* name;
    RecordContour tpl;
    RecordContour want;
  } cases[] = {
      // dL = dR = 200: the tie trims at record 1.
      {"equal flanks trim at record 1", BarTail(), Lines({{870, 450}, {870, 550}, {900, 550}, {900, 450}})},
      // dL = 150 < dR = 200: the upper flank keeps 30 from its start.
      {"shorter upper flank trims at record n-1", Lines({{700, 450}, {700, 550}, {900, 550}, {850, 450}}),
       Lines({{820, 450}, {820, 550}, {900, 550}, {850, 450}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour tpl = c.tpl;
    StrokeEndFitter fitter;
    fitter.SetRecords(&tpl);
    fitter.TrimCorner(30);
    ExpectSameRecords(tpl, c.want);
  }
}

// Each of the trim's tests stops it without a change.
TEST(StrokeEndFitterTrim, TrimLeavesTemplateWhenItCannotCut) {
  RecordContour curved = BarTail();
  // Upper flank bowed 40 off a chord of 200: a bulge of about 0.15.
  curved[3] = CurveRecord(kKindCubic, Point16(900, 450), Point16(850, 400), Point16(750, 400), Point16(700, 450));
  struct Case {
    const char* name;
    RecordContour tpl;
  } cases[] = {
      {"both flanks 25 long", Lines({{700, 450}, {700, 550}, {725, 550}, {725, 450}})},
      {"a flank bulging beyond 0.08", curved},
      {"two records", Lines({{700, 450}, {700, 550}})},
      // The trim falls on the 20-long lower flank, which never reaches a
      // chord of 30: its parameter runs past the start and gives no normal.
      {"trimmed flank shorter than the length", Lines({{700, 450}, {700, 550}, {720, 550}, {900, 450}})},
      // The lower flank is 50 long and runs along the cut line, so the trim
      // falls on it, and its normal meets the cap, not the upper flank.
      // Taking the cap's piece for the upper flank would leave the records
      // in between doubled over the new end.
      {"TrimCornerLandingPastTheFlankLeavesTemplate",
       Lines({{700, 450}, {700, 550}, {700, 600}, {900, 600}, {900, 450}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour tpl = c.tpl;
    StrokeEndFitter fitter;
    fitter.SetRecords(&tpl);
    fitter.TrimCorner(30);
    ExpectSameRecords(tpl, c.tpl);
  }
}

// A fit may turn and resize the part, but not stretch or squeeze it
// tenfold in some direction, which only anchors that fix no map give.
TEST(StrokeEndFitter, FitKeepsScaleRefusesMapsThatFlattenThePart) {
  struct Case {
    const char* name;
    double m[6];
    bool keeps;
  } cases[] = {
      {"identity", {1, 0, 0, 0, 1, 0}, true},
      {"turned a quarter, twice the size, moved", {0, -2, 300, 2, 0, -50}, true},
      {"mirrored", {-1, 0, 0, 0, 1, 0}, true},
      {"stretched nine times across", {1, 0, 0, 0, 9, 0}, true},
      {"stretched eleven times across", {1, 0, 0, 0, 11, 0}, false},
      {"squeezed to a line", {1, 1, 0, 1, 1.001, 0}, false},
      {"collapsed to a point", {0, 0, 500, 0, 0, 500}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(FitKeepsScale(c.m), c.keeps) << c.name;
}

// The bar 100..900 with its tail at the right (key point (900, 550)) and
// a tail part 200 long: a new tail that stays by the bar is in place; one
// that reaches 60 beyond it, or a splice that keeps only the tail and
// drops the bar's left half, is not.
TEST(StrokeEndFitter, ReformStaysInPlaceBoundsTheResult) {
  const RecordContour bar = Lines({{100, 450}, {100, 550}, {900, 550}, {900, 450}});
  const RecordContour part = BarTail();
  const Point16 key(900, 550);
  struct Case {
    const char* name;
    RecordContour after;
    bool inPlace;
  } cases[] = {
      {"unchanged", bar, true},
      {"pointed tail", Lines({{100, 450}, {100, 550}, {870, 550}, {930, 500}, {870, 450}}), true},
      {"tail 60 beyond the bar", Lines({{100, 450}, {100, 550}, {870, 550}, {960, 500}, {870, 450}}), false},
      {"body dropped", Lines({{700, 450}, {700, 550}, {900, 550}, {900, 450}}), false},
  };
  for (const Case& c : cases) EXPECT_EQ(ReformStaysInPlace(bar, part, c.after, &key), c.inPlace) << c.name;
}
