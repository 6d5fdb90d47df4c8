#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "analysis/StrokeDismantler.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"
#include "reform/StrokeAdjuster.h"
#include "tests/analysis/ContourFixtures.h"
#include "tests/reform/ReformFixtures.h"

namespace {

RecordContour FromSvg(const std::string& path) {
  RecordContour records;
  ContourToRecords(glyphfile::ContourFromSvgPath(path), &records);
  return records;
}

std::vector<Point16> Starts(const RecordContour& c) {
  std::vector<Point16> s;
  for (const CurveRecord& r : c) s.push_back(r.P(0));
  return s;
}

bool HasStart(const RecordContour& c, int x, int y) {
  const std::vector<Point16> s = Starts(c);
  return std::find(s.begin(), s.end(), Point16(x, y)) != s.end();
}

bool Closed(RecordContour& c) { return c.size() >= 3 && ContourAnalyzer(&c).IsClosed(0) == 1; }

std::string Describe(const RecordContour& c) {
  std::string s;
  for (const CurveRecord& r : c)
    s += " " + std::to_string(r.Kind()) + "(" + std::to_string(r.P(0).X()) + "," + std::to_string(r.P(0).Y()) + ")";
  return s;
}

// ---- Gap closing -------------------------------------------------------------

// A square of lines whose record 1 starts off the end of record 0 at (100, 0).
struct GapCase {
  const char* name;
  Point16 start;          // record 1's start
  uint8_t kind;           // record 1's kind
  Point16 wantP1;         // record 1's P1 after closing
  Point16 wantNextStart;  // record 2's start after closing
};

TEST(StrokeAdjusterCloseGaps, SnapsEachStartOntoThePreviousEnd) {
  const GapCase cases[] = {
      {"closed", Point16(100, 0), kKindLine, Point16(100, 100), Point16(100, 100)},
      {"gap of 4 moves the start only", Point16(100, 4), kKindLine, Point16(100, 100), Point16(100, 100)},
      {"gap of 5 on a line moves the line and the next start", Point16(103, 4), kKindLine, Point16(97, 96),
       Point16(97, 96)},
      {"gap of 5 on a curve moves its first control only", Point16(103, 4), kKindCubic, Point16(97, 96),
       Point16(100, 100)},
      {"gap of 12 moves the start only", Point16(100, 12), kKindLine, Point16(100, 100), Point16(100, 100)},
  };
  for (const GapCase& c : cases) {
    RecordContour square = Lines({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
    square[1] = CurveRecord(c.kind, c.start, Point16(100, 100), Point16(100, 100), Point16(100, 100));
    if (c.kind == kKindCubic) square[1].SetPoint(Point16(100, 100), 3);
    StrokeAdjuster::CloseGaps(&square);
    EXPECT_EQ(square[1].P(0), Point16(100, 0)) << c.name;
    EXPECT_EQ(square[1].P(1), c.wantP1) << c.name;
    EXPECT_EQ(square[2].P(0), c.wantNextStart) << c.name;
    EXPECT_EQ(square[0].P(0), Point16(0, 0)) << c.name;
  }
}

TEST(StrokeAdjusterCloseGaps, LaterRecordsSeeEarlierChanges) {
  // Record 1's line moves by the 5-unit gap and drags record 2's start
  // along; record 2 then starts where the moved line ends, so nothing more
  // is left open.
  RecordContour square = Lines({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  square[1].SetPoint(Point16(103, 4), 0);
  StrokeAdjuster::CloseGaps(&square);
  EXPECT_TRUE(Closed(square)) << Describe(square);
}

// ---- The run -----------------------------------------------------------------

constexpr int kClass = 1;

// The bar of the fixtures with its own two ends as parts.
class StrokeAdjusterRun : public ::testing::Test {
 protected:
  void SetUp() override {
    templates = Templates();
    RecordContour copy = Bar();
    StrokeDismantler dismantler(&copy);
    dismantler.SetKeyPointMap(&templates);
    dismantler.SetStrokeClass(kClass);
    ASSERT_TRUE(dismantler.Dismantle(&parts));
    ASSERT_EQ(parts.size(), 2u);
  }
  void TearDown() override { CurveTool::DeleteOwnedVectors(&parts); }

  void Setup(StrokeAdjuster& adjuster, RecordContourList* glyph) {
    adjuster.SetPartRecords(&parts);
    adjuster.SetPartFlags(&flags);
    adjuster.SetKeyPointMap(&templates);
    adjuster.SetStrokeClass(kClass);
    adjuster.SetTurnCount(0);
    adjuster.SetPartModes(&modes);
    adjuster.SetGlyphRecords(glyph);
  }

  // The head part with its upper-left corner (100, 450) bevelled.
  void BevelHead() { *parts[0] = Bevelled(*parts[0], Point16(100, 450), Point16(130, 450), Point16(100, 480)); }

  StrokeKeyPointMap templates;
  RecordContourList parts;
  std::vector<int> flags{0, 0};
  std::vector<int> modes;
};

TEST_F(StrokeAdjusterRun, LeavesTheOutlineAloneWithoutAPartFlaggedOne) {
  // Flags must be exactly 1: a 2 marks nothing.
  const std::vector<std::vector<int>> flagSets = {{0, 0}, {2, 0}, {2, 2}};
  for (const std::vector<int>& set : flagSets) {
    flags = set;
    RecordContour outline = Rotated(Bar(), 2);
    const RecordContour before = outline;
    StrokeAdjuster adjuster(&outline);
    Setup(adjuster, nullptr);
    adjuster.Run();
    EXPECT_EQ(Starts(outline), Starts(before)) << set[0] << "," << set[1];
  }
}

TEST_F(StrokeAdjusterRun, RefusesInputsThatDoNotPair) {
  flags = {1, 0};
  struct Case {
    const char* name;
    std::vector<int> flags;
    int strokeClass;
    int turnCount;
  };
  const Case cases[] = {
      {"fewer flags than parts", {1}, kClass, 0},
      {"class without a template", {1, 0}, 99, 0},
      {"turns the pieces do not have", {1, 0}, kClass, 1},
  };
  for (const Case& c : cases) {
    flags = c.flags;
    RecordContour outline = Bar();
    const RecordContour before = outline;
    StrokeAdjuster adjuster(&outline);
    Setup(adjuster, nullptr);
    adjuster.SetStrokeClass(c.strokeClass);
    adjuster.SetTurnCount(c.turnCount);
    adjuster.Run();
    EXPECT_EQ(Starts(outline), Starts(before)) << c.name;
  }
}

TEST_F(StrokeAdjusterRun, CarriesAnEditedHeadOntoAnotherBar) {
  BevelHead();
  flags = {1, 0};
  // The same bar 300 lower and 200 shorter, starting elsewhere.
  RecordContour outline = Rotated(Lines({{100, 750}, {100, 850}, {700, 850}, {700, 750}}), 1);
  StrokeAdjuster adjuster(&outline);
  Setup(adjuster, nullptr);
  adjuster.Run();
  EXPECT_TRUE(Closed(outline)) << Describe(outline);
  EXPECT_TRUE(HasStart(outline, 130, 750) || HasStart(outline, 100, 780)) << Describe(outline);
  EXPECT_TRUE(HasStart(outline, 700, 850) && HasStart(outline, 700, 750)) << "the tail stays" << Describe(outline);
  EXPECT_EQ(modes, std::vector<int>({0, 0}));
}

TEST_F(StrokeAdjusterRun, LeavesStrokesAloneThatNestingRulesOut) {
  BevelHead();
  flags = {1, 0};
  // A frame around the bar: the frame encloses it.
  RecordContour frame = Lines({{50, 400}, {50, 600}, {950, 600}, {950, 400}});
  RecordContour bar = Bar();
  RecordContour ccw = Reversed(Lines({{100, 750}, {100, 850}, {700, 850}, {700, 750}}));
  RecordContourList glyph = {&frame, &bar, &ccw};
  struct Case {
    const char* name;
    RecordContour outline;
    bool changes;
  };
  const Case cases[] = {
      {"the enclosing contour", frame, false},
      {"a counter-clockwise stroke, once anything is enclosed", ccw, false},
  };
  for (const Case& c : cases) {
    RecordContour outline = c.outline;
    StrokeAdjuster adjuster(&outline);
    Setup(adjuster, &glyph);
    adjuster.Run();
    EXPECT_EQ(Starts(outline) != Starts(c.outline), c.changes) << c.name;
    EXPECT_EQ(adjuster.SkipContour(Starts(c.outline) == Starts(frame) ? 0 : 2), 1) << c.name;
  }
  EXPECT_EQ(StrokeAdjuster(&bar).SkipContour(1), 0);  // no glyph records: nothing to skip by
  StrokeAdjuster enclosed(&bar);
  enclosed.SetGlyphRecords(&glyph);
  EXPECT_EQ(enclosed.SkipContour(1), 0) << "an enclosed clockwise stroke is reformed";
  // The nesting handed in by the caller is the one judged.
  NestingMap none;
  enclosed.SetGlyphNesting(&none);
  StrokeAdjuster frameOnly(&frame);
  frameOnly.SetGlyphRecords(&glyph);
  frameOnly.SetGlyphNesting(&none);
  EXPECT_EQ(frameOnly.SkipContour(0), 0);
}

TEST_F(StrokeAdjusterRun, SkipsPartsTooShortToHaveACutAndTwoFlanks) {
  // A host part of one or two records cannot be laid onto an end: it is
  // passed over, and the outline keeps its head.
  for (size_t records : {1u, 2u}) {
    parts[0]->resize(records);
    flags = {1, 0};
    RecordContour outline = Bar();
    StrokeAdjuster adjuster(&outline);
    Setup(adjuster, nullptr);
    adjuster.Run();
    EXPECT_TRUE(Closed(outline)) << records << Describe(outline);
    EXPECT_TRUE(HasStart(outline, 100, 450) && HasStart(outline, 100, 550)) << records << Describe(outline);
  }
}

TEST_F(StrokeAdjusterRun, KeepsAnEndThatLiesInsideAnotherStroke) {
  BevelHead();
  flags = {1, 0};
  // A post across the bar's head: the head end lies inside it.
  RecordContour bar = Bar();
  RecordContour post = Lines({{80, 300}, {80, 700}, {160, 700}, {160, 300}});
  RecordContourList glyph = {&bar, &post};
  int head = 0, tail = 0;
  StrokeAdjuster probe(&bar);
  probe.SetGlyphRecords(&glyph);
  EXPECT_EQ(probe.EndsInsideOthers(0, 2, 0, &head, &tail), 1);
  EXPECT_EQ(head, 1);
  EXPECT_EQ(tail, 0);
  head = tail = 0;
  probe.EndsInsideOthers(0, 7, 0, &head, &tail);  // not a record of the outline
  EXPECT_EQ(head, 0);

  RecordContour outline = bar;
  StrokeAdjuster adjuster(&outline);
  Setup(adjuster, &glyph);
  adjuster.Run();
  EXPECT_FALSE(HasStart(outline, 130, 450)) << Describe(outline);
  EXPECT_TRUE(Closed(outline));
}

// A vertical stroke with its hook at the head: the template starts at the
// hook's tip, so the dismantler cuts the end piece at the top first and the
// hook second, and the caller's first part is the tail part.
TEST(StrokeAdjusterRunHeadHook, AppliesTheTailPartAtTheTailEnd) {
  const std::string path = "M 550 100 L 450 100 L 450 700 L 340 640 L 330 680 L 450 800 L 550 800 Z";
  StrokeKeyPointMap templates;
  templates[40] = Points({{380, 700}, {500, 800}, {500, 100}});
  RecordContour source = FromSvg(path);
  StrokeDismantler dismantler(&source);
  dismantler.SetKeyPointMap(&templates);
  dismantler.SetStrokeClass(40);
  RecordContourList parts;
  ASSERT_TRUE(dismantler.Dismantle(&parts));
  std::vector<int> kinds;
  dismantler.GetPieceKinds(kinds);
  ASSERT_EQ(kinds, std::vector<int>({kPieceEnd, kPieceHook}));

  // The tail (the top end) with its corner (550, 100) bevelled.
  *parts[0] = Bevelled(*parts[0], Point16(550, 100), Point16(550, 130), Point16(520, 100));

  std::vector<int> flags{1, 0};
  std::vector<int> modes;
  RecordContour outline = FromSvg(path);
  StrokeAdjuster adjuster(&outline);
  adjuster.SetPartRecords(&parts);
  adjuster.SetPartFlags(&flags);
  adjuster.SetKeyPointMap(&templates);
  adjuster.SetStrokeClass(40);
  adjuster.SetPartModes(&modes);
  adjuster.Run();
  CurveTool::DeleteOwnedVectors(&parts);

  EXPECT_TRUE(Closed(outline)) << Describe(outline);
  EXPECT_TRUE(HasStart(outline, 550, 130) && HasStart(outline, 520, 100)) << "the tail carries the edit"
                                                                          << Describe(outline);
  for (const auto& hookPoint : {Point16(340, 640), Point16(330, 680), Point16(450, 800)})
    EXPECT_TRUE(HasStart(outline, hookPoint.X(), hookPoint.Y())) << "the hook stays" << Describe(outline);
}

}  // namespace
