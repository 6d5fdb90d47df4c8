#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "analysis/ContourFixtures.h"
#include "kernel/CurveTool.h"
#include "reform/StrokeAdjuster.h"

namespace {

CurveRecord L(int x0, int y0, int x1, int y1) { return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1)); }

CurveRecord Cubic(Point16 p0, Point16 p1, Point16 p2, Point16 p3) { return CurveRecord(kKindCubic, p0, p1, p2, p3); }

RecordContour Moved(RecordContour c, int dx, int dy) {
  ContourAnalyzer(&c).Translate(dx, dy);
  return c;
}

// A bar of six records: the left cap (record 0), the lower flank in two,
// the right cap (record 3) and the upper flank in two.
RecordContour SixRecordBar() {
  return Lines({{100, 450}, {100, 550}, {500, 550}, {900, 550}, {900, 450}, {500, 450}});
}

// The same, 16 wide.
RecordContour ThinBar() { return Lines({{100, 492}, {100, 508}, {500, 508}, {900, 508}, {900, 492}, {500, 492}}); }

TEST(StrokeAdjusterEnd, FindEndRecordsGivesTwoRecordIndices) {
  struct Case {
    const char* name;
    RecordContour contour;
    int result, a, b;
  };
  const Case cases[] = {
      {"four records, record 2 the shortest", Lines({{0, 0}, {0, 100}, {300, 100}, {300, 50}}), 1, 2, 0},
      {"four records, two shortest", Lines({{0, 0}, {0, 100}, {300, 100}, {300, 0}}), 1, 0, 2},
      // Caps whose starts lie within 20 in y: the left one first, wherever
      // the contour starts; b names the other cap's record, not its
      // distance from a.
      {"thin bar", ThinBar(), 1, 0, 3},
      {"thin bar from the right cap", Rotated(ThinBar(), 3), 1, 3, 0},
      // Starts farther apart in y: the lower one first.
      {"bar", SixRecordBar(), 1, 3, 0},
      {"bar from the right cap", Rotated(SixRecordBar(), 3), 1, 0, 3},
      {"post", Lines({{450, 100}, {550, 100}, {550, 500}, {550, 900}, {450, 900}, {450, 500}}), 1, 3, 0},
      // Only record 0 has (anti)parallel neighbours.
      {"one candidate", Lines({{0, 0}, {100, 0}, {100, 100}, {50, 150}, {0, 100}}), 0, 0, 0},
      {"no candidate", Lines({{0, 0}, {100, 0}, {50, 80}}), 0, -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int a = -1, b = -1;
    EXPECT_EQ(StrokeAdjuster::FindEndRecords(&c.contour, &a, &b), c.result);
    EXPECT_EQ(a, c.a);
    EXPECT_EQ(b, c.b);
  }
  int a = -1, b = -1;
  EXPECT_EQ(StrokeAdjuster::FindEndRecords(nullptr, &a, &b), 0);
}

TEST(StrokeAdjusterEnd, TemplateEndFlagsMarkDiagonalEnds) {
  // With pi taken as 3.14, a rise of 2678 in 10000 reads 14.9996 and 2679
  // reads 15.005; 3722 in 1000 reads 74.9993 and 3723 reads 75.003.
  struct Case {
    const char* name;
    std::vector<Point16> keys;
    int first, last;
  };
  const Case cases[] = {
      {"just below 15", Points({{0, 0}, {10000, -2678}}), 0, 0},
      {"just above 15", Points({{0, 0}, {10000, -2679}}), 1, 1},
      {"just below 75", Points({{0, 0}, {1000, -3722}}), 1, 1},
      {"just above 75", Points({{0, 0}, {1000, -3723}}), 0, 0},
      {"diagonal head, flat tail", Points({{0, 0}, {100, -100}, {300, -100}}), 1, 0},
      {"one key point", Points({{0, 0}}), 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Point16> keys = c.keys;
    StrokeAdjuster adj(nullptr);
    adj.SetClassKeyPoints(&keys);
    int first = 7, last = 7;
    adj.TemplateEndFlags(&first, &last);
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
  }
  StrokeAdjuster none(nullptr);
  int first = 7, last = 7;
  none.TemplateEndFlags(&first, &last);
  EXPECT_EQ(first + last, 0);
}

// A head piece: the cut (record 0, down), the lower flank leaving at `rise`
// per 400 (record 1), the cap and the upper flank back.
RecordContour HeadEnd(int cutLength, int rise) {
  return {L(100, 450, 100, 450 + cutLength), L(100, 450 + cutLength, 500, 450 + cutLength - rise),
          L(500, 450 + cutLength - rise, 500, 450 - rise), L(500, 450 - rise, 100, 450)};
}

TEST(StrokeAdjusterEnd, CompareFirstRecordsTakesTheAngleTheShortWayRound) {
  struct Case {
    const char* name;
    RecordContour a, b;
    int result;
    double dAngle, dWidth;
  };
  // Record 1 of a rises 3.8 degrees (reads 3.8), that of b falls 3.8
  // (reads 176.2): 7.6 apart.
  const RecordContour rising = HeadEnd(100, 27), falling = HeadEnd(80, -27);
  RecordContour curved = HeadEnd(100, 0);
  // A curve whose start leg is too short to point: its chord is read.
  curved[1] = Cubic(Point16(100, 550), Point16(101, 551), Point16(300, 550), Point16(500, 523));
  const double reading = CurveTool::LineAngle(100, 550, 500, 523);
  const Case cases[] = {
      {"7.6 apart across the fold", rising, falling, 1, -2 * reading, 10.0},
      {"the other way", falling, rising, 1, 2 * reading, -10.0},
      {"a curve by its chord", HeadEnd(100, 0), curved, 1, reading, 0.0},
      {"too few records", Lines({{0, 0}, {0, 100}, {100, 100}}), rising, 0, 0.0, 0.0},
  };
  EXPECT_NEAR(reading, 3.86, 0.01);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeAdjuster adj(nullptr);
    double dAngle = 9, dWidth = 9;
    EXPECT_EQ(adj.CompareFirstRecords(&c.a, &c.b, &dAngle, &dWidth), c.result);
    EXPECT_NEAR(dAngle, c.dAngle, 1e-9);
    EXPECT_NEAR(dWidth, c.dWidth, 1e-9);
  }
}

TEST(StrokeAdjusterEnd, EndAnglesReadTheFirstFlanks) {
  RecordContour piece = HeadEnd(100, 0);
  RecordContour working = HeadEnd(100, 27);
  RecordContour curvedCut = HeadEnd(100, 0);
  curvedCut[0] = Cubic(Point16(100, 450), Point16(90, 480), Point16(90, 520), Point16(100, 550));
  struct Case {
    const char* name;
    RecordContour* first;
    RecordContour* second;
    int head;
    double working, piece;
  };
  const double rise = CurveTool::LineAngle(100, 550, 500, 523);
  const Case cases[] = {
      {"head", &piece, nullptr, 1, rise, 0.0},
      {"tail", nullptr, &piece, 0, rise, 0.0},
      {"no piece", nullptr, &piece, 1, 0.0, 0.0},
      {"a curved cut", &curvedCut, nullptr, 1, 0.0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeAdjuster adj(nullptr);
    adj.SetEndPieces(c.first, c.second);
    adj.SetWorkingStroke(&working);
    double w = 9, p = 9;
    adj.EndAngles(&w, &p, c.head);
    EXPECT_NEAR(w, c.working, 1e-9);
    EXPECT_NEAR(p, c.piece, 1e-9);
  }
}

TEST(StrokeAdjusterEnd, AxisScaleScalesAlongTheCut) {
  struct Case {
    const char* name;
    CurveRecord pieceCut, workingCut;
    double sx, sy;
  };
  const Case cases[] = {
      // Arc lengths 200 and 100.02 along a cut 1 degree off the x axis.
      {"1 degree", L(0, 0, 200, 0), L(100, 500, 200, 498), 200.0 / std::hypot(100, 2), 1.0},
      {"90 degrees", L(0, 0, 0, 200), L(100, 500, 100, 400), 1.0, 2.0},
      // Off the axes both ways by the chord ratio.
      {"45 degrees", L(0, 0, 150, 150), L(100, 500, 200, 400), 1.5, 1.5},
      {"a zero-length working cut", L(0, 0, 200, 0), L(100, 500, 100, 500), 1.0, 1.0},
      {"a zero-length piece cut", L(0, 0, 0, 0), L(100, 500, 200, 498), 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour piece = {c.pieceCut, L(0, 0, 10, 10), L(10, 10, 0, 0)};
    RecordContour working = {c.workingCut, L(c.workingCut.P(1).X(), c.workingCut.P(1).Y(), 300, 300),
                             L(300, 300, c.workingCut.P(0).X(), c.workingCut.P(0).Y())};
    StrokeAdjuster adj(nullptr);
    adj.SetEndPieces(&piece, nullptr);
    adj.SetWorkingStroke(&working);
    EXPECT_EQ(adj.AxisScale(1), 1);
    const RecordContour& w = *adj.WorkingStroke();
    for (size_t i = 0; i < w.size(); ++i) {
      for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(w[i].P(k).X(), RoundAddHalf(working[i].P(k).X() * c.sx)) << i << "." << k;
        EXPECT_EQ(w[i].P(k).Y(), RoundAddHalf(working[i].P(k).Y() * c.sy)) << i << "." << k;
      }
    }
  }
}

TEST(StrokeAdjusterEnd, JoinRecordEndsBendsModerateDifferencesFirst) {
  // a runs right along y = 200 to (100, 200); b is a straight cubic that
  // starts off a's end and leaves at the given slant.
  auto slanted = [](int gapX, int gapY, int dx, int dy) {
    const Point16 s(100 + gapX, 200 + gapY);
    return Cubic(s, Point16(s.X() + dx / 3, s.Y() + dy / 3), Point16(s.X() + 2 * dx / 3, s.Y() + 2 * dy / 3),
                 Point16(s.X() + dx, s.Y() + dy));
  };
  struct Case {
    const char* name;
    CurveRecord b;
    bool joined, bent;
  };
  const Case cases[] = {
      {"ends 4.47 apart", slanted(4, 2, 64, -77), false, false},
      {"ends 5 apart", slanted(3, 4, 64, -77), false, false},
      // 50 degrees apart (w = 25): b only moves its start.
      {"50 degrees", slanted(10, 0, 64, -77), true, false},
      // 30 degrees apart (w = 15): b turns about its end first.
      {"30 degrees", slanted(10, 0, 87, -50), true, true},
      {"8 degrees", slanted(10, 0, 99, -14), false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurveRecord a = L(0, 200, 100, 200);
    CurveRecord b = c.b;
    JoinRecordEnds(&a, &b, 1);
    EXPECT_TRUE(SameShape({a}, {L(0, 200, 100, 200)}));
    EXPECT_EQ(b.P(3), c.b.P(3));
    EXPECT_EQ(b.P(0), c.joined ? Point16(100, 200) : c.b.P(0));
    EXPECT_EQ(b.P(1) != c.b.P(1), c.bent);
  }
  // Bending the first: a line becomes a quadratic through its old end.
  CurveRecord a = L(0, 200, 100, 200);
  CurveRecord b = slanted(10, 0, 64, -77);
  JoinRecordEnds(&a, &b, 0);
  EXPECT_TRUE(
      SameShape({a}, {CurveRecord(kKindQuadratic, Point16(0, 200), Point16(100, 200), Point16(110, 200))}));
  // A record that stays put but is longer than 150 is not joined.
  CurveRecord longA = L(0, 200, 160, 200);
  CurveRecord c = slanted(70, 0, 64, -77);
  JoinRecordEnds(&longA, &c, 1);
  EXPECT_EQ(c.P(0), slanted(70, 0, 64, -77).P(0));
}

TEST(StrokeAdjusterEnd, MoveByFarthestPointMovesThatPointOntoTheOutline) {
  RecordContour outline = Bar();
  const RecordContour working = Lines({{300, 440}, {300, 560}, {700, 560}, {700, 440}});
  struct Case {
    const char* name;
    std::vector<Point16> points;
    int dx, dy;
  };
  const Case cases[] = {
      // Distances 3, 8 and 5: the second point goes onto its foot.
      {"3, 8, 5", Points({{300, 447}, {500, 558}, {700, 445}}), 0, -8},
      {"equal: the first", Points({{300, 445}, {500, 555}}), 0, 5},
      {"none", {}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeAdjuster adj(&outline);
    adj.SetWorkingStroke(&working);
    adj.MoveByFarthestPoint(c.points);
    EXPECT_TRUE(SameShape(*adj.WorkingStroke(), Moved(working, c.dx, c.dy)));
  }
}

// A hook piece turning at (750, 250): the bar from the left, then down.
RecordContour HookCorner() { return Lines({{500, 150}, {500, 250}, {750, 250}, {750, 600}, {850, 600}, {850, 150}}); }

TEST(StrokeAdjusterEnd, CornerTranslationMovesCornerOntoCorner) {
  RecordContour hook = HookCorner();
  const RecordContour working = Moved(HookCorner(), 5, 7);
  std::vector<Point16> down = Points({{100, 200}, {800, 200}, {800, 900}, {700, 850}});
  struct Case {
    const char* name;
    RecordContour* hook;
    std::vector<Point16>* keys;
    int result;
    double dx, dy;
  };
  const Case cases[] = {
      {"corners", &hook, nullptr, 1, -5, -7},
      // The segment before the last runs down (90 degrees): x comes from
      // the starts of record 1, which lie on the same shifted shapes.
      {"with key points", &hook, &down, 1, -5, -7},
      {"no hook piece", nullptr, nullptr, 0, 9, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StrokeAdjuster adj(nullptr);
    adj.SetHookPiece(c.hook);
    adj.SetClassKeyPoints(c.keys);
    adj.SetWorkingStroke(&working);
    double dx = 9, dy = 9;
    EXPECT_EQ(adj.CornerTranslation(&dx, &dy), c.result);
    EXPECT_EQ(dx, c.dx);
    EXPECT_EQ(dy, c.dy);
    EXPECT_EQ(adj.MoveByCorners(), 1);
    EXPECT_TRUE(SameShape(*adj.WorkingStroke(), c.result ? HookCorner() : working));
  }
}

}  // namespace

namespace {

// A tail piece as the dismantler cuts it from a bar: the cut (record 0,
// down across the bar at x = 100), the lower flank right, the cap up and
// the upper flank back.
RecordContour TailPiece() { return HeadEnd(100, 0); }

// A post's end piece: the cut across at y = 100, the flank down, the cap,
// the other flank up.
RecordContour PostPiece() { return Lines({{450, 100}, {550, 100}, {550, 500}, {450, 500}}); }

TEST(StrokeAdjusterEnd, EndOffsetLaysTheFlankOntoThePiecesFlank) {
  struct Case {
    const char* name;
    RecordContour piece;
    int moveX, moveY;
    double dx, dy;
  };
  const Case cases[] = {
      // A flank along x: the foot gives y, the boxes' right sides give x.
      {"along x", TailPiece(), 7, 4, -7, -4},
      // A flank down the post: the foot gives x, the bottoms give y.
      {"along y", PostPiece(), 3, -6, -3, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour piece = c.piece;
    const RecordContour working = Moved(c.piece, c.moveX, c.moveY);
    StrokeAdjuster adj(nullptr);
    adj.SetEndPieces(&piece, &piece);
    adj.SetWorkingStroke(&working);
    for (int head : {1, 0}) {
      double dx = 9, dy = 9;
      adj.EndOffset(&dx, &dy, head);
      EXPECT_DOUBLE_EQ(dx, c.dx);
      EXPECT_DOUBLE_EQ(dy, c.dy);
    }
  }
  StrokeAdjuster none(nullptr);
  const RecordContour working = TailPiece();
  none.SetWorkingStroke(&working);
  double dx = 9, dy = 9;
  none.EndOffset(&dx, &dy, 1);
  EXPECT_EQ(dx + dy, 0.0);
}

// A bar whose lower flank runs 3 below the tail piece's.
RecordContour LowBar() { return Lines({{60, 450}, {60, 553}, {900, 553}, {900, 450}}); }

TEST(StrokeAdjusterEnd, EndTranslationMovesByBoxesThenReachesTheOutline) {
  RecordContour outline = LowBar();
  RecordContour piece = TailPiece();
  const RecordContour working = Moved(TailPiece(), 7, 4);
  StrokeAdjuster adj(&outline);
  adj.SetEndPieces(nullptr, &piece);
  adj.SetWorkingStroke(&working);
  adj.SetEndRecords(0, 2);
  double dx = 9, dy = 9;
  adj.EndTranslation(&dx, &dy, 0);
  // The boxes put the working stroke on the piece; its cut, extended, meets
  // the lower flank 3 below the cut's end.
  EXPECT_TRUE(SameShape(*adj.WorkingStroke(), TailPiece()));
  EXPECT_DOUBLE_EQ(dx, 0.0);
  EXPECT_DOUBLE_EQ(dy, 3.0);

  // Without outline records between the end records there is nothing to
  // reach.
  adj.SetWorkingStroke(&working);
  adj.SetEndRecords(2, 2);
  adj.EndTranslation(&dx, &dy, 0);
  EXPECT_EQ(dx + dy, 0.0);

  EXPECT_EQ(adj.ReformEndByBoxes(0), 1);
  adj.SetWorkingStroke(&working);
  adj.SetEndRecords(0, 2);
  EXPECT_EQ(adj.ReformEndByBoxes(0), 1);
  EXPECT_TRUE(SameShape(*adj.WorkingStroke(), Moved(TailPiece(), 0, 3)));
}

// The contour turned by degrees about p (the rotation of whole contours).
RecordContour Turned(RecordContour c, double degrees, Point16 p) {
  RotateByDegreesAbout(&c, degrees, p);
  return c;
}

TEST(StrokeAdjusterEnd, AlignEndDirectionTurnsTheFirstFlankOntoThePieces) {
  // The working stroke turned by 10 and -6 degrees, and one whose flank
  // rises 4 in 400 (0.57 degrees, too small a turn to make).
  for (double turn : {10.0, -6.0, 0.57}) {
    SCOPED_TRACE(turn);
    RecordContour piece = TailPiece();
    const RecordContour working = turn < 1 ? HeadEnd(100, 4) : Turned(TailPiece(), turn, Point16(300, 500));
    StrokeAdjuster adj(nullptr);
    adj.SetEndPieces(&piece, nullptr);
    adj.SetWorkingStroke(&working);
    adj.AlignEndDirection(1);
    const CurveRecord& flank = (*adj.WorkingStroke())[1];
    if (std::fabs(turn) > 1.5) {
      EXPECT_LT(std::fabs(ChordAngleDifference(flank.ChordAngle(), 0.0)), 1.0);
    } else {
      EXPECT_TRUE(SameShape(*adj.WorkingStroke(), working));
    }
  }
}

TEST(StrokeAdjusterEnd, RotateAndScaleEndMatchesDirectionAndCutLength) {
  RecordContour piece = TailPiece();
  // Its flank rises 3.86 degrees and its cut is 80 long.
  const RecordContour working = HeadEnd(80, 27);
  StrokeAdjuster adj(nullptr);
  adj.SetEndPieces(nullptr, &piece);
  adj.SetWorkingStroke(&working);
  EXPECT_EQ(adj.RotateAndScaleEnd(0), 1);
  const RecordContour& w = *adj.WorkingStroke();
  EXPECT_LT(std::fabs(ChordAngleDifference(w[1].ChordAngle(), 0.0)), 1.0);
  EXPECT_NEAR(w[0].PolylineLength(), 100.0, 2.0);

  StrokeAdjuster noPiece(nullptr);
  noPiece.SetWorkingStroke(&working);
  EXPECT_EQ(noPiece.RotateAndScaleEnd(0), 1);
  EXPECT_TRUE(SameShape(*noPiece.WorkingStroke(), working));
}

TEST(StrokeAdjusterEnd, OffsetFlankRecordsOffsetsOneSide) {
  // The normal across the cut meets the cap (record 2): mode 1 offsets the
  // records before it (the lower flank), any other mode those after it.
  struct Case {
    const char* name;
    int mode;
    int moved;
  };
  const Case cases[] = {{"mode 1", 1, 1}, {"mode 0", 0, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordContour working = TailPiece();
    StrokeAdjuster adj(nullptr);
    adj.SetWorkingStroke(&working);
    adj.SetMode(c.mode);
    EXPECT_EQ(adj.OffsetFlankRecords(3.0), 1);
    const RecordContour& w = *adj.WorkingStroke();
    for (int i : {1, 3}) {
      const int shift = std::abs(w[i].P(0).Y() - working[i].P(0).Y());
      EXPECT_EQ(shift, i == c.moved ? 3 : 0) << "record " << i;
    }
  }
  // Traced the other way the normal points out of the stroke.
  const RecordContour reversed = Reversed(TailPiece());
  StrokeAdjuster adj(nullptr);
  adj.SetWorkingStroke(&reversed);
  EXPECT_EQ(adj.OffsetFlankRecords(3.0), 0);
  EXPECT_TRUE(SameShape(*adj.WorkingStroke(), reversed));
}

TEST(StrokeAdjusterEnd, CompareEndTangentsTurnsOntoTheOutlinesDirections) {
  RecordContour outline = Lines({{60, 450}, {60, 550}, {900, 550}, {900, 450}});
  // Matches on the lower flank (record 1) and the upper flank (record 3).
  struct Case {
    const char* name;
    double turn;
    size_t matches;
    bool turned;
  };
  const Case cases[] = {
      {"10 degrees off", 10.0, 2, true},
      {"3 degrees off", 3.0, 2, false},
      {"one match", 10.0, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RecordContour working = Turned(TailPiece(), c.turn, Point16(100, 550));
    StrokeAdjuster adj(&outline);
    adj.SetWorkingStroke(&working);
    std::vector<int> records = {1, 3};
    std::vector<double> params = {0.1, 0.9};
    records.resize(c.matches);
    params.resize(c.matches);
    adj.CompareEndTangents(&records, &params);
    const RecordContour& w = *adj.WorkingStroke();
    if (c.turned) {
      // Back along the bar; both cut ends then lie on the outline, so the
      // match lists grow and no translation follows.
      EXPECT_LT(std::fabs(ChordAngleDifference(w[1].ChordAngle(), 0.0)), 1.0);
      EXPECT_EQ(w[1].P(0), Point16(100, 550));
      EXPECT_EQ(records.size(), 4u);
    } else {
      EXPECT_TRUE(SameShape(w, working));
    }
  }
}

TEST(StrokeAdjusterEnd, RotateToSplitDirectionTurnsTowardTheOutline) {
  RecordContour outline = {L(0, 500, 1000, 500)};
  struct Case {
    const char* name;
    int rise;  // of c's record 1 over 100
    bool turned;
  };
  const Case cases[] = {{"10 degrees", 18, true}, {"3 degrees", 5, false}, {"40 degrees", 84, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordContour contour = {L(500, 400, 500, 500), L(500, 500, 600, 500 - c.rise), L(600, 500 - c.rise, 500, 400)};
    const RecordContour before = contour;
    StrokeAdjuster adj(&outline);
    adj.RotateToSplitDirection(0, 0.5, &contour);
    if (c.turned) {
      EXPECT_LT(std::fabs(ChordAngleDifference(contour[1].ChordAngle(), 0.0)), 1.0);
    } else {
      EXPECT_TRUE(SameShape(contour, before));
    }
  }
}

TEST(StrokeAdjusterEnd, SpliceAtEndsClosesTheBodyWithTheWorkingEnd) {
  // The body of a bar without its right end, and a working end whose flanks
  // start and end within 3 of the body's ends.
  const RecordContour body = {L(500, 450, 100, 450), L(100, 450, 100, 550), L(100, 550, 500, 550)};
  const RecordContour working = Lines({{502, 448}, {502, 552}, {900, 552}, {900, 448}});
  RecordContour c = body;
  StrokeAdjuster adj(nullptr);
  adj.SetWorkingStroke(&working);
  adj.SpliceAtEnds(&c);
  const RecordContour expected = {L(500, 450, 100, 450), L(100, 450, 100, 550), L(100, 550, 500, 550),
                                  L(500, 550, 900, 552), L(900, 552, 900, 448), L(900, 448, 500, 450)};
  EXPECT_TRUE(SameShape(c, expected));

  const RecordContour shortWorking = {L(0, 0, 10, 0), L(10, 0, 0, 0)};
  adj.SetWorkingStroke(&shortWorking);
  c = body;
  adj.SpliceAtEnds(&c);
  EXPECT_TRUE(SameShape(c, body));
}

}  // namespace
