// Contour nesting: the samples, boxes and areas it judges by, the enclosure
// test with its area ratios and start-point vote, and the assignment of
// every contour to its largest enclosing contour, on small hand-made
// outlines and on the bundled real glyphs.

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourFixtures.h"
#include "analysis/ContourNesting.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"

namespace {

using Groups = std::map<int, std::vector<int>>;

// An axis-aligned rectangle traced the way stroke outlines run (negative
// doubled area in y-down numbers); Reversed() of it runs like a hole.
RecordContour Rect(int x0, int y0, int x1, int y1) { return Lines({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}); }

// The arch of one cubic from (0, 0) to (99, 0), closed by a line back.
RecordContour Arch() {
  RecordContour c;
  c.emplace_back(kKindCubic, Point16(0, 0), Point16(0, 99), Point16(99, 99), Point16(99, 0));
  c.emplace_back(kKindLine, Point16(99, 0), Point16(0, 0));
  return c;
}

RecordContourList ListOf(std::vector<RecordContour>& contours) {
  RecordContourList list;
  for (RecordContour& c : contours) list.push_back(&c);
  return list;
}

// Runs Nest (or NestHoles) and hands back plain copies of the vectors.
Groups NestOf(std::vector<RecordContour> contours, bool holes = false) {
  NestingMap map;
  const RecordContourList list = ListOf(contours);
  if (holes)
    ContourNesting::NestHoles(list, map);
  else
    ContourNesting::Nest(list, map);
  Groups groups;
  for (const auto& entry : map) groups[entry.first] = *entry.second;
  ContourNesting::FreeNesting(map);
  return groups;
}

std::string Show(const Groups& groups) {
  std::ostringstream out;
  for (const auto& g : groups) {
    out << g.first << ":";
    for (int i : g.second) out << " " << i;
    out << "; ";
  }
  return out.str();
}

}  // namespace

TEST(ContourNesting, BezierPointIsTheBernsteinSum) {
  const Point16 p0(0, 0), p1(0, 100), p2(100, 100), p3(100, 0);
  const struct {
    double t, x, y;
  } cases[] = {{0.0, 0, 0}, {0.5, 50, 75}, {0.25, 15.625, 56.25}, {1.0, 100, 0}};
  for (const auto& c : cases) {
    const Point2d p = BezierPoint(p0, p1, p2, p3, c.t);
    EXPECT_DOUBLE_EQ(p.x, c.x) << c.t;
    EXPECT_DOUBLE_EQ(p.y, c.y) << c.t;
  }
}

// Only kind 2 is followed as a curve; a quadratic and a tied host curve are
// taken by their P0 (and P1 for the box) like lines.
TEST(ContourNesting, SamplingFollowsOnlyCubics) {
  const RecordContour arch = Arch();
  std::vector<Point2d> ten, five;
  ContourNesting::Flatten10(&arch, ten);
  ContourNesting::Flatten5(&arch, five);
  // P0, then t = 0 .. 0.9 (the first repeating P0), then the line's P0.
  ASSERT_EQ(ten.size(), 12u);
  EXPECT_EQ(ten[0].x, 0);
  EXPECT_EQ(ten[1].x, 0);
  EXPECT_NEAR(ten[10].x, BezierPoint(arch[0].P(0), arch[0].P(1), arch[0].P(2), arch[0].P(3), 0.9).x, 1e-12);
  EXPECT_EQ(ten[11].x, 99);
  // P0, then t = 0.2 .. 0.8, then the line's P0.
  ASSERT_EQ(five.size(), 6u);
  EXPECT_NEAR(five[1].y, 3 * 0.2 * 0.8 * 99, 1e-12);
  EXPECT_EQ(five[5].x, 99);

  // The cubic's top at t = 0.5 is y 74.25: the box keeps 74.
  Box16 box;
  ContourNesting::BoundingBox(&arch, box);
  EXPECT_EQ(box.minX, 0);
  EXPECT_EQ(box.minY, 0);
  EXPECT_EQ(box.maxX, 99);
  EXPECT_EQ(box.maxY, 74);

  RecordContour others = {CurveRecord(kKindQuadratic, Point16(0, 0), Point16(50, 80), Point16(99, 0)),
                          CurveRecord(kKindHostCurve12, Point16(99, 0), Point16(60, -40), Point16(60, -40),
                                      Point16(0, 0))};
  std::vector<Point2d> flat;
  ContourNesting::Flatten10(&others, flat);
  EXPECT_EQ(flat.size(), 2u);
  Box16 otherBox;
  ContourNesting::BoundingBox(&others, otherBox);
  EXPECT_EQ(otherBox.minY, -40);
  EXPECT_EQ(otherBox.maxY, 80);
  EXPECT_EQ(otherBox.maxX, 99);
}

