#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "analysis/ContourFixtures.h"
#include "platform/MessageSink.h"

namespace {

CurveRecord Line(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }

CurveRecord Curve(int kind, std::initializer_list<std::pair<int, int>> pts) {
  CurveRecord r;
  r.SetKind(static_cast<uint8_t>(kind));
  int i = 0;
  for (const auto& p : pts) r.SetPoint(Point16(p.first, p.second), i++);
  return r;
}

}  // namespace

TEST(ContourAnalyzerMeasure, EmptyAndUnboundContoursGiveNeutralAnswers) {
  RecordContour empty;
  for (ContourAnalyzer view : {ContourAnalyzer(), ContourAnalyzer(&empty)}) {
    platform::Rect box{1, 2, 3, 4};
    std::vector<Point2d> pts;
    view.ExtremePoints(box, pts);
    EXPECT_TRUE(pts.empty());
    EXPECT_EQ(box.left + box.top + box.right + box.bottom, 0);
    EXPECT_EQ(view.PixelArea(), 0);
    EXPECT_EQ(view.RangeSignedArea(0, -1), 0);
    EXPECT_EQ(view.FindTopmostRecord(), 0);
    EXPECT_EQ(view.FindMaxSumRecord(), 0);
    EXPECT_EQ(view.FindStartTopThird(), 0);
    int found = 7, hit = 7;
    EXPECT_EQ(view.FindCorner(0, found, false), 0);
    EXPECT_EQ(found, 7);
    Point16 p;
    double t = 0;
    EXPECT_EQ(view.IntersectLine(Line(0, 0, 0, 300), 0, hit, p, t), 0);
    EXPECT_EQ(view.NearestRecord(Point16(1, 1), hit, t, p), 100000);
    EXPECT_EQ(hit, 7);
    EXPECT_EQ(view.IsClosed(1), 1);
  }
}

TEST(ContourAnalyzerMeasure, FlattenSamplesCurvesAndNotRecordEnds) {
  RecordContour c = {Line(0, 0, 100, 0), Curve(kKindCubic, {{100, 0}, {100, 50}, {0, 50}, {0, 0}})};
  std::vector<Point2d> pts = {Point2d(-1, -1)};
  ContourAnalyzer(&c).Flatten(pts);
  ASSERT_EQ(pts.size(), 1u + 2 + 10);  // not cleared; line: start and P1; cubic: start and nine samples
  EXPECT_EQ(pts[1].x, 0);
  EXPECT_EQ(pts[2].x, 100);
  EXPECT_EQ(pts[3].x, 100);
  EXPECT_DOUBLE_EQ(pts[8].y, 37.5);  // the cubic at t = 0.5
  std::vector<Point2d> range;
  ContourAnalyzer(&c).FlattenRange(range, 1, 0);
  EXPECT_TRUE(range.empty());
}

TEST(ContourAnalyzerMeasure, ExtremePointsOfTheBar) {
  platform::Rect box;
  std::vector<Point2d> ext;
  RecordContour bar = Bar();
  ContourAnalyzer(&bar).ExtremePoints(box, ext);
  EXPECT_EQ(box.left, 100);
  EXPECT_EQ(box.top, 450);
  EXPECT_EQ(box.right, 900);
  EXPECT_EQ(box.bottom, 550);
  ASSERT_EQ(ext.size(), 4u);
  // Top, right, bottom, left: the first flattened point that reached each.
  EXPECT_EQ(ext[0].x, 100);
  EXPECT_EQ(ext[0].y, 450);
  EXPECT_EQ(ext[1].x, 900);
  EXPECT_EQ(ext[1].y, 550);
  EXPECT_EQ(ext[2].x, 100);
  EXPECT_EQ(ext[2].y, 550);
  EXPECT_EQ(ext[3].x, 100);
  EXPECT_EQ(ext[3].y, 450);
}

