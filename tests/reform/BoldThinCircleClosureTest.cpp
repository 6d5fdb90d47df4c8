// Outlines whose weight change once came back open: each is small enough to
// read, and each is offset whole, as the width adjustment does.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reform/BoldThinCircle.h"

namespace {

// A record of kind through the given coordinates, the rest 0.
CurveRecord Rec(int kind, std::vector<int> v) {
  v.resize(8, 0);
  return CurveRecord(kind, Point16(v[0], v[1]), Point16(v[2], v[3]), Point16(v[4], v[5]), Point16(v[6], v[7]));
}

std::string Describe(const RecordContour& c) {
  std::string s;
  for (const CurveRecord& r : c)
    s += std::to_string(r.Kind()) + ":(" + std::to_string(r.P(0).X()) + "," + std::to_string(r.P(0).Y()) + ")->(" +
         std::to_string(r.EndPoint().X()) + "," + std::to_string(r.EndPoint().Y()) + ") ";
  return s;
}

bool IsClosed(const RecordContour& c) {
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i].EndPoint() != c[(i + 1) % c.size()].P(0)) return false;
  return !c.empty();
}

// The distance from p to the record, over a fine sampling of it.
double DistanceToRecord(Point2d p, const CurveRecord& r) {
  std::vector<Point2d> pts;
  r.Sample(pts, 0.001);
  double best = 1e9;
  for (const Point2d& q : pts) best = std::min(best, std::hypot(q.x - p.x, q.y - p.y));
  return best;
}

// A bowl: one long bulgy cubic, halved before it is offset, closed by a line.
// The halving leaves out the sample step between t = 0.495 and 0.5, which on
// this curve spans 10 units.
const RecordContour kBowl = {Rec(kKindCubic, {1269, -256, -256, -256, -256, 1249, 1024, 1022}),
                             Rec(8, {1024, 1022, 1269, -256})};

struct ClosureCase {
  const char* name;
  RecordContour contour;
  double distance;
  int bold;
};

TEST(BoldThinCircleClosure, OffsetOfAClosedOutlineComesBackClosed) {
  const ClosureCase cases[] = {
      // The seam of the halves took a mitre whose first join line was a
      // fraction of a unit long, and the join lines were chained out of
      // order: one was left over at the end.
      {"bowl of a halved cubic, thinned", kBowl, 10, 0},
      // A line without length and a cubic that runs out and back on one
      // vertical: the kept join line started where the cubic starts, and
      // the chaining took the cubic first.
      {"zero-length line beside a needle cubic, thinned",
       {Rec(7, {772, 772, 772, 772}), Rec(kKindCubic, {772, 772, 772, 772, 772, 316, 772, 772})},
       10,
       0},
      // Crossing itself, with lines, quadratics and cubics: a join line of no
      // length was left over at the end of the chain.
      {"self-crossing outline, thinned",
       {Rec(1, {404, 198, 746, 1250}),
        Rec(1, {746, 1250, 746, 484}),
        Rec(6, {746, 484, -21, 504}),
        Rec(5, {-21, 504, 1257, 757}),
        Rec(2, {1257, 757, 138, 343, 134, 500, 236, 1013}),
        Rec(2, {236, 1013, 130, 320, 134, 760, 236, 760}),
        Rec(2, {236, 760, 146, 318, 156, 472, 725, 373}),
        Rec(2, {725, 373, 186, 343, 217, 349, 250, 397}),
        Rec(7, {250, 397, 745, 1250}),
        Rec(1, {745, 1250, 745, 484}),
        Rec(5, {745, 484, 320, 134}),
        Rec(3, {320, 134, 725, 234, -194, -247}),
        Rec(2, {-194, -247, 734, 289, 734, 296, 733, 764}),
        Rec(2, {733, 764, 719, 508, 709, 683, 704, 486}),
        Rec(3, {704, 486, 703, 732, 690, 709}),
        Rec(2, {690, 709, 186, 343, 217, 349, 250, 499}),
        Rec(2, {250, 499, 281, 357, 359, 362, 481, 753}),
        Rec(2, {481, 753, 510, 404, 511, 403, 482, 499}),
        Rec(2, {482, 499, 729, -15, -2, 1010, -15, 753}),
        Rec(2, {-15, 753, 477, 1009, 216, 746, 472, -254}),
        Rec(1, {472, -254, 404, 198})},
       10,
       0},
  };
  for (const ClosureCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int bold : {c.bold, 1 - c.bold}) {
      BoldThinCircle weight(c.contour, c.distance, bold);
      RecordContour out;
      weight.OffsetContour(out);
      EXPECT_TRUE(IsClosed(out)) << "bold " << bold << ": " << Describe(out);
    }
  }
}

// The halves of the bowl's cubic meet without join lines between them and
// are merged back: the offset bowl is one cubic and its line, the cubic
// running the distance inside the source curve (within the few units one
// cubic misses the offset of so long an arc by).
TEST(BoldThinCircleClosure, HalvesOfASplitCubicMergeBackAcrossTheirSeam) {
  BoldThinCircle weight(kBowl, 10, 0);
  RecordContour out;
  weight.OffsetContour(out);
  ASSERT_EQ(out.size(), 2u) << Describe(out);
  EXPECT_EQ(out[0].Kind(), kKindCubic);
  for (double t = 0.2; t <= 0.8; t += 0.05)
    EXPECT_NEAR(DistanceToRecord(out[0].PointAt(t), kBowl[0]), 10, 4) << "t " << t;
}

// Directly at the joining: a gap between a first and a second half is a seam
// whatever its width, and the second half starts where the first ends; the
// same gap between whole records gets a mitre.
TEST(BoldThinCircleClosure, SeamBetweenHalvesIsSnappedNotMitred) {
  BoldThinCircle weight(kBowl, 10, 0);
  const std::vector<CurveRecordD> halves = [] {
    CurveRecordD a, b;
    a.kind = b.kind = kKindLine;
    a.p[0] = Point2d(0, 0);
    a.p[1] = Point2d(100, 0);
    b.p[0] = Point2d(100, 10);
    b.p[1] = Point2d(100, 100);
    return std::vector<CurveRecordD>{a, b};
  }();
  const std::vector<Point2d> starts = {Point2d(0, 0), Point2d(100, 5)};

  std::vector<CurveRecordD> seam = halves;
  std::vector<int> flags = {BoldThinCircle::kFirstHalf, BoldThinCircle::kSecondHalf};
  ASSERT_EQ(weight.JoinCorners(seam, starts, 0, &flags), 1);
  ASSERT_EQ(seam.size(), 2u);
  EXPECT_EQ(seam[1].p[0].x, 100);
  EXPECT_EQ(seam[1].p[0].y, 0);
  EXPECT_EQ(flags, (std::vector<int>{BoldThinCircle::kFirstHalf, BoldThinCircle::kSecondHalf}));

  std::vector<CurveRecordD> corner = halves;
  std::vector<int> whole = {BoldThinCircle::kWholeRecord, BoldThinCircle::kWholeRecord};
  ASSERT_EQ(weight.JoinCorners(corner, starts, 0, &whole), 1);
  EXPECT_NE(corner[1].p[0].y, 0);
}

}  // namespace
