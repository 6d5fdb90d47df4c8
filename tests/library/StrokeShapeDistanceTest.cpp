// Stroke shape distance: the polar histogram with its ring and sector rules,
// the chi-square comparison, and the distance of whole outlines, hand-worked
// on small squares and checked on the bundled real strokes.

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledGlyphs.h"
#include "analysis/ContourFixtures.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "library/StrokeShapeDistance.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double DistanceOf(const RecordContour* a, const RecordContour* b) {
  StrokeShapeDistance d;
  d.SetStrokes(a, b);
  return d.Distance();
}

RecordContour Moved(RecordContour c, int dx, int dy) {
  for (CurveRecord& r : c) {
    Point16 p[4];
    r.GetPoints(p);
    for (Point16& q : p) q = Point16(q.X() + dx, q.Y() + dy);
    r.SetPoints(p);
  }
  return c;
}

// The records of a, then those of b: two loops as one sample set.
RecordContour Joined(RecordContour a, const RecordContour& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The bin of the single point p in a histogram around the origin.
int BinOf(Point2d p, double radius) {
  const std::vector<int> h = StrokeShapeDistance::PolarHistogram({p}, Point2d(0, 0), radius);
  int bin = -1, total = 0;
  for (int i = 0; i < static_cast<int>(h.size()); ++i) {
    total += h[i];
    if (h[i]) bin = i;
  }
  return total == 1 ? bin : -1 - total;
}

}  // namespace

// Sectors are the folded atan2 angle over 6.2831852 / 12; because the full
// turn is a little below 2 pi, the axes just below a sector boundary fall on
// its lower side: -pi/2 in sector 8, -pi in sector 5.
TEST(StrokeShapeDistance, PolarHistogramBins) {
  const struct {
    const char* name;
    Point2d p;
    double radius;
    int bin;
  } cases[] = {
      {"angle 0", {5, 0}, 10, 1 * 12 + 0},
      {"just below 0", {5, -1e-9}, 10, 1 * 12 + 11},
      {"+pi/2", {0, 5}, 10, 1 * 12 + 3},
      {"-pi/2", {0, -5}, 10, 1 * 12 + 8},
      {"+pi", {-5, 0}, 10, 1 * 12 + 6},
      {"-pi (y -0.0)", {-5, -0.0}, 10, 1 * 12 + 5},
      {"45 degrees", {3, 3}, 10, 1 * 12 + 1},
      // Rings are 10 / 5 + 2 = 4 wide.
      {"the centre", {0, 0}, 10, 0},
      {"just inside ring 0", {3.99, 0}, 10, 0},
      {"ring 1 starts at 4", {4, 0}, 10, 12},
      {"the full radius is in ring 2", {10, 0}, 10, 24},
      // With radius 0 the rings are 2 wide.
      {"radius 0, on the centre", {0, 0}, 0, 0},
      {"radius 0, 1 off", {0, 1}, 0, 3},
      {"radius 0, 9.99 off", {9.99, 0}, 0, 48},
  };
  for (const auto& c : cases) EXPECT_EQ(BinOf(c.p, c.radius), c.bin) << c.name;

  // A radius taken over the points themselves keeps every one of them.
  const std::vector<Point2d> far = {{0, 0}, {300, 0}, {0, -300}, {-212.1, 212.1}};
  const double r = StrokeShapeDistance::MaxRadius(far, {}, Point2d(0, 0));
  EXPECT_EQ(r, 300);
  const std::vector<int> h = StrokeShapeDistance::PolarHistogram(far, Point2d(0, 0), r);
  EXPECT_EQ(h[0], 1);
  EXPECT_EQ(h[4 * 12 + 0], 1);
  EXPECT_EQ(h[4 * 12 + 8], 1);
  EXPECT_EQ(h[4 * 12 + 4], 1);
}

