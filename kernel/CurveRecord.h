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


// A double point as a Point16 by each of the three rounding rules, so every
// caller names its rule once and the rule itself lives in Numeric.h.
inline Point16 RoundHalfAwayPoint(double x, double y) { return Point16(RoundHalfAway(x), RoundHalfAway(y)); }
inline Point16 RoundHalfAwayPoint(const Point2d& p) { return RoundHalfAwayPoint(p.x, p.y); }
inline Point16 RoundAddHalfPoint(double x, double y) { return Point16(RoundAddHalf(x), RoundAddHalf(y)); }
inline Point16 RoundAddHalfPoint(const Point2d& p) { return RoundAddHalfPoint(p.x, p.y); }
inline Point16 TruncatePoint(double x, double y) { return Point16(TruncateTowardZero(x), TruncateTowardZero(y)); }
inline Point16 TruncatePoint(const Point2d& p) { return TruncatePoint(p.x, p.y); }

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

  // --- Geometry: the record as a curve B(t), t from 0 at P0 to 1 at the end
  // point. Parameters are never clamped; values a little outside [0, 1]
  // extrapolate. New points are rounded half away from zero unless an
  // operation says otherwise. Only Rotate changes the record.

  Point2d PointAt(double t) const;
  // |B'(t)|; 0 for the line kinds and for kinds that are not evaluated.
  double Speed(double t) const;
  // a t^3 + b t^2 + c t + d on one coordinate (axis 1 = x, 0 = y), in the
  // order CurveTool::SolveCubic reads; all four points, whatever the kind.
  void CubicCoefficients(double out[4], int axis) const;
  // a t^2 + b t + c on P0, P1, P2 (axis 1 = x, 0 = y).
  void QuadraticCoefficients(double out[3], int axis) const;

  // Both halves take this record's kind; unused points are (0, 0).
  void SplitAt(double t, CurveRecord& first, CurveRecord& second) const;
  void SplitCubic(double t, Point16 first[4], Point16 second[4]) const;
  void SplitQuadratic(double t, Point16 first[4], Point16 second[4]) const;
  void SplitLine(double t, Point16 first[4], Point16 second[4]) const;
  // The part between t0 and t1 as a kind-2 record, points truncated toward
  // zero; out is left alone when t0 < 0 or t1 > 1.
  void SubCurve(double t0, double t1, CurveRecord& out) const;
  // P0, P1, P2 read as a quadratic, raised to the equal cubic.
  CurveRecord QuadraticToCubic() const;
  // The four control points of the cubic that traces this record: a line
  // with its controls at the thirds, a quadratic raised as QuadraticToCubic
  // raises it but without rounding, any other kind its four points as they
  // stand.
  void EquivalentCubic(Point2d q[4]) const;
  // Exchanges target's points in the order that reverses this record's kind;
  // target's kind is left alone.
  void ReverseInto(CurveRecord& target) const;
  // All four points about centre, by angle in radians (add-half rounding).
  void Rotate(double angle, Point16 centre);

  // Chord sum of 49 chords (t += 0.02 while t <= 1 stops at 0.98).
  double PolylineLength() const;
  // 24-point Gauss-Legendre quadrature of Speed; the chord for lines.
  double ArcLength() const;
  // Appends B(t) for t = 0, step, 2 step, ... while t < 1.0001.
  void Sample(std::vector<Point2d>& out, double step) const;
  // Appends points every step of length along a fine polyline (126 samples),
  // then the last fine point. A step that is not positive appends only the
  // first and the last fine point.
  void ResampleByLength(std::vector<Point2d>& out, double step) const;
  // The first t (moving by 0.01 from t0) whose point lies at least d from
  // B(t0); past the end when never reached.
  double ParamAtChordDistance(double t0, double d, bool backward) const;
  // Degrees in [0, 180): the chord of length 15 that leaves t.
  double DirectionAt(double t, bool backward) const;
  double ChordAngle() const;
  // Where the control legs P0P1 and P2P3 meet.
  Point2d ControlApex() const;

  // --- Searches. A parameter of -1 means none.

  void QuadraticExtremaT(double& tx, double& ty) const;
  // 1 when any of the four parameters is found, else 0.
  int CubicExtremaT(double& x1, double& x2, double& y1, double& y2) const;
  void QuadraticExtremaPoints(std::vector<Point2d>& points, std::vector<double>& ts) const;
  void CubicExtremaPoints(std::vector<Point2d>& points, std::vector<double>& ts) const;
  // Empties points (ts is appended to), then dispatches on kind.
  void ExtremaPoints(uint8_t kind, std::vector<Point2d>& points, std::vector<double>& ts) const;
  // Largest distance from the chord over its length; tOut gets its t.
  double MaxBulge(double& tOut) const;
  bool IsBulgy() const;
  // A kind-1 line from B(t), of the given length, on the clockwise normal.
  void NormalLineAt(double t, double length, CurveRecord& out) const;
  Point2d TangentFoot(bool atStart, Point16 through) const;
  // 1 with t and the point where the record reaches y, else 0.
  int PointAtY(int y, double& t, Point2d& point) const;
  double ParamOfPoint(Point16 p) const;
  // The distance from p; nearest and t get the place it is reached.
  double NearestPoint(Point16 p, Point16& nearest, double& t) const;
  double DistanceToPoint(Point16 p, Point16& foot, double& t) const;
  // Where the record is d away from p, for a p at or near the start.
  void ParamAtDistance(Point16 p, double d, double& t) const;
  // The distance across two facing records; 1000 when b does not face a.
  static double PairDistance(CurveRecord a, CurveRecord b);

 private:
  uint8_t kind_;
  uint32_t pts_[4];
};

#pragma pack(pop)

// The double-precision record: kind 2 is a cubic, anything else a line P0-P1.
// Never stored or shared, so it keeps natural alignment: packed, its points
// would sit on odd addresses and every use of them would be misaligned.
struct CurveRecordD {
  uint8_t kind = 0;
  Point2d p[4];
};

static_assert(sizeof(CurveRecord) == 17, "CurveRecord is the 17-byte file record");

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

