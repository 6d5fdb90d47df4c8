#include <cstring>

#include <gtest/gtest.h>

#include "kernel/CurveRecord.h"

TEST(Point16, WordLayoutAndSignedHalves) {
  Point16 p(-1, 2);
  EXPECT_EQ(p.Word(), 0x0002FFFFu);
  EXPECT_EQ(Point16::FromWord(0x0002FFFFu).X(), -1);
  EXPECT_EQ(Point16::FromWord(0x0002FFFFu).Y(), 2);
  EXPECT_EQ(Point16(-32768, -32768).X(), -32768);
  EXPECT_EQ(Point16(-32768, -32768).Y(), -32768);
  EXPECT_NE(Point16(5, 1), Point16(5, 2));
  // A coordinate keeps its low 16 bits.
  EXPECT_EQ(Point16(65536 + 7, 0).X(), 7);
}

TEST(CurveRecord, SeventeenBytesLittleEndian) {
  CurveRecord r(kKindCubic, Point16(1, -2), Point16(0x1234, 0), Point16(), Point16(-1, 1));
  unsigned char bytes[17];
  std::memcpy(bytes, &r, 17);
  const unsigned char expected[17] = {2,    0x01, 0x00, 0xFE, 0xFF, 0x34, 0x12, 0x00, 0x00,
                                      0x00, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0x01, 0x00};
  EXPECT_EQ(0, std::memcmp(bytes, expected, 17));
}

TEST(CurveRecord, EndPointByKind) {
  const Point16 p0(1, 1), p1(2, 2), p2(3, 3), p3(4, 4);
  struct Case {
    int kind;
    Point16 end;
  } cases[] = {{1, p1}, {5, p1}, {10, p1}, {2, p3}, {3, p2}, {12, p0}, {14, p0}, {0, p0}, {4, p0}, {11, p0}};
  for (const Case& c : cases) {
    CurveRecord r(static_cast<uint8_t>(c.kind), p0, p1, p2, p3);
    EXPECT_EQ(r.EndPoint(), c.end) << "kind " << c.kind;
  }
  EXPECT_EQ(CurveRecord().EndPoint(), Point16(0, 0));
  EXPECT_EQ(CurveRecord().Kind(), 0);
}

TEST(Rounding, ThreeRules) {
  struct Case {
    double v;
    int halfAway, addHalf, trunc;
  } cases[] = {
      {2.5, 3, 3, 2},    {-2.5, -3, -2, -2}, {0.0, 0, 0, 0},     {-0.6, -1, 0, 0},
      {-1.5, -2, -1, -1}, {-1.2, -1, 0, -1},  {-2.7, -3, -2, -2}, {1.49, 1, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RoundHalfAway(c.v), c.halfAway) << c.v;
    EXPECT_EQ(RoundAddHalf(c.v), c.addHalf) << c.v;
    EXPECT_EQ(TruncateTowardZero(c.v), c.trunc) << c.v;
  }
  EXPECT_EQ(RoundHalfAway(std::nan("")), 0);
  EXPECT_EQ(TruncateTowardZero(1e300), 2147483647);
  EXPECT_EQ(RoundAddHalf(-1e300), -2147483647 - 1);
}

TEST(Numeric, CyclicIndexAndClampedAcos) {
  EXPECT_EQ(CyclicIndex(-1, 5), 4);
  EXPECT_EQ(CyclicIndex(-6, 5), 4);
  EXPECT_EQ(CyclicIndex(7, 5), 2);
  EXPECT_DOUBLE_EQ(ClampedAcos(-1.0000001), std::acos(-1.0));
  EXPECT_DOUBLE_EQ(ClampedAcos(1.0000001), 0.0);
}

TEST(Box16, FreshBoxAndWidening) {
  Box16 b;
  b.Add(Point16(5, -3));
  b.Add(Point16(7, -9));
  EXPECT_EQ(b.minX, 5);
  EXPECT_EQ(b.maxX, 7);
  EXPECT_EQ(b.minY, -9);
  EXPECT_EQ(b.maxY, 0);
}