TEST(ContourAnalyzerMeasure, KeptMaximumIsTruncatedSoAFractionAboveItMovesIt) {
  // x(t) = 30 t (1 - t): the samples t = 0.1 .. 0.9 run 2.7, 4.8, 6.3, 7.2,
  // 7.5, 7.2, ... The kept maximum becomes 7 at 7.2, stays 7 at 7.5, and
  // 7.2 again lies above 7: the sample at t = 0.6 is reported.
  RecordContour c = {Curve(kKindCubic, {{0, 0}, {10, 10}, {10, 10}, {0, 20}})};
  platform::Rect box;
  std::vector<Point2d> ext;
  ContourAnalyzer(&c).ExtremePoints(box, ext);
  EXPECT_EQ(box.right, 7);
  ASSERT_EQ(ext.size(), 4u);
  EXPECT_NEAR(ext[1].x, 30 * 0.6 * 0.4, 1e-9);
  // The exact extremes see the turning point itself, x = 7.5 at t = 0.5.
  ext.clear();
  ContourAnalyzer(&c).ExactExtremePoints(box, ext);
  EXPECT_EQ(box.right, 7);
  EXPECT_NEAR(ext[1].x, 7.5, 1e-9);
}

TEST(ContourAnalyzerMeasure, NegativeCoordinatesKeepTheInitialBoxSides) {
  RecordContour c = Lines({{-50, -40}, {-10, -40}, {-10, -20}});
  platform::Rect box;
  std::vector<Point2d> ext;
  ContourAnalyzer(&c).ExtremePoints(box, ext);
  EXPECT_EQ(box.left, -50);
  EXPECT_EQ(box.top, -40);
  EXPECT_EQ(box.right, 0);   // no point reaches above the initial 0
  EXPECT_EQ(box.bottom, 0);
  // The sides no point reached report the true arg-extreme point, the first
  // on ties.
  ASSERT_EQ(ext.size(), 4u);
  EXPECT_EQ(ext[1].x, -10);
  EXPECT_EQ(ext[1].y, -40);
  EXPECT_EQ(ext[2].x, -10);
  EXPECT_EQ(ext[2].y, -20);
}

TEST(ContourAnalyzerMeasure, OrientationAndAreas) {
  RecordContour bar = Bar(), back = Reversed(Bar());
  EXPECT_EQ(ContourAnalyzer(&bar).IsCounterClockwise(), 0);
  EXPECT_EQ(ContourAnalyzer(&back).IsCounterClockwise(), 1);
  EXPECT_EQ(ContourAnalyzer(&bar).PixelArea(), 80000);
  EXPECT_EQ(ContourAnalyzer(&back).PixelArea(), 80000);
  RecordContour turn = TurnL();
  EXPECT_EQ(ContourAnalyzer(&turn).PixelArea(), 750 * 100 + 100 * 650);
  // Records 0 to 2 of the bar and the closing chord: the whole bar.
  EXPECT_EQ(ContourAnalyzer(&bar).RangeSignedArea(0, 2), -160000);
  EXPECT_EQ(ContourAnalyzer(&bar).IsRangeCounterClockwise(0, 2), 0);
  EXPECT_EQ(ContourAnalyzer(&back).IsRangeCounterClockwise(0, 2), 1);
}

// A kind-12 record holds a curve by its stored points; sampled as ten
// (0, 0) points it made a clockwise blob read as counter-clockwise.
TEST(ContourAnalyzerMeasure, OrientationSamplesHostCurvesByTheirPoints) {
  for (int kind : {12, 13, 14}) {
    RecordContour c = {Line(900, 900, 1000, 900),
                       Curve(kind, {{1000, 900}, {1000, 1000}, {900, 1000}, {900, 900}})};
    c[1].SetKind(static_cast<uint8_t>(kind));
    RecordContour cubic = c;
    cubic[1].SetKind(kKindCubic);
    EXPECT_EQ(ContourAnalyzer(&c).IsCounterClockwise(), ContourAnalyzer(&cubic).IsCounterClockwise()) << kind;
    EXPECT_EQ(ContourAnalyzer(&c).IsCounterClockwise(), 1) << kind;
  }
}