// A radius smaller than the points' reach would put a point in a ring past
// the fifth, an index past the 60 bins: such a point is left out.
TEST(StrokeShapeDistance, PointBeyondTheRingsIsNotCounted) {
  const std::vector<Point2d> points = {{1, 0}, {50, 0}, {0, -1000}};
  const std::vector<int> h = StrokeShapeDistance::PolarHistogram(points, Point2d(0, 0), 0.0);
  ASSERT_EQ(h.size(), 60u);
  int total = 0;
  for (int v : h) total += v;
  EXPECT_EQ(total, 1);
  EXPECT_EQ(h[0], 1);
}

TEST(StrokeShapeDistance, PointMeasures) {
  EXPECT_EQ(StrokeShapeDistance::Centroid({}).x, 0);
  EXPECT_EQ(StrokeShapeDistance::Centroid({}).y, 0);
  EXPECT_EQ(StrokeShapeDistance::Centroid({{3, -4}}).x, 3);
  const Point2d c = StrokeShapeDistance::Centroid({{0, 0}, {10, 0}, {10, 20}, {0, 20}});
  EXPECT_EQ(c.x, 5);
  EXPECT_EQ(c.y, 10);

  const std::vector<Point2d> pts = {{3, 4}, {0, -2}, {-1, 0}};
  const std::vector<double> radii = StrokeShapeDistance::RadialDistances(pts, Point2d(0, 0));
  EXPECT_EQ(radii, (std::vector<double>{5, 2, 1}));
  const std::vector<double> angles = StrokeShapeDistance::PolarAngles(pts, Point2d(0, 0));
  ASSERT_EQ(angles.size(), 3u);
  EXPECT_DOUBLE_EQ(angles[0], std::atan2(4.0, 3.0));
  EXPECT_DOUBLE_EQ(angles[1], 6.2831852 - kPi / 2);
  EXPECT_DOUBLE_EQ(angles[2], kPi);
  EXPECT_EQ(StrokeShapeDistance::MaxRadius({}, {}, Point2d(7, 7)), 0);
  EXPECT_EQ(StrokeShapeDistance::MaxRadius({{0, 0}}, {{0, 8}, {6, 0}}, Point2d(0, 0)), 8);
}

TEST(StrokeShapeDistance, ChiSquareHalvesTheSumOfQuotients) {
  std::vector<int> a(60, 0), b(60, 0);
  a[0] = 3;
  b[0] = 1;  // (3 - 1)^2 / 4 = 1
  a[1] = 1;
  b[1] = 1;  // 0
  b[59] = 2;  // 4 / 2 = 2
  EXPECT_DOUBLE_EQ(StrokeShapeDistance::ChiSquare(a, b), 1.5);
  EXPECT_DOUBLE_EQ(StrokeShapeDistance::ChiSquare(b, a), 1.5);
  EXPECT_EQ(StrokeShapeDistance::ChiSquare(std::vector<int>(60, 0), std::vector<int>(60, 0)), 0);
  // Against nothing each count n gives n^2 / (n + guard), n short of a hair.
  EXPECT_NEAR(StrokeShapeDistance::ChiSquare(a, std::vector<int>(60, 0)), 2.0, 1e-12);
}

// Only the bins of the first histogram are summed; a second one that is
// shorter is never read past its end, its missing bins count 0.
TEST(StrokeShapeDistance, ChiSquareReadsAShorterHistogramAsZeros) {
  std::vector<int> a(60, 0);
  a[0] = 2;
  a[59] = 4;
  EXPECT_NEAR(StrokeShapeDistance::ChiSquare(a, {2}), 2.0, 1e-12);
  EXPECT_EQ(StrokeShapeDistance::ChiSquare({}, a), 0);
}

