#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Region.h"

using platform::Region;
using platform::IntPoint;

namespace {

std::vector<IntPoint> Poly(std::initializer_list<IntPoint> pts) { return std::vector<IntPoint>(pts); }

// The even-odd crossing test at a point, written out independently of the
// scanline: an edge counts when the point's row is in its half-open y range
// and the point lies strictly left of the crossing.
bool EvenOddInside(const std::vector<IntPoint>& poly, double px, double py) {
  bool inside = false;
  const size_t n = poly.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = poly[i].x, yi = poly[i].y, xj = poly[j].x, yj = poly[j].y;
    if ((py < yi) != (py < yj) && px < (xj - xi) * (py - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside;
}

}  // namespace

TEST(Region, AreaCountsUnitCells) {
  struct Case {
    const char* name;
    std::vector<IntPoint> poly;
    double area;
  } cases[] = {
      {"rectangle", Poly({{0, 0}, {10, 0}, {10, 5}, {0, 5}}), 50},
      {"rectangle the other way round", Poly({{0, 0}, {0, 5}, {10, 5}, {10, 0}}), 50},
      {"rectangle at negative coordinates", Poly({{-30, -20}, {-10, -20}, {-10, -5}, {-30, -5}}), 300},
      {"stroke bar", Poly({{100, 450}, {100, 550}, {900, 550}, {900, 450}}), 80000},
      // Row y holds x = 0 .. 9 - y: 10 + 9 + ... + 1.
      {"right triangle", Poly({{0, 0}, {10, 0}, {0, 10}}), 55},
      {"repeated points", Poly({{0, 0}, {0, 0}, {4, 0}, {4, 4}, {4, 4}, {0, 4}, {0, 0}}), 16},
      // Outer square and inner square in one point list: the inner one is a
      // hole under the even-odd rule, the joining edges cancel out.
      {"even-odd hole",
       Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}}), 84},
      {"zero-width spike", Poly({{0, 0}, {5, 0}, {5, 8}, {5, 0}}), 0},
      {"collinear points", Poly({{0, 0}, {5, 5}, {10, 10}}), 0},
      {"two points", Poly({{0, 0}, {10, 10}}), 0},
      {"no points", Poly({}), 0},
      {"beyond the coordinate limit", Poly({{0, 0}, {Region::kCoordinateLimit + 1, 0}, {0, 10}}), 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Region::FromPolygon(c.poly).Area(), c.area) << c.name;
    EXPECT_EQ(Region::PolygonArea(c.poly), c.area) << c.name;
  }
}

TEST(Region, IntersectionOfOverlappingShapes) {
  const Region a = Region::FromPolygon(Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
  const Region b = Region::FromPolygon(Poly({{5, 5}, {15, 5}, {15, 15}, {5, 15}}));
  const Region far = Region::FromPolygon(Poly({{20, 0}, {30, 0}, {30, 10}, {20, 10}}));
  const Region touching = Region::FromPolygon(Poly({{10, 0}, {20, 0}, {20, 10}, {10, 10}}));
  EXPECT_EQ(Region::Intersect(a, b).Area(), 25);
  EXPECT_EQ(Region::Intersect(b, a).Area(), 25);
  EXPECT_EQ(Region::Intersect(a, a).Area(), 100);
  EXPECT_TRUE(Region::Intersect(a, far).IsEmpty());
  EXPECT_TRUE(Region::Intersect(a, touching).IsEmpty());  // shared edge, no shared cell
  EXPECT_TRUE(Region::Intersect(a, Region()).IsEmpty());

  // A hole: the intersection of the ring with a square over the hole keeps
  // only the ring's cells.
  const Region ring = Region::FromPolygon(
      Poly({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {3, 3}, {3, 7}, {7, 7}, {7, 3}, {3, 3}}));
  const Region overHole = Region::FromPolygon(Poly({{2, 2}, {8, 2}, {8, 8}, {2, 8}}));
  EXPECT_EQ(Region::Intersect(ring, overHole).Area(), 36 - 16);
  const platform::Rect box = Region::Intersect(a, b).Bounds();
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(box.bottom, 10);
}

// The cells of a region are exactly the integer points that pass the
// even-odd point test, for polygons that cross themselves, run either way
// and have slanted edges whose crossings fall on and between integers.
TEST(Region, CellsAgreeWithEvenOddPointTest) {
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> coord(-12, 12);
  std::uniform_int_distribution<int> count(3, 9);
  for (int round = 0; round < 300; ++round) {
    std::vector<IntPoint> poly(count(rng));
    for (IntPoint& p : poly) p = {coord(rng), coord(rng)};
    const Region r = Region::FromPolygon(poly);
    int cells = 0;
    for (int y = -13; y <= 13; ++y) {
      for (int x = -13; x <= 13; ++x) {
        const bool inside = EvenOddInside(poly, x, y);
        cells += inside;
        ASSERT_EQ(r.Contains(x, y), inside) << "round " << round << " at " << x << "," << y;
      }
    }
    ASSERT_EQ(r.Area(), cells) << "round " << round;
    ASSERT_EQ(Region::PolygonArea(poly), cells) << "round " << round;
  }
}

// Polygons of few vertices over many rows: long stretches of rows between
// vertices, whose area is summed per edge rather than row by row, with
// edges that cross inside a stretch among them.
TEST(Region, AreaOverLongStretchesAgreesWithTheCells) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> coord(-60, 60);
  std::uniform_int_distribution<int> count(3, 7);
  for (int round = 0; round < 300; ++round) {
    std::vector<IntPoint> poly(count(rng));
    for (IntPoint& p : poly) p = {coord(rng), coord(rng)};
    int cells = 0;
    for (int y = -61; y <= 61; ++y)
      for (int x = -61; x <= 61; ++x) cells += EvenOddInside(poly, x, y);
    ASSERT_EQ(Region::PolygonArea(poly), cells) << "round " << round;
    ASSERT_EQ(Region::FromPolygon(poly).Area(), cells) << "round " << round;
  }
  // Glyph-sized: a long slanted bar and a thin sliver, against the row scan.
  const std::vector<IntPoint> bar = {{100, 100}, {137, 900}, {241, 903}, {199, 98}};
  const std::vector<IntPoint> sliver = {{0, 0}, {3, 1000}, {1, 0}};
  for (const auto& poly : {bar, sliver}) EXPECT_EQ(Region::PolygonArea(poly), Region::FromPolygon(poly).Area());
}

TEST(Region, IntersectionAgreesCellByCell) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> coord(-10, 10);
  for (int round = 0; round < 200; ++round) {
    std::vector<IntPoint> pa(6), pb(5);
    for (IntPoint& p : pa) p = {coord(rng), coord(rng)};
    for (IntPoint& p : pb) p = {coord(rng), coord(rng)};
    const Region a = Region::FromPolygon(pa), b = Region::FromPolygon(pb);
    const Region both = Region::Intersect(a, b);
    int cells = 0;
    for (int y = -11; y <= 11; ++y) {
      for (int x = -11; x <= 11; ++x) {
        const bool inside = a.Contains(x, y) && b.Contains(x, y);
        cells += inside;
        ASSERT_EQ(both.Contains(x, y), inside) << "round " << round;
      }
    }
    ASSERT_EQ(both.Area(), cells);
  }
}