TEST(ContourAnalyzerMeasure, JunctionMeasures) {
  struct Case {
    const char* name;
    CurveRecord a, b;
    double junction, chords;
    int smooth;
  } cases[] = {
      {"collinear head to tail", Line(0, 0, 100, 0), Line(100, 0, 200, 0), 0, 0, 1},
      {"right angle", Line(0, 0, 100, 0), Line(100, 0, 100, 100), 90.0027, 90.0027, 0},
      {"fold straight back", Line(0, 0, 100, 0), Line(100, 0, 0, 0), 0, 0, 1},
      {"gentle bend", Line(0, 0, 100, 0), Line(100, 0, 200, 20), 168.695, 11.310, 1},
      // A bend of 5.7 degrees is within 0.01 of straight by its cosine.
      {"nearly straight", Line(0, 0, 100, 0), Line(100, 0, 200, 10), 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(ContourAnalyzer::JunctionAngle(c.a, c.b), c.junction, 0.01) << c.name;
    EXPECT_NEAR(ContourAnalyzer::AngleBetweenChords(c.a, c.b), c.chords, 0.01) << c.name;
    EXPECT_EQ(ContourAnalyzer::IsSmoothJunction(c.a, c.b), c.smooth) << c.name;
  }
  EXPECT_DOUBLE_EQ(ContourAnalyzer::TangentCosine(Line(0, 0, 100, 0), Line(100, 0, 200, 0)), 1.0);
  EXPECT_DOUBLE_EQ(ContourAnalyzer::TangentCosine(Line(0, 0, 100, 0), Line(100, 0, 0, 0)), -1.0);
  // A record of no length has no direction: no threshold is ever passed.
  EXPECT_TRUE(std::isnan(ContourAnalyzer::TangentCosine(Line(5, 5, 5, 5), Line(5, 5, 9, 9))));
  // A cubic arrives along its last control leg when its chord is long.
  const CurveRecord arc = Curve(kKindCubic, {{0, 0}, {50, 0}, {100, 50}, {100, 100}});
  EXPECT_NEAR(ContourAnalyzer::TangentCosine(arc, Line(100, 100, 100, 200)), 1.0, 1e-12);
}

TEST(ContourAnalyzerMeasure, ExtremeStartScans) {
  // Starts: (5,5) (1,5) (9,1) (9,9) (1,9) (0,6)
  RecordContour c = Lines({{5, 5}, {1, 5}, {9, 1}, {9, 9}, {1, 9}, {0, 6}});
  ContourAnalyzer view(&c);
  EXPECT_EQ(view.FindTopmostRecord(), 2);
  EXPECT_EQ(view.FindMaxSumRecord(), 3);
  EXPECT_EQ(view.FindMaxDiffRecord(), 2);
  EXPECT_EQ(view.FindLeftmostRecord(), 5);
  EXPECT_EQ(view.FindMaxYMinusXRecord(), 4);
  // Equal y: the later start with the strictly smaller x wins.
  RecordContour ties = Lines({{5, 1}, {3, 1}, {3, 1}, {9, 9}});
  EXPECT_EQ(ContourAnalyzer(&ties).FindTopmostRecord(), 1);
}

TEST(ContourAnalyzerMeasure, StartInTheTopThird) {
  RecordContour turn = TurnL(), bar = Rotated(Bar(), 2);
  EXPECT_EQ(ContourAnalyzer(&turn).FindStartTopThird(), 0);
  // Under 180 high every start counts; the smallest x + y is (100, 450).
  EXPECT_EQ(ContourAnalyzer(&bar).FindStartTopThird(), 2);
  // A tall stroke whose only start in the top third is its top-right one.
  RecordContour tall = Lines({{600, 100}, {600, 900}, {500, 900}, {500, 400}});
  EXPECT_EQ(ContourAnalyzer(&tall).FindStartTopThird(), 0);
  RecordContour last = Lines({{500, 900}, {600, 900}, {600, 100}});
  // Starts (500,900) (600,900) (600,100): only the last is high enough.
  EXPECT_EQ(ContourAnalyzer(&last).FindStartTopThird(), 2);
  // An arch whose top is a curve sample, not a start: no start lies in the
  // top third.
  RecordContour arch = {Line(0, 900, 1000, 900), Curve(kKindCubic, {{1000, 900}, {1000, -300}, {0, -300}, {0, 900}})};
  EXPECT_EQ(ContourAnalyzer(&arch).FindStartTopThird(), -1);
}

TEST(ContourAnalyzerMeasure, CornerWalksForwardAndBackward) {
  RecordContour turn = TurnL();
  ContourAnalyzer view(&turn);
  struct Case {
    int from;
    bool backward;
    int corner;
  } cases[] = {{0, false, 1}, {1, false, 2}, {2, true, 1}, {0, true, 5}};
  for (const Case& c : cases) {
    int found = -1;
    EXPECT_EQ(view.FindCorner(c.from, found, c.backward), 1);
    EXPECT_EQ(found, c.corner) << c.from << (c.backward ? " backward" : " forward");
  }
  // A straight run split into collinear pieces has no corner on it.
  RecordContour straight = {Line(0, 0, 100, 0), Line(100, 0, 200, 0), Line(200, 0, 300, 0)};
  int found = -1;
  EXPECT_EQ(ContourAnalyzer(&straight).FindCorner(0, found, false), 0);
  EXPECT_EQ(found, -1);
}

TEST(ContourAnalyzerMeasure, LineCrossingsAreNearestBeyondTen) {
  struct Case {
    const char* name;
    int from;
    int hit;
    int y;
  } cases[] = {
      // Record 0 crosses at exactly 10 from the line's start: ignored.
      {"distance exactly 10 ignored", 3, 1, 40},
      // Records 1 and 2 cross at the same place: the first searched wins.
      {"tie keeps the first in search order", 0, 1, 40},
      {"tie from record 1", 1, 2, 40},
  };
  RecordContour c = {Line(-50, 10, 50, 10), Line(50, 40, -50, 40), Line(-50, 40, 50, 40), Line(50, 90, -50, 90)};
  ContourAnalyzer view(&c);
  for (const Case& k : cases) {
    int hit = -1;
    Point16 p;
    double t = -1;
    ASSERT_EQ(view.IntersectLine(Line(0, 0, 0, 300), k.from, hit, p, t), 1) << k.name;
    EXPECT_EQ(hit, k.hit) << k.name;
    EXPECT_EQ(p, Point16(0, k.y)) << k.name;
    EXPECT_NEAR(t, 0.5, 1e-12) << k.name;
  }
  RecordContour one = {Line(-50, 40, 50, 40)};
  int hit = -1;
  Point16 p;
  double t = 0;
  EXPECT_EQ(ContourAnalyzer(&one).IntersectLine(Line(0, 0, 0, 300), 5, hit, p, t), 0);
}

// A quadratic was crossed as the line P0-P1 and a kind 12-14 record as the
// line of its first two points; both cross where the curve is.
TEST(ContourAnalyzerMeasure, CrossingsOfQuadraticsAndHostCurvesFollowTheCurve) {
  struct Case {
    const char* name;
    CurveRecord curve;
    Point16 point;
  } cases[] = {
      {"quadratic", Curve(kKindQuadratic, {{-100, 100}, {0, -100}, {100, 100}, {100, 100}}), Point16(0, 0)},
      {"kind 12", Curve(12, {{-100, 100}, {-50, -50}, {50, -50}, {100, 100}}), Point16(0, -12)},
      {"kind 14", Curve(14, {{-100, 100}, {-50, -50}, {50, -50}, {100, 100}}), Point16(0, -12)},
  };
  for (const Case& k : cases) {
    RecordContour c = {Line(500, 500, 600, 500), k.curve};
    int hit = -1;
    Point16 p;
    double t = -1;
    ASSERT_EQ(ContourAnalyzer(&c).IntersectLine(Line(0, 200, 0, -150), 0, hit, p, t), 1) << k.name;
    EXPECT_EQ(hit, 1) << k.name;
    EXPECT_EQ(p, k.point) << k.name;
    EXPECT_NEAR(t, 0.5, 1e-6) << k.name;
  }
}

TEST(ContourAnalyzerMeasure, NearestRecordAndRecordByStart) {
  RecordContour bar = Bar();
  ContourAnalyzer view(&bar);
  int index = -1;
  double t = -1;
  Point16 foot;
  // On the lower flank: its parameter answers at once.
  EXPECT_NEAR(view.NearestRecord(Point16(500, 549), index, t, foot), 1, 1e-9);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(foot, Point16(500, 550));
  EXPECT_NEAR(t, 0.5, 1e-9);
  // Farther off, the record's own search narrows in to within 0.1.
  index = -1;
  EXPECT_NEAR(view.NearestRecord(Point16(500, 530), index, t, foot), 20, 0.2);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(foot.Y(), 550);

  int at = -1;
  EXPECT_EQ(ContourAnalyzer::FindRecordByStart(&bar, Point16(900, 550), at), 1);
  EXPECT_EQ(at, 2);
  at = -1;
  EXPECT_EQ(ContourAnalyzer::FindRecordByStart(&bar, Point16(900, 551), at), 0);
  EXPECT_EQ(ContourAnalyzer::FindRecordByStart(nullptr, Point16(900, 550), at), 0);
  EXPECT_EQ(at, -1);
}

namespace {
std::vector<std::string>* g_messages = nullptr;
void Capture(const char* text, void*) { g_messages->push_back(text); }
}  // namespace

TEST(ContourAnalyzerMeasure, OpenContourIsReportedOnlyWhenAsked) {
  std::vector<std::string> messages;
  g_messages = &messages;
  platform::SetMessageSink(&Capture, nullptr);
  RecordContour closed = Bar();
  RecordContour open = Bar();
  open[2].SetPoint(Point16(901, 550), 0);
  EXPECT_EQ(ContourAnalyzer(&closed).IsClosed(1), 1);
  EXPECT_EQ(ContourAnalyzer(&open).IsClosed(0), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(ContourAnalyzer(&open).IsClosed(1), 0);
  platform::SetMessageSink(nullptr, nullptr);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], "轮廓不闭合");
}