// A 15 x 15 square samples at every corner twice (a record's end and the
// next one's start) and 10 along each side; traced backward, the side
// samples fall into four other sectors of ring 1 while the corners keep
// their bins, so the distance is half of 8 single-count bins. A 25 x 25
// square (16 samples) around the same centre widens the rings so that every
// sample of the small one lies in ring 1 and none of its own does: no bin
// is shared, the distance is half of all 12 + 16 samples.
TEST(StrokeShapeDistance, HandWorkedSquares) {
  const RecordContour square = Lines({{0, 0}, {0, 15}, {15, 15}, {15, 0}});
  const RecordContour backward = Lines({{0, 0}, {15, 0}, {15, 15}, {0, 15}});
  const RecordContour larger = Lines({{0, 0}, {0, 25}, {25, 25}, {25, 0}});
  const RecordContour none;
  const struct {
    const char* name;
    const RecordContour* a;
    const RecordContour* b;
    double distance;
  } cases[] = {
      {"itself", &square, &square, 0},
      {"traced backward", &square, &backward, 4},
      {"larger", &square, &larger, 14},
      {"larger, exchanged", &larger, &square, 14},
      // A contour without samples: half the samples of the other.
      {"against no records", &square, &none, 6},
      {"no records against no records", &none, &none, 0},
      {"missing b", &square, nullptr, 10000},
      {"missing a", nullptr, &square, 10000},
      {"both missing", nullptr, nullptr, 10000},
  };
  for (const auto& c : cases) EXPECT_NEAR(DistanceOf(c.a, c.b), c.distance, 1e-9) << c.name;
}

TEST(StrokeShapeDistance, OnlyTranslationLeavesTheDistanceAtZero) {
  const RecordContour bar = Bar(), turn = TurnL();
  EXPECT_EQ(DistanceOf(&bar, &bar), 0);
  const RecordContour movedBar = Moved(bar, -80, 333), movedTurn = Moved(turn, 17, -5);
  EXPECT_EQ(DistanceOf(&bar, &movedBar), 0);
  EXPECT_EQ(DistanceOf(&turn, &movedTurn), 0);
  // Turned a quarter (the bar upright) or halved in length.
  const RecordContour upright = Lines({{450, 100}, {550, 100}, {550, 900}, {450, 900}});
  const RecordContour shorter = Lines({{100, 450}, {100, 550}, {500, 550}, {500, 450}});
  EXPECT_GT(DistanceOf(&bar, &upright), 1);
  EXPECT_GT(DistanceOf(&bar, &shorter), 1);
  EXPECT_GT(DistanceOf(&bar, &turn), 1);
  EXPECT_EQ(DistanceOf(&bar, &turn), DistanceOf(&turn, &bar));
}

// Every bundled stroke against itself and against a moved copy of itself,
// and the triples of tests/data/shape-distance-strokes.txt: a stroke lies
// nearer a stroke of its own kind than one of another kind.
TEST(StrokeShapeDistance, BundledStrokes) {
  const std::string dir = std::string(VORLANE_SOURCE_DIR);
  std::map<std::string, std::vector<RecordContour>> glyphs;
  auto strokesOf = [&](const std::string& code) -> const std::vector<RecordContour>& {
    auto it = glyphs.find(code);
    if (it != glyphs.end()) return it->second;
    std::vector<RecordContour>& strokes = glyphs[code];
    for (const auto& glyph : glyphfile::ReadGlyphFile(dir + "/data/glyphs/" + code + ".json"))
      for (const auto& stroke : *glyph->Strokes()) {
        strokes.emplace_back();
        ContourToRecords(*stroke->Outline(), &strokes.back());
      }
    return strokes;
  };

  std::ifstream list(dir + "/tests/data/shape-distance-strokes.txt");
  ASSERT_TRUE(list) << "tests/data/shape-distance-strokes.txt";
  std::string line;
  int triples = 0;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string g[3];
    int s[3];
    ASSERT_TRUE(fields >> g[0] >> s[0] >> g[1] >> s[1] >> g[2] >> s[2]) << line;
    const RecordContour* c[3];
    for (int k = 0; k < 3; ++k) {
      const auto& strokes = strokesOf(g[k]);
      ASSERT_LT(s[k], static_cast<int>(strokes.size())) << line;
      c[k] = &strokes[s[k]];
    }
    EXPECT_LT(DistanceOf(c[0], c[1]), DistanceOf(c[0], c[2])) << line;
    ++triples;
  }
  EXPECT_GT(triples, 0);

  // A moved copy samples at points that may differ in the last bits, so a
  // sample lying on a bin boundary can change bins: at most one unit of
  // distance, and for almost every stroke none.
  int strokes = 0, unmoved = 0;
  for (const auto& entry : glyphs)
    for (const RecordContour& c : entry.second) {
      ++strokes;
      EXPECT_EQ(DistanceOf(&c, &c), 0) << entry.first;
      const RecordContour moved = Moved(c, 37, -11);
      const double d = DistanceOf(&c, &moved);
      EXPECT_LE(d, 1.0) << entry.first;
      unmoved += d == 0;
    }
  EXPECT_GE(unmoved, strokes - 1);
}

