/*
 * Checks the conversion between host contours, whose curves hold four floating-point points, and
 * engine records, whose points are 16-bit integers. A table of single curves goes host to record
 * and back, with both stages compared, so that what a round trip loses or moves is pinned down.
 * The other two tests cover a contour with a shifted frame and the handling of null or empty
 * arguments.
 */
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "interface/HostConversion.h"

namespace {
// Four points as x, y pairs in one flat array: point i sits at v[2 * i] and v[2 * i + 1], so P3 is
// v[6] and v[7].
struct Pts4 {
  double v[8];
};

// Fills P directly, so the four points are set even for a kind that does not use them, and the
// tests can see which ones the conversion reads.
boost::shared_ptr<TS_Curve> MakeCurve(int kind, const Pts4& p) {
  auto c = boost::make_shared<TS_Curve>();
  for (int i = 0; i < 4; ++i) c->P[i] = Point2d(p.v[2 * i], p.v[2 * i + 1]);
  c->SetKind(kind);
  return c;
}

boost::shared_ptr<TS_Contour> OneCurve(int kind, const Pts4& p) {
  auto contour = boost::make_shared<TS_Contour>();
  contour->AddCurve(MakeCurve(kind, p));
  return contour;
}
}  // namespace

// For each row, record[] is compared right after the first conversion and back after the second,
// so a failure shows which direction broke.
TEST(HostConversion, CurvesToRecordsAndBack) {
  struct Case {
    int kind;
    Pts4 host;
    int recordKind;
    Point16 record[4];
    int backKind;
    Pts4 back;
  } cases[] = {
      // A line's end moves from P3 to P1; it returns as kind 1.
      {7, {{100, 100, 0, 0, 0, 0, 300, 100}}, 7, {{100, 100}, {300, 100}, {0, 0}, {300, 100}},
       1, {{100, 100, 100, 100, 300, 100, 300, 100}}},
      // A quadratic's end moves to P2 and stays in P3.
      {3, {{0, 0, 50, 80, 50, 80, 100, 0}}, 3, {{0, 0}, {50, 80}, {100, 0}, {100, 0}},
       3, {{0, 0, 50, 80, 50, 80, 100, 0}}},
      // Truncation toward zero.
      {2, {{10.9, -10.9, 1.5, 2.5, -3.7, 4.2, 20.99, -0.5}}, 2, {{10, -10}, {1, 2}, {-3, 4}, {20, 0}},
       2, {{10, -10, 1, 2, -3, 4, 20, 0}}},
      // The low 16 bits of an out-of-range coordinate.
      {2, {{40000, 0, 0, 0, 0, 0, 0, 0}}, 2, {{-25536, 0}, {0, 0}, {0, 0}, {0, 0}}, 2, {{-25536, 0, 0, 0, 0, 0, 0, 0}}},
      // The kind byte is the low byte: 258 is a cubic.
      {258, {{1, 1, 2, 2, 3, 3, 4, 4}}, 2, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}, 2, {{1, 1, 2, 2, 3, 3, 4, 4}}},
      // Tied host curves come back as cubics.
      {13, {{0, 0, 5, 5, 5, 5, 9, 0}}, 13, {{0, 0}, {5, 5}, {5, 5}, {9, 0}}, 2, {{0, 0, 5, 5, 5, 5, 9, 0}}},
      {0, {{1, 2, 3, 4, 5, 6, 7, 8}}, 0, {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, 2, {{1, 2, 3, 4, 5, 6, 7, 8}}},
  };
  for (const Case& c : cases) {
    std::vector<CurveRecord> records;
    ContourToRecords(OneCurve(c.kind, c.host), &records);
    // Fatal, because records[0] is read next and an empty vector would be indexed out of bounds.
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].Kind(), c.recordKind) << "kind " << c.kind;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(records[0].P(i), c.record[i]) << "kind " << c.kind << " P" << i;

    // The way back starts from the records, not the host curve, so the losses persist: 10.9 became
    // 10 and returns as 10, and 40000 became 40000 - 65536 = -25536 and returns as that.
    auto back = boost::make_shared<TS_Contour>();
    RecordsToContour(&records, back);
    ASSERT_EQ(back->curves.size(), 1u);
    EXPECT_EQ(back->curves.front()->Kind(), c.backKind) << "kind " << c.kind;
    Point2d p[4];
    back->curves.front()->GetPoints(p, false);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(p[i].x, c.back.v[2 * i]) << "kind " << c.kind << " P" << i;
      EXPECT_EQ(p[i].y, c.back.v[2 * i + 1]) << "kind " << c.kind << " P" << i;
    }
  }
}

TEST(HostConversion, FramesAreHonouredBothWays) {
  auto contour = boost::make_shared<TS_Contour>();
  // The third matrix row carries the translation: with 10 and 20 here, a stored (5, 5) reads back
  // as (15, 25).
  contour->frame->m[2][0] = 10;
  contour->frame->m[2][1] = 20;
  contour->SetCode(0x1234);
  contour->SetFlag(3);
  std::vector<CurveRecord> records = {CurveRecord(kKindLine, {15, 25}, {35, 25})};
  RecordsToContour(&records, contour);
  const TS_Curve& curve = *contour->curves.front();
  // The curve points at the contour's own matrix, not at a copy, so that matrix has to outlive the
  // curve.
  EXPECT_EQ(curve.frame, contour->frame.get());
  EXPECT_EQ(curve.P[0].x, 5.0);  // stored relative to the frame
  Point2d p[4];
  curve.GetPoints(p, false);
  EXPECT_EQ(p[0].x, 15.0);
  EXPECT_EQ(p[0].y, 25.0);
  // Replacing the curves must leave the contour's code and flag as the caller set them.
  EXPECT_EQ(contour->Code(), 0x1234);
  EXPECT_EQ(contour->Flag(), 3);

  // Reading back appends after what the vector holds.
  std::vector<CurveRecord> out = {CurveRecord()};
  ContourToRecords(contour, &out);
  // One default record was there before; the line must land behind it at index 1.
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[1].P(0), Point16(15, 25));
  EXPECT_EQ(out[1].P(1), Point16(35, 25));
}

TEST(HostConversion, EmptyInputsAreNoOps) {
  auto contour = boost::make_shared<TS_Contour>();
  contour->SetCode(77);
  // The contour needs a curve at the start, or the clearing checked below would prove nothing.
  contour->AddCurve(MakeCurve(1, {{0, 0, 0, 0, 5, 5, 5, 5}}));
  std::vector<CurveRecord> none;
  RecordsToContour(&none, contour);  // an empty vector clears the curves only
  EXPECT_TRUE(contour->curves.empty());
  EXPECT_EQ(contour->Code(), 77);

  // One record is enough to notice a call that wrongly clears or appends: the size must still be 1
  // after the four calls.
  std::vector<CurveRecord> records = {CurveRecord()};
  ContourToRecords(boost::shared_ptr<TS_Contour>(), &records);
  ContourToRecords(contour, nullptr);
  RecordsToContour(nullptr, contour);
  RecordsToContour(&records, boost::shared_ptr<TS_Contour>());
  EXPECT_EQ(records.size(), 1u);
  EXPECT_TRUE(contour->curves.empty());
}