// Record 0's predecessor is the last record: reading record -1 ran off the
// front of the contour.
TEST(ContourAnalyzerMeasure, OppositePointsWrapsToTheLastRecord) {
  for (int k : {0, 2}) {
    RecordContour turn = Rotated(TurnL(), k);
    const int corner = CyclicIndex(2 - k, 6);
    int hit1 = -1, hit2 = -1;
    Point16 p1, p2;
    double t1 = -1, t2 = -1;
    ASSERT_EQ(ContourAnalyzer(&turn).OppositePoints(corner, hit1, hit2, p1, p2, t1, t2), 1) << k;
    // Just after the inner corner the normal meets the outer flank x = 850;
    // just before it, the upper flank y = 150.
    EXPECT_EQ(hit1, CyclicIndex(4 - k, 6));
    EXPECT_EQ(p1, Point16(850, 315));
    EXPECT_EQ(hit2, CyclicIndex(5 - k, 6));
    EXPECT_EQ(p2, Point16(685, 150));
  }
}

TEST(ContourAnalyzerMeasure, OppositePointsWithoutAFlankStayOnTheRecord) {
  // Traced the other way, every normal points out of the stroke.
  RecordContour back = Reversed(TurnL());
  int hit1 = -1, hit2 = -1;
  Point16 p1(1, 1), p2(1, 1);
  double t1 = -5, t2 = -5;
  EXPECT_EQ(ContourAnalyzer(&back).OppositePoints(3, hit1, hit2, p1, p2, t1, t2), 0);
  EXPECT_EQ(hit1, 3);
  EXPECT_EQ(hit2, 3);
  EXPECT_EQ(t1, 1.0);
  EXPECT_EQ(t2, 0.0);
  EXPECT_EQ(p1, back[3].EndPoint());
  EXPECT_EQ(p2, back[3].P(0));
}