// Prepared strokes must give Distance()'s very bits. The hard cases are the
// samples that sit on a ring or sector boundary, where the few bits of
// rounding between "moved onto the other centre" and "measured around its
// own" decide the bin: axis-aligned squares put samples exactly at angles
// 0, pi/2, pi and -pi/2 of their centre, and equal sizes put samples at
// ring boundaries.
TEST(StrokeShapeDistance, PreparedStrokesGiveTheSameBits) {
  std::vector<RecordContour> strokes = {
      Lines({{0, 0}, {0, 15}, {15, 15}, {15, 0}}),
      Lines({{0, 0}, {15, 0}, {15, 15}, {0, 15}}),
      Lines({{0, 0}, {0, 25}, {25, 25}, {25, 0}}),
      Lines({{3, 7}, {3, 47}, {43, 47}, {43, 7}}),
      Lines({{0, 0}, {0, 20}, {40, 20}, {40, 0}}),
      Lines({{-32000, -32000}, {-32000, 32000}, {32000, 32000}, {32000, -32000}}),
      Lines({{5, 5}, {6, 5}, {6, 6}}),
      // Around their centres the turned square's corners lie 10 out, off
      // every sector boundary, which against the diamond around it (radius
      // 40, rings 10 wide) is a ring boundary; the upright square's side
      // midpoints lie on sector boundaries.
      Joined(Lines({{140, 100}, {100, 140}, {60, 100}, {100, 60}}), Lines({{106, 108}, {92, 106}, {94, 92}, {108, 94}})),
      Lines({{106, 108}, {92, 106}, {94, 92}, {108, 94}}),
      Joined(Lines({{140, 100}, {100, 140}, {60, 100}, {100, 60}}), Lines({{90, 90}, {90, 110}, {110, 110}, {110, 90}})),
      Lines({{90, 90}, {90, 110}, {110, 110}, {110, 90}}),
      Lines({{0, 0}, {0, 20}, {20, 20}, {20, 0}}),
      Bar(),
      TurnL(),
      Moved(TurnL(), 333, -71),
      RecordContour(),
  };
  for (const std::string& file : BundledGlyphFiles())
    for (const auto& glyph : glyphfile::ReadGlyphFile(file))
      for (const auto& stroke : *glyph->Strokes()) {
        strokes.emplace_back();
        ContourToRecords(*stroke->Outline(), &strokes.back());
      }
  std::vector<StrokeShapeDistance::Prepared> prepared;
  for (const RecordContour& c : strokes) prepared.push_back(StrokeShapeDistance::Prepare(c));

  // Every pair of the first 60 strokes (the hand-made ones among them),
  // then every stroke against a stride through the rest.
  int pairs = 0, mismatches = 0;
  auto check = [&](std::size_t i, std::size_t j) {
    const double slow = DistanceOf(&strokes[i], &strokes[j]);
    const double fast = StrokeShapeDistance::Distance(prepared[i], prepared[j]);
    ++pairs;
    if (std::memcmp(&slow, &fast, sizeof slow) != 0 && ++mismatches <= 10)
      ADD_FAILURE() << "strokes " << i << " and " << j << ": " << slow << " against " << fast;
  };
  const std::size_t n = strokes.size();
  for (std::size_t i = 0; i < std::min<std::size_t>(n, 60); ++i)
    for (std::size_t j = 0; j < std::min<std::size_t>(n, 60); ++j) check(i, j);
  for (std::size_t i = 0; i < n; ++i)
    for (std::size_t j = i % 401; j < n; j += 401) check(i, j);
  EXPECT_EQ(mismatches, 0) << "of " << pairs << " pairs";
  EXPECT_GT(n, 2000u);
}
