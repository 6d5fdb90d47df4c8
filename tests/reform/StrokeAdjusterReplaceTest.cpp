#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "reform/StrokeAdjuster.h"
#include "tests/analysis/ContourFixtures.h"

namespace {

std::vector<Point16> Starts(const RecordContour& c) {
  std::vector<Point16> s;
  for (const CurveRecord& r : c) s.push_back(r.P(0));
  return s;
}

RecordContour Square(int x0, int y0, int size) {
  return Lines({{x0, y0}, {x0 + size, y0}, {x0 + size, y0 + size}, {x0, y0 + size}});
}

// The outline of a glyph stroke, the reference (the part before the edit)
// and the shape (the part after it) of a whole replacement.
TEST(StrokeAdjusterReplace, MapsTheShapeByTheFitOfTheReference) {
  // The square (0,0)-(100,100) onto (200,200)-(400,400): x' = 2x + 200,
  // y' = 2y + 200.
  RecordContour outline = Square(200, 200, 200);
  RecordContour reference = Square(0, 0, 100);
  RecordContour shape = Lines({{0, 0}, {100, 0}, {50, 100}});
  const RecordContour shapeBefore = shape;
  StrokeAdjuster adjuster(&outline);
  adjuster.ReplaceByReference(&reference, &shape);
  EXPECT_EQ(Starts(outline), Points({{200, 200}, {400, 200}, {300, 400}}));
  EXPECT_EQ(Starts(shape), Starts(shapeBefore)) << "a fitted shape is mapped as a copy";

  // Started at another corner, the outline's hull is rotated back into step.
  outline = Rotated(Square(200, 200, 200), 2);
  StrokeAdjuster(&outline).ReplaceByReference(&reference, &shape);
  EXPECT_EQ(Starts(outline), Points({{200, 200}, {400, 200}, {300, 400}}));
}

TEST(StrokeAdjusterReplace, RetriesASquashingFitOnTheExtremePoints) {
  // The square onto a diamond round (300, 300) with tips r away. From r = 60
  // the hull fit turns the corners onto the tips; below it the fit scales
  // both columns under 0.42 and is redone on the extreme points. The
  // square's extremes are (0,0) top, (100,0) right, (100,100) bottom and
  // (0,0) again left (the first point to reach each side), so the retry
  // sends (0,0) to the middle of the top and left tips and (100,0), (100,100)
  // to the right and bottom tips.
  struct Case {
    int r;
    std::vector<Point16> want;
  };
  const Case cases[] = {
      {60, Points({{300, 240}, {360, 300}, {300, 360}, {240, 300}})},
      {40, Points({{280, 280}, {340, 300}, {300, 340}, {240, 320}})},
  };
  for (const Case& c : cases) {
    RecordContour outline = Lines({{300, 300 - c.r}, {300 + c.r, 300}, {300, 300 + c.r}, {300 - c.r, 300}});
    const RecordContour reference = Square(0, 0, 100);
    RecordContour target = Square(0, 0, 100);
    StrokeAdjuster adjuster(&outline);
    EXPECT_EQ(adjuster.AffineFromKeyPoints(&reference, &target), 1);
    EXPECT_EQ(Starts(target), c.want) << "r = " << c.r;
  }
}

TEST(StrokeAdjusterReplace, ShapeCloseToTheOutlineGoesInByItsBoxCentre) {
  // An empty reference pairs with nothing; the shape, the outline's own
  // square elsewhere, is moved to the outline. The outline lies above y = 0,
  // where a box whose maxima start at 0 would put its centre at y = -150.
  // Translation rounds by adding a half, so coordinates below zero land one
  // unit nearer zero.
  RecordContour outline = Square(100, -300, 200);
  RecordContour reference;
  RecordContour shape = Square(500, 500, 200);
  StrokeAdjuster adjuster(&outline);
  adjuster.ReplaceByReference(&reference, &shape);
  EXPECT_EQ(Starts(outline), Points({{100, -299}, {300, -299}, {300, -99}, {100, -99}}));
  EXPECT_EQ(Starts(shape), Starts(outline)) << "the shape passed in stays moved";
}

TEST(StrokeAdjusterReplace, KeepsTheOutlineWhenNothingFits) {
  const RecordContour square = Square(100, 100, 200);
  RecordContour empty;
  RecordContour bar = Lines({{0, 0}, {800, 0}, {800, 40}, {0, 40}});
  struct Case {
    const char* name;
    RecordContour* reference;
    RecordContour* shape;
  };
  const Case cases[] = {
      {"unlike shape, no pairing reference", &empty, &bar},
      {"no reference", nullptr, &bar},
      {"no shape", &bar, nullptr},
  };
  for (const Case& c : cases) {
    RecordContour outline = square;
    StrokeAdjuster(&outline).ReplaceByReference(c.reference, c.shape);
    EXPECT_EQ(Starts(outline), Starts(square)) << c.name;
  }
}

TEST(StrokeAdjusterReplace, AlignStartRotatesToTheMatchingCorner) {
  const std::vector<Point2d> fixed = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  std::vector<Point2d> rotated = {{100, 100}, {0, 100}, {0, 0}, {100, 0}};
  StrokeAdjuster::AlignStart(fixed, &rotated);
  EXPECT_EQ(rotated[0].x, 0);
  EXPECT_EQ(rotated[0].y, 0);
  EXPECT_EQ(rotated[1].x, 100);
  std::vector<Point2d> shorter = {{100, 100}, {0, 100}, {0, 0}};
  StrokeAdjuster::AlignStart(fixed, &shorter);
  EXPECT_EQ(shorter[0].x, 100) << "lists of unequal length stay as they are";
}

}  // namespace
