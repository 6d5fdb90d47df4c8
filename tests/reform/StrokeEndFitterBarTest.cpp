// The bar end reform: template simplification, direction flags, the anchor
// fits by a record's middle and the whole reform run, on line outlines
// worked by hand.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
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

std::string DescribePoints(const std::vector<Point2d>& pts) {
  std::string s;
  for (const Point2d& p : pts) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ") ";
  return s;
}

// The same closed outline, whatever record it starts at.
std::string DescribeFromLowest(RecordContour c) {
  size_t best = 0;
  for (size_t k = 1; k < c.size(); ++k) {
    const Point16 a = c[k].P(0), b = c[best].P(0);
    if (a.X() < b.X() || (a.X() == b.X() && a.Y() < b.Y())) best = k;
  }
  return Describe(Rotated(c, static_cast<int>(best)));
}

struct Fit {
  RecordContour tpl, outline;
  StrokeEndFitter fitter;
  Fit(RecordContour t, RecordContour o, int strokeClass) : tpl(std::move(t)), outline(std::move(o)) {
    fitter.SetRecords(&tpl);
    fitter.SetGlyphAndClass(&outline, strokeClass);
  }
};

}  // namespace

// Flank records that run on almost straight into their neighbour are
// merged; a bent neighbour or a corner keeps them apart. Two pairs sharing
// record 2 of a four-record template would both claim it: only the first
// merges, so the template stays closed.
TEST(StrokeEndFitterBar, MergeNearlyCollinearJoinsStraightFlankPairs) {
  struct Case {
    const char* name;
    RecordContour tpl;
    std::string want;
  } cases[] = {
      {"both flanks run on",
       Lines({{700, 450}, {700, 550}, {800, 552}, {950, 550}, {950, 450}, {800, 448}}),
       Describe(Lines({{700, 450}, {700, 550}, {950, 550}, {950, 450}}))},
      {"corners stay", Lines({{700, 450}, {700, 550}, {950, 550}, {950, 450}, {800, 400}}),
       Describe(Lines({{700, 450}, {700, 550}, {950, 550}, {950, 450}, {800, 400}}))},
      {"shared record 2 merges once", Lines({{700, 450}, {700, 550}, {950, 552}, {700, 553}}), ""},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f(c.tpl, Bar(), 1);
    f.fitter.MergeNearlyCollinear();
    if (c.want.empty()) {
      ASSERT_EQ(f.tpl.size(), 3u);
      EXPECT_EQ(1, ContourAnalyzer(&f.tpl).IsClosed(0));
    } else {
      EXPECT_EQ(Describe(f.tpl), c.want);
    }
  }
}

TEST(StrokeEndFitterBar, DirectionFlagsReadRecordOne) {
  struct Case {
    const char* name;
    int strokeClass;
    RecordContour tpl;
    int rises, descends;
  } cases[] = {
      // Record 1 climbs to the right at about 27 degrees.
      {"rising head", 3, Lines({{100, 550}, {100, 450}, {300, 350}, {300, 450}}), 1, 0},
      // Climbing to the left is about 153 degrees: not below 88.
      {"climbing left", 3, Lines({{300, 550}, {300, 450}, {100, 350}, {100, 450}}), 0, 0},
      {"descending head", 3, Lines({{300, 450}, {300, 550}, {100, 650}, {100, 550}}), 0, 1},
      // Up at 90 degrees: dy < 0 but the chord is not below 88.
      {"upright head", 3, Lines({{300, 550}, {400, 550}, {400, 350}, {300, 350}}), 0, 0},
      {"class 1 sets nothing", 1, Lines({{300, 450}, {300, 550}, {100, 650}, {100, 550}}), 0, 0},
      {"class 2 sets nothing", 2, Lines({{300, 550}, {300, 450}, {100, 350}, {100, 450}}), 0, 0},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f(c.tpl, Bar(), c.strokeClass);
    int rises = 0, descends = 0;
    f.fitter.DirectionFlags(&rises, &descends);
    EXPECT_EQ(rises, c.rises);
    EXPECT_EQ(descends, c.descends);
  }
}

// Only points within 10 of the outline give cuts, in the order given, on
// the nearest record.
TEST(StrokeEndFitterBar, CutsFromPointsTakesPointsNearTheOutline) {
  Fit f(Lines({{700, 450}, {700, 550}, {900, 550}, {900, 450}}), Bar(), 1);
  const std::vector<Point16> points = {Point16(300, 459), Point16(500, 540), Point16(700, 550)};
  EXPECT_EQ(f.fitter.CutsFromPoints(&points), 1);
  ASSERT_EQ(f.fitter.Cuts().size(), 2u);
  EXPECT_EQ(f.fitter.Cuts()[0].record, 3);
  EXPECT_DOUBLE_EQ(f.fitter.Cuts()[0].t, 0.75);
  EXPECT_EQ(f.fitter.Cuts()[1].record, 1);
  EXPECT_DOUBLE_EQ(f.fitter.Cuts()[1].t, 0.75);
}

