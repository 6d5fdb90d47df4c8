#pragma once
// The working form of an outline: integer points, the 17-byte segment record
// (also the on-disk record of glyph library files), double records and
// contours. Coordinates are glyph units, em 1000, y growing downward.

#include <cstdint>
#include <vector>

#include "kernel/Numeric.h"
#include "vorlane/Point2d.h"

// One 32-bit word: signed 16-bit x in the low half, signed 16-bit y in the
// high half. Built and read in unsigned arithmetic so negative halves never
// meet an undefined shift.
class Point16 {
 public:
  Point16() : word_(0) {}
  Point16(int x, int y) : word_(Pack(x, y)) {}
  static Point16 FromWord(uint32_t w) {
    Point16 p;
    p.word_ = w;
    return p;
  }
  uint32_t Word() const { return word_; }
  int X() const { return static_cast<int16_t>(static_cast<uint16_t>(word_ & 0xFFFFu)); }
  int Y() const { return static_cast<int16_t>(static_cast<uint16_t>(word_ >> 16)); }
  bool operator==(const Point16& o) const { return word_ == o.word_; }
  bool operator!=(const Point16& o) const { return word_ != o.word_; }

  static uint32_t Pack(int x, int y) {
    return (static_cast<uint32_t>(static_cast<uint16_t>(LowBits16(y))) << 16) |
           static_cast<uint32_t>(static_cast<uint16_t>(LowBits16(x)));
  }

 private:
  uint32_t word_;
};


enum CurveKind : uint8_t {
  kKindBlank = 0,
  kKindLine = 1,
  kKindCubic = 2,
  kKindQuadratic = 3,
  kKindBlockEnd = 4,
  kKindPrefix = 11,
  kKindHostCurve12 = 12,
  kKindHostCurve13 = 13,
  kKindHostCurve14 = 14,
};

// The line kinds {1, 5..10}, tested as one everywhere.
inline bool IsLineKind(int kind) { return kind == 1 || (kind >= 5 && kind <= 10); }
// Kinds 12..14: host or library curves whose two controls coincide.
inline bool IsTiedCurveKind(int kind) { return kind >= 12 && kind <= 14; }

#pragma pack(push, 1)
// One outline segment, 17 bytes packed: kind, then P0..P3 as little-endian
// Point16 words. Points are held as raw words and handed out by value, so no
// reference to a misaligned member ever escapes.
class CurveRecord {
 public:
  CurveRecord() : kind_(0), pts_{0, 0, 0, 0} {}
  CurveRecord(const CurveRecord& o) = default;
  CurveRecord& operator=(const CurveRecord& o) = default;
  CurveRecord(uint8_t kind, Point16 p0, Point16 p1, Point16 p2 = Point16(), Point16 p3 = Point16())
      : kind_(kind), pts_{p0.Word(), p1.Word(), p2.Word(), p3.Word()} {}

  CurveRecord Get() const { return *this; }
  uint8_t Kind() const { return kind_; }
  void SetKind(uint8_t k) { kind_ = k; }
  Point16 P(int i) const { return Point16::FromWord(pts_[i]); }
  void SetPoint(Point16 p, int i) { pts_[i] = p.Word(); }
  void SetPoints(const Point16 p[4]) {
    for (int i = 0; i < 4; ++i) pts_[i] = p[i].Word();
  }
  void GetPoints(Point16 p[4]) const {
    for (int i = 0; i < 4; ++i) p[i] = Point16::FromWord(pts_[i]);
  }
  // P1 for the line kinds, P3 for cubics, P2 for quadratics, P0 otherwise.
  Point16 EndPoint() const {
    if (IsLineKind(kind_)) return P(1);
    if (kind_ == kKindCubic) return P(3);
    if (kind_ == kKindQuadratic) return P(2);
    return P(0);
  }

 private:
  uint8_t kind_;
  uint32_t pts_[4];
};

// The double-precision record: kind 2 is a cubic, anything else a line P0-P1.
struct CurveRecordD {
  uint8_t kind = 0;
  Point2d p[4];
};
#pragma pack(pop)

static_assert(sizeof(CurveRecord) == 17, "CurveRecord is the 17-byte file record");
static_assert(sizeof(CurveRecordD) == 65, "CurveRecordD is 65 bytes packed");

using RecordContour = std::vector<CurveRecord>;
// Owns its contours: whoever fills it allocates each with new; its owner
// deletes them (CurveTool::DeleteOwnedVectors).
using RecordContourList = std::vector<RecordContour*>;

struct Box16 {
  int16_t minX = 10000;
  int16_t minY = 10000;
  int16_t maxX = 0;
  int16_t maxY = 0;
  void Add(Point16 p) {
    if (p.X() < minX) minX = static_cast<int16_t>(p.X());
    if (p.Y() < minY) minY = static_cast<int16_t>(p.Y());
    if (p.X() > maxX) maxX = static_cast<int16_t>(p.X());
    if (p.Y() > maxY) maxY = static_cast<int16_t>(p.Y());
  }
};

