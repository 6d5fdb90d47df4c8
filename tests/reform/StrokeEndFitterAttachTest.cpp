// Attaching a fitted end to its cuts and splicing it into the outline, on
// line outlines whose results can be worked by hand.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourFixtures.h"
#include "reform/StrokeEndFitter.h"

namespace {

std::string Describe(const RecordContour& c) {
  std::string s;
  for (const CurveRecord& r : c) {
    s += "(" + std::to_string(r.P(0).X()) + "," + std::to_string(r.P(0).Y()) + ")-(" +
         std::to_string(r.EndPoint().X()) + "," + std::to_string(r.EndPoint().Y()) + ") ";
  }
  return s;
}

// Bar() with its right end cut at x = 700: c0 on the upper flank (record 3),
// c1 on the lower flank (record 1), so the body runs from c0 over the left
// cap to c1.
const std::vector<CutPos> kBarTailCuts = {{3, 0.25}, {1, 0.75}};

struct Fit {
  RecordContour tpl, outline;
  StrokeEndFitter fitter;
  Fit(RecordContour t, RecordContour o, const std::vector<CutPos>& cuts) : tpl(std::move(t)), outline(std::move(o)) {
    fitter.SetRecords(&tpl);
    fitter.SetGlyphAndClass(&outline, 1);
    fitter.SetCuts(cuts);
  }
};

// A bar 200 wide whose right cap is an S-shaped cubic through (900, 450).
RecordContour BentCap() {
  RecordContour c = Lines({{100, 350}, {100, 550}, {900, 550}, {900, 350}});
  c[2] = CurveRecord(kKindCubic, Point16(900, 550), Point16(1000, 450), Point16(800, 450), Point16(900, 350));
  return c;
}

}  // namespace

// A tail drawn off its place by (-10, -10) and longer than the old one:
// translation puts both flanks on the cut points and rejoins the cap.
TEST(StrokeEndFitterAttach, TranslationPutsFlanksOnTheCutPoints) {
  Fit f(Lines({{690, 440}, {690, 540}, {950, 540}, {950, 440}}), Bar(), kBarTailCuts);
  f.fitter.AttachByTranslation();
  EXPECT_EQ(Describe(f.tpl), Describe(Lines({{700, 450}, {700, 550}, {960, 550}, {960, 450}})));
}

// A narrower, shorter tail: the four-point fit stretches it across the bar
// and out to where the old flanks are as long as its own (102 from the cut,
// the first step of 0.01 reaching 101).
TEST(StrokeEndFitterAttach, FourPointFitStretchesTemplateOntoCuts) {
  Fit f(Lines({{700, 475}, {700, 525}, {801, 525}, {801, 475}}), Bar(), kBarTailCuts);
  f.fitter.FitByFourPoints();
  EXPECT_EQ(Describe(f.tpl), Describe(Lines({{700, 450}, {700, 550}, {802, 550}, {802, 450}})));
}