TEST(ContourAnalyzerMeasure, PointInsideOthersCountsHoles) {
  RecordContourList contours;
  RecordContour outer = Lines({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
  RecordContour hole = Lines({{30, 30}, {70, 30}, {70, 70}, {30, 70}});
  RecordContour far = Lines({{300, 0}, {300, 100}, {400, 100}, {400, 0}});
  contours = {&outer, &hole, &far};
  std::vector<std::vector<Point2d>*> polys;
  ContourAnalyzer::FlattenContours(contours, polys);
  ASSERT_EQ(polys.size(), 3u);
  struct Case {
    Point16 p;
    int skip;
    int inside;
  } cases[] = {
      {Point16(10, 10), 2, 1},  // in the outer contour only
      {Point16(50, 50), 2, 0},  // in the outer contour and its counter-clockwise hole
      {Point16(50, 50), 1, 1},  // the hole skipped
      {Point16(10, 10), 0, 0},  // the outer contour skipped
      {Point16(200, 50), -1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(ContourAnalyzer::PointInsideOthers(c.p, polys, c.skip), c.inside);
  EXPECT_EQ(ContourAnalyzer::PointInsideOthers(Point16(10, 10), {}, -1), 0);
  for (auto* p : polys) delete p;
}

TEST(ContourAnalyzerMeasure, HullOfStarts) {
  RecordContour turn = TurnL();
  std::vector<Point2d> hull = {Point2d(9, 9)};
  ContourAnalyzer(&turn).ConvexHullOfStarts(hull);
  // The inner corner (750, 250) is no hull vertex.
  EXPECT_EQ(hull.size(), 5u);
  for (const Point2d& p : hull) EXPECT_FALSE(p.x == 750 && p.y == 250);
  RecordContour two = {Line(0, 0, 10, 0), Line(10, 0, 0, 0)};
  ContourAnalyzer(&two).ConvexHullOfStarts(hull);
  EXPECT_TRUE(hull.empty());
}