TEST(ContourNesting, BoxInsideIncludesEdges) {
  const Box16 outer{0, 0, 100, 100};
  const struct {
    Box16 inner;
    bool inside;
  } cases[] = {
      {{10, 10, 90, 90}, true},   {{0, 0, 100, 100}, true},  {{0, 20, 50, 100}, true},
      {{-1, 10, 90, 90}, false},  {{10, -1, 90, 90}, false}, {{10, 10, 101, 90}, false},
      {{10, 10, 90, 101}, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ContourNesting::BoxInside(outer, c.inner), c.inside)
        << c.inner.minX << "," << c.inner.minY << " " << c.inner.maxX << "," << c.inner.maxY;
}

TEST(ContourNesting, AreasCountTheCellsOfTheFill) {
  const RecordContour square = Rect(0, 0, 100, 100), shifted = Rect(50, 0, 150, 100), apart = Rect(200, 0, 300, 100);
  const RecordContour empty;
  EXPECT_EQ(ContourNesting::Area(&square), 10000);
  EXPECT_EQ(ContourNesting::Area(&empty), 0);
  EXPECT_EQ(ContourNesting::Area(nullptr), 0);
  EXPECT_EQ(ContourNesting::IntersectionArea(&square, &shifted), 5000);
  EXPECT_EQ(ContourNesting::IntersectionArea(&square, &apart), 0);
  EXPECT_EQ(ContourNesting::IntersectionArea(&square, &empty), 0);
  // Even-odd: the orientation of a contour does not change its area.
  const RecordContour back = Reversed(square);
  EXPECT_EQ(ContourNesting::Area(&back), 10000);
}

TEST(ContourNesting, PointInsideUsesTheCoarsePolygon) {
  const RecordContour square = Rect(0, 0, 100, 100);
  EXPECT_TRUE(ContourNesting::PointInside(&square, Point16(50, 50)));
  EXPECT_FALSE(ContourNesting::PointInside(&square, Point16(150, 50)));
  // On the right edge a point counts as outside, on the left as inside.
  EXPECT_FALSE(ContourNesting::PointInside(&square, Point16(100, 50)));
  EXPECT_TRUE(ContourNesting::PointInside(&square, Point16(0, 50)));
  // The arch polygon has the cubic's samples at 0.2 .. 0.8 only: (50, 72)
  // lies under the true curve (top 74.25) but above the chord 0.4-0.6 of
  // the coarse polygon (y 71.28).
  const RecordContour arch = Arch();
  EXPECT_FALSE(ContourNesting::PointInside(&arch, Point16(50, 72)));
  EXPECT_TRUE(ContourNesting::PointInside(&arch, Point16(50, 71)));
}

// Inner contours of more than 10 cells: under 98% covered is outside, over
// 99% inside (unless it is the same region twice), and in between the
// record starts vote as for small contours.
TEST(ContourNesting, InsideByCoverOfTheInnerArea) {
  // A 100 x 100 square with three extra starts on its left side (7 records).
  const RecordContour leftHeavy = Lines({{0, 0}, {0, 25}, {0, 50}, {0, 75}, {0, 100}, {100, 100}, {100, 0}});
  // The same square with its extra starts on the right side instead.
  const RecordContour rightHeavy = Lines({{0, 0}, {0, 100}, {100, 100}, {100, 75}, {100, 50}, {100, 25}, {100, 0}});
  const RecordContour square = Rect(0, 0, 100, 100);
  const struct {
    const char* name;
    RecordContour outer;
    const RecordContour* inner;
    bool inside;
  } cases[] = {
      {"well inside", Rect(-50, -50, 200, 200), &square, true},
      {"the outer inside the inner", Rect(20, 20, 80, 80), &square, false},
      {"half out", Rect(50, -50, 200, 200), &square, false},
      {"an equal copy", Rect(0, 0, 100, 100), &square, false},
      // The same cells traced with other records are still one region twice.
      {"the same region traced otherwise", leftHeavy, &square, false},
      // Cover exactly 99% and 98%: the vote, 4 of 7 starts inside the outer
      // (the bottom edge and the right edge y = 100, x = 100 count as
      // outside), passes at half since the cover is over 90%.
      {"99% covered, starts half in", Rect(-10, -10, 100, 99), &leftHeavy, true},
      {"98% covered, starts half in", Rect(-10, -10, 100, 98), &leftHeavy, true},
      {"97% covered", Rect(-10, -10, 100, 97), &leftHeavy, false},
      {"99% covered, one start of 7 in", Rect(-10, -10, 100, 99), &rightHeavy, false},
      {"fully covered", Rect(-10, -10, 100, 100), &rightHeavy, true},
  };
  for (const auto& c : cases) EXPECT_EQ(ContourNesting::Inside(&c.outer, c.inner), c.inside) << c.name;
}

// Inner contours of 10 cells or fewer are judged by their record starts
// alone: the share inside must pass 1 - 2.1 / n (at least 0.6), or reach
// one half while over 90% of the cells are covered.
TEST(ContourNesting, SmallContoursVoteByTheirStarts) {
  // A 10 x 1 strip of 10 records (10 cells), starts at x 0, 2, 4, 6, 8, 10,
  // 10, 7, 4, 0: its bar is 1 - 2.1 / 10 = 0.79.
  const RecordContour strip =
      Lines({{0, 0}, {2, 0}, {4, 0}, {6, 0}, {8, 0}, {10, 0}, {10, 1}, {7, 1}, {4, 1}, {0, 1}});
  // A 1 x 9 column of 10 records (9 cells): its five starts at x = 1 lie on
  // the right edge of the outers below, which counts as outside, so exactly
  // half of them are in.
  const RecordContour column =
      Lines({{1, 0}, {1, 3}, {1, 5}, {1, 8}, {1, 10}, {0, 10}, {0, 7}, {0, 5}, {0, 2}, {0, 1}});
  // The same outer with a notch that takes the cell (0, 4) and no start.
  const RecordContour notched = Lines({{-100, -100}, {-100, 100}, {1, 100}, {1, 5}, {0, 5}, {0, 4}, {1, 4}, {1, -100}});
  const RecordContour dot = Rect(0, 0, 3, 3);             // 9 cells, 4 records: bar 0.6
  const RecordContour corner = Lines({{0, 0}, {0, 4}, {4, 4}});  // 3 records: bar 0.6
  // 5 records, 9 cells: 1 - 2.1 / 5 is raised to 0.6, and 3 of 5 starts
  // inside do not pass it.
  const RecordContour pentagon = Lines({{0, 0}, {0, 3}, {3, 3}, {3, 0}, {2, 0}});
  const struct {
    const char* name;
    RecordContour outer;
    const RecordContour* inner;
    bool inside;
  } cases[] = {
      {"8 of 10 starts in", Rect(1, -100, 1000, 100), &strip, true},
      {"7 of 10 starts in", Rect(3, -100, 1000, 100), &strip, false},
      {"half the starts in, every cell covered", Rect(-100, -100, 1, 100), &column, true},
      {"half the starts in, 8 of 9 cells covered", notched, &column, false},
      {"a dot inside", Rect(-100, -100, 100, 100), &dot, true},
      {"a dot with 2 of 4 starts in", Rect(-100, 2, 100, 100), &dot, false},
      {"2 of 3 starts in", Rect(-100, -100, 4, 100), &corner, true},
      {"1 of 3 starts in", Rect(-100, -100, 4, 3), &corner, false},
      {"3 of 5 starts in, 6 of 9 cells", Rect(-100, -100, 100, 2), &pentagon, false},
      {"4 of 5 starts in", Lines({{-100, -100}, {-100, 105}, {105, -100}}), &pentagon, true},
  };
  for (const auto& c : cases) EXPECT_EQ(ContourNesting::Inside(&c.outer, c.inner), c.inside) << c.name;

  const RecordContour outer = Rect(-100, -100, 100, 100), none;
  EXPECT_FALSE(ContourNesting::Inside(&outer, &none));
  EXPECT_FALSE(ContourNesting::Inside(&outer, nullptr));
}

TEST(ContourNesting, EveryContourGoesToItsLargestEnclosingContour) {
  const struct {
    const char* name;
    std::vector<RecordContour> contours;
    Groups expected;
  } cases[] = {
      {"a ring", {Rect(0, 0, 300, 300), Reversed(Rect(100, 100, 200, 200))}, {{0, {1}}}},
      {"the hole listed first", {Rect(100, 100, 200, 200), Rect(0, 0, 300, 300)}, {{1, {0}}}},
      // Both inner rings go to the outermost, which lies last.
      {"three concentric contours",
       {Rect(100, 100, 400, 400), Rect(200, 200, 300, 300), Rect(0, 0, 500, 500)},
       {{2, {0, 1}}}},
      {"two rings side by side",
       {Rect(0, 0, 300, 300), Rect(100, 100, 200, 200), Rect(400, 0, 700, 300), Rect(500, 100, 600, 200)},
       {{0, {1}}, {2, {3}}}},
      {"two identical contours", {Rect(0, 0, 300, 300), Rect(0, 0, 300, 300)}, {}},
      // Equal enclosing areas: the first wins; the two outers do not nest.
      {"a hole in two equal outers",
       {Rect(0, 0, 300, 300), Rect(0, 0, 300, 300), Rect(100, 100, 200, 200)},
       {{0, {2}}}},
      // The boxes nest, the cells do not: an L-shaped stroke and a dot in
      // its crook.
      {"a dot in the crook of an L",
       {Lines({{0, 0}, {0, 300}, {300, 300}, {300, 250}, {50, 250}, {50, 0}}), Rect(150, 100, 200, 150)},
       {}},
      // Boxes that share edges still contain.
      {"an inner half sharing three edges", {Rect(0, 0, 50, 100), Rect(0, 0, 100, 100)}, {{1, {0}}}},
      {"a contour without records", {Rect(0, 0, 300, 300), RecordContour()}, {}},
      {"one contour", {Rect(0, 0, 300, 300)}, {}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Show(NestOf(c.contours)), Show(c.expected)) << c.name;
}

TEST(ContourNesting, NestHolesKeepsCounterClockwiseInnersOnly) {
  // Outer ring traced as strokes are, one hole each way, a hole in a hole.
  std::vector<RecordContour> contours = {Rect(0, 0, 600, 600), Reversed(Rect(100, 100, 200, 200)),
                                         Rect(300, 300, 500, 500), Reversed(Rect(350, 350, 450, 450))};
  EXPECT_EQ(Show(NestOf(contours)), Show({{0, {1, 2, 3}}}));
  EXPECT_EQ(Show(NestOf(contours, true)), Show({{0, {1, 3}}}));
  // A vector that loses every member stays in the map, empty.
  EXPECT_EQ(Show(NestOf({Rect(0, 0, 600, 600), Rect(100, 100, 200, 200)}, true)), Show({{0, {}}}));
}

// The caller's map: keys Nest does not produce stay as they are, a key it
// produces is refilled in the vector already there (nothing leaks, nothing
// the caller holds is freed), and fewer than two contours change nothing.
TEST(ContourNesting, NestRefillsTheCallersVectors) {
  std::vector<RecordContour> ring = {Rect(0, 0, 300, 300), Rect(100, 100, 200, 200)};
  NestingMap map;
  auto* mine = new std::vector<int>{7, 8};
  auto* other = new std::vector<int>{9};
  map[0] = mine;
  map[5] = other;
  ContourNesting::Nest(ListOf(ring), map);
  ASSERT_EQ(map.size(), 2u);
  EXPECT_EQ(map[0], mine);
  EXPECT_EQ(*mine, std::vector<int>{1});
  EXPECT_EQ(map[5], other);
  EXPECT_EQ(*other, std::vector<int>{9});

  std::vector<RecordContour> single = {Rect(0, 0, 300, 300)};
  ContourNesting::Nest(ListOf(single), map);
  ContourNesting::NestHoles(RecordContourList(), map);
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(*mine, std::vector<int>{1});
  ContourNesting::FreeNesting(map);
  EXPECT_TRUE(map.empty());
}

// The bundled glyphs listed in tests/data/nesting-glyphs.txt: strokes that
// close a box around others (回, 国, 目 ...) hold those strokes inside
// their bounding box but not inside their cells, so no stroke nests in
// another. Framed by two rectangles, every stroke and the inner frame go to
// the outer frame; with the strokes traced backward, as holes run, NestHoles
// keeps them all.
TEST(ContourNesting, BundledGlyphStrokesNestOnlyInAFrame) {
  const std::string dir = std::string(VORLANE_SOURCE_DIR);
  std::ifstream list(dir + "/tests/data/nesting-glyphs.txt");
  ASSERT_TRUE(list) << "tests/data/nesting-glyphs.txt";
  std::string line;
  int glyphs = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string code, character;
    int boxPairs = -1;
    ASSERT_TRUE(fields >> code >> character >> boxPairs) << line;
    for (const auto& glyph : glyphfile::ReadGlyphFile(dir + "/data/glyphs/" + code + ".json")) {
      ++glyphs;
      std::vector<RecordContour> strokes;
      for (const auto& stroke : *glyph->Strokes()) {
        strokes.emplace_back();
        ContourToRecords(*stroke->Outline(), &strokes.back());
      }
      const int n = static_cast<int>(strokes.size());
      std::vector<Box16> boxes(n);
      for (int i = 0; i < n; ++i) ContourNesting::BoundingBox(&strokes[i], boxes[i]);
      int pairs = 0;
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) pairs += i != j && ContourNesting::BoxInside(boxes[i], boxes[j]);
      EXPECT_EQ(pairs, boxPairs) << code << " " << character;
      EXPECT_EQ(Show(NestOf(strokes)), "") << code << " " << character;

      std::vector<RecordContour> framed = strokes;
      framed.push_back(Rect(-20, -20, 1020, 1020));
      framed.push_back(Rect(-10, -10, 1010, 1010));
      Groups all;
      for (int i = 0; i < n; ++i) all[n].push_back(i);
      all[n].push_back(n + 1);
      EXPECT_EQ(Show(NestOf(framed)), Show(all)) << code << " " << character;
      EXPECT_EQ(Show(NestOf(framed, true)), Show({{n, {}}})) << code << " " << character;

      std::vector<RecordContour> holes;
      for (const RecordContour& s : strokes) {
        holes.emplace_back();
        for (auto it = s.rbegin(); it != s.rend(); ++it) {
          CurveRecord back = *it;
          it->ReverseInto(back);
          holes.back().push_back(back);
        }
      }
      holes.push_back(Rect(-10, -10, 1010, 1010));
      Groups allHoles;
      for (int i = 0; i < n; ++i) allHoles[n].push_back(i);
      EXPECT_EQ(Show(NestOf(holes, true)), Show(allHoles)) << code << " " << character;
    }
  }
  EXPECT_GT(glyphs, 0);
}
