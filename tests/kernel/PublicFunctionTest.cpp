/*
 * Checks the plane geometry, record sampling and polyline comparison helpers, mostly with values
 * that can be worked out by hand. RecordD builds the curve records that the sampling and bulge
 * cases pass in, and the sampled points are checked by count as well as by position.
 * MessageCatcher stands in as the message sink where a call is expected to complain. Several cases
 * fix the exact value returned for degenerate input, since these functions report failure through
 * their ordinary result.
 */
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kernel/PublicFunction.h"
#include "platform/MessageSink.h"

namespace {

// Points past the fourth are ignored, and slots without a point keep the value CurveRecordD gives
// them.
CurveRecordD RecordD(uint8_t kind, std::vector<Point2d> pts) {
  CurveRecordD r;
  r.kind = kind;
  for (size_t i = 0; i < pts.size() && i < 4; ++i) r.p[i] = pts[i];
  return r;
}

// Gives a braced list a type, so that auto below deduces a vector and its address can be passed to
// DtwDistance.
std::vector<Point2d> Polyline(std::vector<Point2d> pts) { return pts; }

// Collects the messages shown while it lives.
class MessageCatcher {
 public:
  // The sink is global and receives this as its context, so the catcher must be created before the
  // call it watches. The destructor sets the sink to null and does not bring back an earlier one.
  MessageCatcher() { platform::SetMessageSink(&MessageCatcher::Catch, this); }
  ~MessageCatcher() { platform::SetMessageSink(nullptr, nullptr); }
  std::vector<std::string> messages;

 private:
  // Static because the sink is a plain function pointer; self is the catcher registered in the
  // constructor. The text is copied into a string, so it need not outlive the call.
  static void Catch(const char* text, void* self) {
    static_cast<MessageCatcher*>(self)->messages.push_back(text);
  }
};

}  // namespace

TEST(PublicFunction, LinesAndSides) {
  const std::array<double, 3> vertical = PublicFunction::LineCoefficients(7, 0, 7, 20);
  // The three numbers are a, b, c of ax + by + c = 0, here x - 7 = 0. The slanted line is 2x - y +
  // 1 = 0, which holds for (0,1) and for (2,5).
  EXPECT_EQ(vertical, (std::array<double, 3>{1, 0, -7}));
  const std::array<double, 3> slanted = PublicFunction::LineCoefficients(0, 1, 2, 5);
  EXPECT_EQ(slanted, (std::array<double, 3>{2, -1, 1}));

  // The doubled area of the triangle is 10 * -2 = -20 here and +20 for the point above; negative
  // means right, with y pointing up.
  EXPECT_TRUE(PublicFunction::IsRightOf(0, 0, 10, 0, 5, -2));
  EXPECT_FALSE(PublicFunction::IsRightOf(0, 0, 10, 0, 5, 2));
  EXPECT_FALSE(PublicFunction::IsRightOf(0, 0, 10, 0, 5, 0)) << "on the line is not right";

  // Side 0 takes the candidate right of the line (negative doubled area).
  const Point2d right = PublicFunction::OffsetPoint(0, 0, 10, 0, 5, 0, 2, 0);
  const Point2d left = PublicFunction::OffsetPoint(0, 0, 10, 0, 5, 0, 2, 1);
  EXPECT_NEAR(right.x, 5, 1e-6);
  EXPECT_NEAR(right.y, -2, 1e-6);
  EXPECT_NEAR(left.x, 5, 1e-6);
  EXPECT_NEAR(left.y, 2, 1e-6);

  EXPECT_DOUBLE_EQ(PublicFunction::DistancePointToLine(3, 5, 0, 0, 10, 0), 5);
  EXPECT_DOUBLE_EQ(PublicFunction::DistancePointToLine(3, 5, 2, 2, 2, 2), 1000) << "degenerate line";

  // x + 2y - 5 = 0, 3x - y - 1 = 0.
  const Point2d s = PublicFunction::Solve2x2(1, 2, -5, 3, -1, -1);
  EXPECT_NEAR(s.x, 1, 1e-12);
  EXPECT_NEAR(s.y, 2, 1e-12);
  // The determinant is 1*4 - 2*2 = 0. The (0, 0) returned then cannot be told from a true solution
  // at the origin, so a caller has to know that its lines cross.
  const Point2d none = PublicFunction::Solve2x2(1, 2, -5, 2, 4, -1);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

// Both ends of the range are included and clipped to the source: 3..6 of five points gives 3 and
// 4, and 4..2 gives nothing.
TEST(PublicFunction, CopyRangeStaysInsideTheSource) {
  const std::vector<Point2d> src = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}};
  struct Case {
    int from, to;
    std::vector<double> xs;
  } cases[] = {{1, 3, {1, 2, 3}}, {3, 6, {3, 4}}, {-2, 0, {0}}, {4, 2, {}}};
  for (const Case& c : cases) {
    // CopyRange appends, so this first point must survive; the results are therefore read from
    // index 1.
    std::vector<Point2d> out = {{-9, -9}};
    PublicFunction::CopyRange(src, c.from, c.to, out);
    ASSERT_EQ(out.size(), c.xs.size() + 1) << c.from << ".." << c.to;
    for (size_t i = 0; i < c.xs.size(); ++i) EXPECT_EQ(out[i + 1].x, c.xs[i]);
  }
  // The source may be the output itself.
  std::vector<Point2d> self = src;
  // The output grows while it is also being read, so references into it must not be kept across a
  // reallocation.
  PublicFunction::CopyRange(self, 0, 4, self);
  ASSERT_EQ(self.size(), 10u);
  EXPECT_EQ(self[9].x, 4);
}