// From the right cap of Bar(): its middle, the point the length farther
// along the upper flank, and across the bar from there.
TEST(StrokeEndFitterBar, GlyphAnchorsMidWalksFromTheCapMiddle) {
  struct Case {
    const char* name;
    double length;
    std::vector<Point2d> want;
  } cases[] = {
      {"on the flank", 100, {{900, 500}, {800, 450}, {800, 550}}},
      // Past the three records after the cap: only the middle.
      {"beyond the records tested", 2000, {{900, 500}}},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f(Lines({{700, 450}, {700, 550}, {900, 550}, {900, 450}}), Bar(), 1);
    std::vector<Point2d> out = {{1, 1}};
    f.fitter.GlyphAnchorsMid(2, c.length, &out);
    EXPECT_EQ(DescribePoints(out), DescribePoints(c.want));
  }
}

// A longer tail fitted by the middle of its largest x + y record (its cap):
// moved onto the bar's cap and spliced in place of the old end.
TEST(StrokeEndFitterBar, MaxSumAnchorFitSplicesTailOntoCap) {
  Fit f(Lines({{700, 450}, {700, 550}, {950, 550}, {950, 450}}), Bar(), 1);
  f.fitter.FitByMaxSumAnchor(2);
  EXPECT_EQ(Describe(f.outline),
            Describe(Lines({{650, 450}, {100, 450}, {100, 550}, {650, 550}, {900, 550}, {900, 450}})));
}

// A longer head fitted by the middle of its leftmost record: moved onto the
// left cap of Bar() and spliced after the body from the lower flank round
// to the upper one.
TEST(StrokeEndFitterBar, LeftAnchorFitSplicesHeadOntoCap) {
  Fit f(Lines({{300, 550}, {300, 450}, {50, 450}, {50, 550}}), Bar(), 3);
  f.fitter.FitByLeftAnchor(0);
  EXPECT_EQ(Describe(f.outline),
            Describe(Lines({{350, 550}, {900, 550}, {900, 450}, {350, 450}, {100, 450}, {100, 550}})));
}

// Cuts left over from an earlier fit must not join the two the anchor fit
// takes: with three cuts nothing would be spliced.
TEST(StrokeEndFitterBar, AnchorFitIgnoresStaleCuts) {
  Fit f(Lines({{700, 450}, {700, 550}, {950, 550}, {950, 450}}), Bar(), 1);
  f.fitter.SetCuts({{0, 0.5}});
  f.fitter.FitByMaxSumAnchor(2);
  EXPECT_EQ(Describe(f.outline),
            Describe(Lines({{650, 450}, {100, 450}, {100, 550}, {650, 550}, {900, 550}, {900, 450}})));
}

// When the length runs past the records near the cap, the anchor fit finds
// one anchor and changes nothing.
TEST(StrokeEndFitterBar, AnchorFitWithoutAnchorsChangesNothing) {
  const RecordContour tail = Lines({{-1000, 450}, {-1000, 550}, {950, 550}, {950, 450}});
  Fit f(tail, Bar(), 1);
  f.fitter.FitByMaxSumAnchor(2);
  EXPECT_EQ(Describe(f.tpl), Describe(tail));
  EXPECT_EQ(Describe(f.outline), Describe(Bar()));
  EXPECT_TRUE(f.fitter.Cuts().empty());
}

// A pointed tail on a class 1 bar takes the three-point path: trimmed at
// its cut line, moved so its tip lands where the old cap was, attached,
// spliced and merged with the body.
TEST(StrokeEndFitterBar, ReformBarEndCarriesPointedTailOntoBar) {
  Fit f(Lines({{700, 450}, {700, 550}, {950, 550}, {980, 500}, {950, 450}}), Bar(), 1);
  ASSERT_EQ(f.fitter.ReformBarEnd(0, Point16(900, 550)), 1);
  EXPECT_EQ(DescribeFromLowest(f.outline),
            Describe(Lines({{100, 450}, {100, 550}, {870, 550}, {900, 500}, {870, 450}})));
}

TEST(StrokeEndFitterBar, ReformBarEndWithoutKeyPointRecordChangesNothing) {
  const RecordContour tail = Lines({{700, 450}, {700, 550}, {950, 550}, {980, 500}, {950, 450}});
  Fit f(tail, Bar(), 1);
  EXPECT_EQ(f.fitter.ReformBarEnd(0, Point16(901, 550)), 0);
  EXPECT_EQ(Describe(f.tpl), Describe(tail));
  EXPECT_EQ(Describe(f.outline), Describe(Bar()));
}

// Tails of classes 3 and 6 always take an anchor fit and report 1; other
// ends without a direction flag take the three-point fit, which fails here
// (the walk is longer than the outline) and leaves the outline alone. The
// bulging lower flank keeps the template from being trimmed.
TEST(StrokeEndFitterBar, ReformBarEndRoutesByClassAndEnd) {
  RecordContour tail = Lines({{-1000, 450}, {-1000, 550}, {950, 550}, {950, 450}});
  tail[1] = CurveRecord(kKindCubic, Point16(-1000, 550), Point16(-500, 900), Point16(500, 900), Point16(950, 550));
  struct Case {
    const char* name;
    int strokeClass, isHead, want;
  } cases[] = {
      {"class 1 tail", 1, 0, 0},
      {"class 3 head without direction", 3, 1, 0},
      {"class 3 tail", 3, 0, 1},
      {"class 6 tail", 6, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fit f(tail, Bar(), c.strokeClass);
    EXPECT_EQ(f.fitter.ReformBarEnd(c.isHead, Point16(900, 550)), c.want);
    if (c.want == 0) {
      EXPECT_EQ(Describe(f.outline), Describe(Bar()));
    }
  }
}