// Attach picks translation only when both cut records run together along
// an axis; it must give exactly what the chosen way gives.
TEST(StrokeEndFitterAttach, AttachChoosesByChordAnglesOfCutRecords) {
  struct Case {
    const char* name;
    RecordContour outline;
    bool translates;
  } cases[] = {
      // Upper flank at 0, lower at about 1.4 degrees.
      {"0 and 1.5", Lines({{100, 450}, {100, 550}, {900, 570}, {900, 450}}), true},
      // Both flanks of a post, about 89 and 91.
      {"89 and 91", Lines({{450, 1000}, {550, 1000}, {560, 100}, {440, 100}}), true},
      // One flank flat, the other upright.
      {"1 and 91", Lines({{100, 450}, {100, 550}, {110, 1150}, {900, 436}}), false},
  };
  const RecordContour tpl = Lines({{700, 475}, {700, 525}, {801, 525}, {801, 475}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit attached(tpl, c.outline, kBarTailCuts), moved(tpl, c.outline, kBarTailCuts), fitted(tpl, c.outline, kBarTailCuts);
    attached.fitter.Attach();
    moved.fitter.AttachByTranslation();
    fitted.fitter.FitByFourPoints();
    ASSERT_NE(Describe(moved.tpl), Describe(fitted.tpl));
    EXPECT_EQ(Describe(attached.tpl), Describe(c.translates ? moved.tpl : fitted.tpl));
  }
}

// A flank whose far end lies on the outline is replaced by the outline's own
// piece; the limits are strict (distance below 5, t inside (0.01, 0.99)).
TEST(StrokeEndFitterAttach, SnapReplacesFlankThatEndsOnOutline) {
  struct Case {
    const char* name;
    RecordContour outline;
    std::vector<CutPos> cuts;
    RecordContour tpl, want;
  } cases[] = {
      {"lower flank end 4 off", Bar(), kBarTailCuts, Lines({{700, 450}, {700, 550}, {850, 554}, {850, 450}}),
       Lines({{700, 450}, {700, 550}, {850, 550}, {850, 450}})},
      {"distance 5 is not snapped", Bar(), kBarTailCuts, Lines({{700, 450}, {700, 550}, {850, 555}, {850, 450}}),
       Lines({{700, 450}, {700, 550}, {850, 555}, {850, 450}})},
      {"t 0.985 is snapped", Bar(), kBarTailCuts, Lines({{700, 450}, {700, 550}, {897, 552}, {850, 450}}),
       Lines({{700, 450}, {700, 550}, {897, 550}, {850, 450}})},
      {"t 0.995 is not snapped", Bar(), kBarTailCuts, Lines({{700, 450}, {700, 550}, {899, 552}, {850, 450}}),
       Lines({{700, 450}, {700, 550}, {899, 552}, {850, 450}})},
      {"upper flank start 3 off", Bar(), kBarTailCuts, Lines({{700, 450}, {700, 550}, {850, 550}, {850, 447}}),
       Lines({{700, 450}, {700, 550}, {850, 550}, {850, 450}})},
      // The flank outruns the piece after the cut: it is merged with the
      // start of the next, collinear outline record.
      {"longer flank merged with next record",
       Lines({{100, 450}, {100, 550}, {800, 550}, {900, 550}, {900, 450}}),
       {{4, 0.5625}, {1, 0.5}},
       Lines({{450, 450}, {450, 550}, {850, 553}, {850, 450}}),
       Lines({{450, 450}, {450, 550}, {850, 550}, {850, 450}})},
      // The next record is a curve that bends away and back: no one record
      // follows it and the flank, so the merge is refused and the flank the
      // fit gave stays.
      {"failed merge keeps flank", BentCap(), {{3, 0.25}, {1, 0.75}},
       Lines({{700, 350}, {700, 550}, {900, 450}, {850, 350}}), Lines({{700, 350}, {700, 550}, {900, 450}, {850, 350}})},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f(c.tpl, c.outline, c.cuts);
    f.fitter.SnapTemplateEnds();
    EXPECT_EQ(Describe(f.tpl), Describe(c.want));
  }
}

// The splice keeps the body from c0 forward to c1 and puts the template's
// end after it, whether or not the body wraps past the last record.
TEST(StrokeEndFitterAttach, SpliceReplacesOldEndByTemplate) {
  const RecordContour tail = Lines({{700, 450}, {700, 550}, {960, 550}, {960, 450}});
  const std::string wrapped = Describe(Lines({{700, 450}, {100, 450}, {100, 550}, {700, 550}, {960, 550}, {960, 450}}));
  struct Case {
    const char* name;
    RecordContour outline;
    std::vector<CutPos> cuts;
    bool keepCut;
    std::string want;
  } cases[] = {
      {"body wraps to record 0", Bar(), kBarTailCuts, false, wrapped},
      {"body in order", Rotated(Bar(), 3), {{0, 0.25}, {2, 0.75}}, false, wrapped},
      // The whole record at c0 stands in for the template's last flank,
      // which is left out; the splice does not close what it builds.
      {"keep cut record", Bar(), kBarTailCuts, true,
       "(900,450)-(100,450) (100,450)-(100,550) (100,550)-(700,550) (700,550)-(960,550) (960,550)-(960,450) "},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f(tail, c.outline, c.cuts);
    if (c.keepCut) {
      f.fitter.SpliceEndKeepCut();
    } else {
      f.fitter.SpliceEnd();
    }
    EXPECT_EQ(Describe(f.outline), c.want);
  }
}

// Both cuts on one record. With c1 after c0 the body is the piece between
// them, not that record's two outer pieces (which would run over it twice);
// with c1 before c0 the body runs the whole way round, keeping every other
// record.
TEST(StrokeEndFitterAttach, SpliceWithBothCutsOnOneRecordKeepsTheBody) {
  struct Case {
    const char* name;
    RecordContour outline, tpl;
    std::vector<CutPos> cuts;
    std::string want;
  } cases[] = {
      // A bar whose lower flank runs as one record holding the whole body;
      // the new end goes up at x = 700, back along y = 450, down at 300.
      {"body inside the record", Lines({{100, 550}, {900, 550}, {900, 450}, {100, 450}}),
       Lines({{300, 550}, {700, 550}, {700, 450}, {300, 450}}), {{0, 0.25}, {0, 0.75}},
       "(300,550)-(700,550) (700,550)-(700,450) (700,450)-(300,450) (300,450)-(300,550) "},
      // A bump below the middle of Bar()'s lower flank.
      {"body round the outline", Bar(), Lines({{700, 550}, {300, 550}, {300, 600}, {700, 600}}),
       {{1, 0.75}, {1, 0.25}},
       Describe(Lines({{700, 550}, {900, 550}, {900, 450}, {100, 450}, {100, 550}, {300, 550}, {300, 600},
                       {700, 600}}))},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f(c.tpl, c.outline, c.cuts);
    f.fitter.SpliceEnd();
    EXPECT_EQ(Describe(f.outline), c.want);
  }
}

// Without exactly two cuts nothing is attached, snapped or spliced.
TEST(StrokeEndFitterAttach, OperationsNeedExactlyTwoCuts) {
  const RecordContour tpl = Lines({{690, 440}, {690, 540}, {950, 540}, {950, 440}});
  for (const std::vector<CutPos>& cuts : {std::vector<CutPos>{}, std::vector<CutPos>{{3, 0.25}},
                                          std::vector<CutPos>{{3, 0.25}, {1, 0.75}, {1, 0.8}}}) {
    Fit f(tpl, Bar(), cuts);
    f.fitter.Attach();
    f.fitter.SnapTemplateEnds();
    f.fitter.SpliceEnd();
    f.fitter.SpliceEndKeepCut();
    EXPECT_EQ(Describe(f.tpl), Describe(tpl));
    EXPECT_EQ(Describe(f.outline), Describe(Bar()));
  }
}