TEST(PublicFunction, SamplingCounts) {
  const CurveRecordD line = RecordD(kKindLine, {{0, 0}, {100, 0}});
  const CurveRecordD cubic = RecordD(kKindCubic, {{0, 0}, {0, 100}, {100, 100}, {100, 0}});

  std::vector<Point2d> out;
  // The step is in t, not in length: 0.01 gives 101 points with both ends. At t = 0.5 the cubic is
  // at x = (3*100 + 100)/8 = 50 and y = (3*100 + 3*100)/8 = 75.
  PublicFunction::SampleRecord(out, &cubic, 0.01);
  ASSERT_EQ(out.size(), 101u);
  EXPECT_NEAR(out[50].x, 50, 1e-9);
  EXPECT_NEAR(out[50].y, 75, 1e-9);
  EXPECT_NEAR(out.back().x, 100, 1e-9);
  out.clear();
  PublicFunction::SampleRecord(out, &line, 0.0);
  EXPECT_EQ(out.size(), 1u) << "a step that never advances ends";

  // P0 twice, x = 1 .. 99 (t never reaches 1), then the end.
  out.clear();
  PublicFunction::SampleRecordWithEnds(line, out);
  ASSERT_EQ(out.size(), 102u);
  EXPECT_EQ(out[0].x, 0);
  EXPECT_EQ(out[1].x, 0);
  EXPECT_NEAR(out[100].x, 99, 1e-9);
  EXPECT_EQ(out[101].x, 100);
}

// Extension points lie length / 50 apart, but their number is not a fixed 50. Length 50 has the
// exact step 1 and gives 49 before and 50 after; lengths 30 and 10 have steps 0.6 and 0.2, which
// are not exact in binary, and give 49 and 49, or 50 and 50. Code that relies on a total must
// allow for this.
TEST(PublicFunction, SampleAndExtendCounts) {
  const CurveRecordD line = RecordD(kKindLine, {{0, 0}, {100, 0}});
  struct Case {
    double length;
    size_t before, after;
  } cases[] = {{30, 49, 49}, {50, 49, 50}, {100, 49, 50}, {25, 49, 50}, {10, 50, 50}, {0, 0, 0}};
  for (const Case& c : cases) {
    std::vector<Point2d> out;
    PublicFunction::SampleAndExtend(line, out, c.length);
    ASSERT_EQ(out.size(), c.before + 101 + c.after) << "length " << c.length;
    // Length 0 adds no points, and out[c.before - 1] below would then index far outside the
    // vector.
    if (c.before == 0) continue;
    const double step = c.length / 50;
    // The farthest start point comes first; the samples follow in order.
    EXPECT_NEAR(out.front().x, -step * c.before, 1e-9);
    EXPECT_NEAR(out[c.before - 1].x, -step, 1e-9);
    EXPECT_EQ(out[c.before].x, 0);
    EXPECT_NEAR(out.back().x, 100 + step * c.after, 1e-9);
  }

  // A cubic leaves its end along P2 -> P3, or P1 -> P3 when they coincide.
  const CurveRecordD hook = RecordD(kKindCubic, {{0, 0}, {0, 50}, {100, 0}, {100, 0}});
  std::vector<Point2d> tail;
  PublicFunction::ExtendEnd(hook, Point2d(100, 0), tail, 50);
  ASSERT_EQ(tail.size(), 50u);
  // P2 equals P3, so the direction is P1 to P3, (100, -50), or (2, -1)/sqrt(5) as a unit vector.
  // The last point lies 50 units along it.
  EXPECT_NEAR(tail.back().x, 100 + 50 * 2 / std::sqrt(5.0), 1e-9);
  EXPECT_NEAR(tail.back().y, -50 / std::sqrt(5.0), 1e-9);
}

TEST(PublicFunction, DegenerateRecordExtendsWithoutNaN) {
  const CurveRecordD dot = RecordD(kKindLine, {{5, 5}, {5, 5}, {5, 5}, {5, 5}});
  std::vector<Point2d> out;
  PublicFunction::SampleAndExtend(dot, out, 50);
  // 49 + 101 + 50 points, as for any length of 50. With no direction to follow, a division by the
  // zero length would give NaN, so the extension points must stay on the spot.
  ASSERT_EQ(out.size(), 200u);
  for (const Point2d& p : out) {
    EXPECT_NEAR(p.x, 5, 1e-9);
    EXPECT_NEAR(p.y, 5, 1e-9);
  }
}

TEST(PublicFunction, QuadraticIsRefusedWithAMessageAndSampledAsItsChord) {
  MessageCatcher catcher;
  const CurveRecordD quad = RecordD(kKindQuadratic, {{0, 0}, {100, 0}, {50, 80}});
  std::vector<Point2d> out;
  PublicFunction::SampleAndExtend(quad, out, 50);
  // One message for the whole call, although both ends are extended.
  ASSERT_EQ(catcher.messages.size(), 1u);
  EXPECT_EQ(catcher.messages[0], "暂不支持");
  ASSERT_EQ(out.size(), 200u);
  // P2 has y = 80, so a single point off the x axis would show that it was used.
  for (const Point2d& p : out) EXPECT_EQ(p.y, 0) << "on the chord P0-P1 and its extensions";
  EXPECT_NEAR(out.back().x, 150, 1e-9);
}

// With controls at height h these arches rise to 3h/4: 75 for 100 and 30 for 40. The ratio divides
// that by the chord length of 100. The last row has a chord of only 0.05, where dividing would
// give about 600; its ratio must be 0 instead.
TEST(PublicFunction, BulgeMeasures) {
  struct Case {
    CurveRecordD rec;
    double maxChord, ratio;
  } cases[] = {
      // Far from the chord at its middle: taken at once.
      {RecordD(kKindCubic, {{0, 0}, {0, 100}, {100, 100}, {100, 0}}), 75, 0.75},
      {RecordD(kKindCubic, {{0, 0}, {0, 40}, {100, 40}, {100, 0}}), 30, 0.3},
      {RecordD(kKindLine, {{0, 0}, {100, 0}}), 0, 0},
      // A closed cubic has no chord to measure against.
      {RecordD(kKindCubic, {{0, 0}, {0, 40}, {40, 40}, {0, 0}}), 1000, 0},
      {RecordD(kKindCubic, {{0, 0}, {0, 40}, {40, 40}, {0.05, 0}}), -1, 0},
  };
  for (const Case& c : cases) {
    // A negative maxChord marks a row whose distance is not checked.
    if (c.maxChord >= 0) {
      EXPECT_NEAR(PublicFunction::MaxChordDistance(c.rec), c.maxChord, 1e-9);
    }
    EXPECT_NEAR(PublicFunction::BulgeRatio(c.rec), c.ratio, 1e-9);
  }
}

TEST(DtwDistance, SmallPolylines) {
  std::vector<Point2d> ten;
  for (int i = 0; i < 10; ++i) ten.push_back(Point2d(i * 3.0, i * i));
  EXPECT_EQ(DtwDistance(&ten, 10, &ten, 10, 2), 0.0);

  // Every point cost is sqrt(25 / 2); the diagonal counts it twice.
  const auto a = Polyline({{0, 0}, {10, 0}});
  const auto b = Polyline({{3, 4}, {13, 4}});
  // The path has two cells, each counted twice, and the sum is divided by the 2 + 2 points: 4 *
  // sqrt(12.5) / 4.
  EXPECT_NEAR(DtwDistance(&a, 2, &b, 2, 0), std::sqrt(12.5), 1e-12);

  // Unequal lengths widen the band by the difference: the middle point of
  // c matches the first of d (sqrt(50)), the rest costs nothing.
  const auto c = Polyline({{0, 0}, {10, 0}, {20, 0}});
  const auto d = Polyline({{0, 0}, {20, 0}});
  // The middle point is 10 away from its match, which costs sqrt(100 / 2); the divisor 5 is the 3
  // + 2 points.
  EXPECT_NEAR(DtwDistance(&c, 3, &d, 2, 0), std::sqrt(50.0) / 5, 1e-12);
}

// The window must be smaller than the point count, so 4 passes for five points and 5 does not, and
// 250 points are the most accepted. A refusal returns exactly 100000, while the accepted rows
// compare a polyline with itself and give 0.
TEST(DtwDistance, RefusesWhatItsTableCannotHold) {
  std::vector<Point2d> five(5, Point2d(1, 1));
  std::vector<Point2d> long251(251, Point2d(1, 1));
  std::vector<Point2d> full250(250, Point2d(2, 2));
  struct Case {
    const std::vector<Point2d>* a;
    int n;
    const std::vector<Point2d>* b;
    int m;
    int window;
    bool refused;
  } cases[] = {
      {&five, 5, &five, 5, 4, false},  {&five, 5, &five, 5, 5, true},
      {&long251, 251, &long251, 251, 2, true}, {&full250, 250, &full250, 250, 2, false},
      // Counts beyond the vectors, empty and missing polylines.
      {&five, 6, &five, 6, 2, true},    {&five, 0, &five, 0, -5, true},
      {nullptr, 5, &five, 5, 2, true},
  };
  for (const Case& k : cases) {
    const double v = DtwDistance(k.a, k.n, k.b, k.m, k.window);
    if (k.refused) {
      EXPECT_EQ(v, 100000.0) << k.n << " " << k.m << " " << k.window;
    } else {
      EXPECT_EQ(v, 0.0) << k.n << " " << k.m << " " << k.window;
    }
  }
}
