// Point, line and record helpers of CurveTool, and the record blend.

#include <cmath>
#include <cstdint>

#include "kernel/CurveTool.h"

namespace {
// Rounding can push |cos| a hair past 1; a cosine within 0.01 of 1 counts as
// no turn at all.
double DegreesFromCosine(double cosine) {
  // The cosine cutoff leaves a gap in the results: acos(0.99) is about 8.1 degrees, so a gentler
  // turn reads as 0 and the smallest nonzero angle is about 8.1.
  if (std::fabs(cosine - 1.0) < 0.01) return 0.0;
  return ClampedAcos(cosine) * 180.0 / 3.1415;
}


// a.Pi - (a.Pi - target) * f per coordinate.
Point16 Toward(Point16 a, double tx, double ty, double f) {
  // f is not limited to 0..1, so a value outside it extrapolates. From 10 toward 15 with f = 0.5
  // gives 12.5, stored as 12.
  return TruncatePoint(a.X() - (a.X() - tx) * f, a.Y() - (a.Y() - ty) * f);
}
Point16 Toward(Point16 a, Point16 t, double f) { return Toward(a, t.X(), t.Y(), f); }

// The end point of b as the blend reads it: P3 of a cubic, P2 of a
// quadratic, P1 of anything else.
Point16 BlendEnd(const CurveRecord& b) {
  if (b.Kind() == kKindCubic) return b.P(3);
  if (b.Kind() == kKindQuadratic) return b.P(2);
  return b.P(1);
}
}  // namespace

double CurveTool::PointDistance(double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0;
  const double dy = y1 - y0;
  return std::sqrt(dx * dx + dy * dy);
}

double CurveTool::Distance16(Point16 a, Point16 b) {
  const int dx = b.X() - a.X();
  const int dy = b.Y() - a.Y();
  // The differences fit an int, but their squares can exceed 32 bits, so each product is formed in
  // double.
  return std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
}

double CurveTool::LineAngle(double x0, double y0, double x1, double y1) {
  if (x0 == x1) return y0 == y1 ? 0.0 : 90.0;
  // The x difference is reversed to flip the sign for a y axis that grows downward: (0,0) to
  // (10,-10) gives about 45, and (0,0) to (10,10) gives about -45, which becomes 135 below.
  double a = std::atan((y1 - y0) / (x0 - x1)) * 180.0 / 3.14;
  // A slightly negative angle is mirrored, not wrapped, so nearly horizontal lines stay near 0: -2
  // becomes 2, while -4 becomes 176.
  if (a < 0) a = std::fabs(a) > 3 ? a + 180.0 : -a;
  return a;
}

double CurveTool::LineAngle16(Point16 a, Point16 b) { return LineAngle(a.X(), a.Y(), b.X(), b.Y()); }

double CurveTool::VertexAngle(double x0, double y0, double x1, double y1, double x2, double y2) {
  const double ux = x1 - x0, uy = y1 - y0;
  const double vx = x2 - x1, vy = y2 - y1;
  const double lu = std::sqrt(ux * ux + uy * uy);
  const double lv = std::sqrt(vx * vx + vy * vy);
  if (lu == 0.0 || lv == 0.0) return 0.0;
  return DegreesFromCosine((ux * vx + uy * vy) / (lu * lv));
}

double CurveTool::VertexAngle16(Point16 a, Point16 b, Point16 c) {
  return VertexAngle(a.X(), a.Y(), b.X(), b.Y(), c.X(), c.Y());
}

double CurveTool::VectorAngle16(Point16 a, Point16 b, Point16 c, Point16 d) {
  // The differences wrap as 16-bit values; the products are exact in 64 bits.
  const int64_t vx = LowBits16(a.X() - b.X()), vy = LowBits16(a.Y() - b.Y());
  const int64_t wx = LowBits16(d.X() - c.X()), wy = LowBits16(d.Y() - c.Y());
  const int64_t vv = vx * vx + vy * vy;
  const int64_t ww = wx * wx + wy * wy;
  if (vv == 0 || ww == 0) return 0.0;
  const double cosine = static_cast<double>(vx * wx + vy * wy) /
                        (std::sqrt(static_cast<double>(vv)) * std::sqrt(static_cast<double>(ww)));
  return DegreesFromCosine(cosine);
}

bool CurveTool::IsClockwise(double x0, double y0, double x1, double y1, double x2, double y2) {
  const double area = x0 * y1 - y0 * x1 + x1 * y2 - y1 * x2 + x2 * y0 - y2 * x0;
  // The sum is negative for a clockwise triangle when y points up: (0,0), (0,10), (10,0) gives
  // -100. The 0.001 floor keeps rounding on collinear points from counting as a turn.
  return area <= 0 && std::fabs(area) >= 0.001;
}

bool CurveTool::IsClockwise16(Point16 a, Point16 b, Point16 c) {
  // 64 bits: six products of int16 values overflow 32.
  const int64_t x0 = a.X(), y0 = a.Y(), x1 = b.X(), y1 = b.Y(), x2 = c.X(), y2 = c.Y();
  const int64_t area = x0 * y1 - y0 * x1 + x1 * y2 - y1 * x2 + x2 * y0 - y2 * x0;
  // Integer area needs no tolerance: the smallest clockwise value is -1, and collinear points give
  // exactly 0.
  return area < 0;
}

// Works from the three side lengths of the triangle p, s0, s1 alone, so the degenerate lengths
// must be ruled out before the final division by len.
double CurveTool::SegmentDistance(double px, double py, double s0x, double s0y, double s1x, double s1y) {
  const double r1 = PointDistance(px, py, s1x, s1y);
  if (r1 <= 1e-5) return 0.0;
  const double r0 = PointDistance(px, py, s0x, s0y);
  if (r0 <= 1e-5) return 0.0;
  const double len = PointDistance(s0x, s0y, s1x, s1y);
  if (len <= 1e-5) return r1;
  // By the law of cosines the angle at s0 is right or obtuse, so the perpendicular foot does not
  // fall inside the segment and s0 is nearest. The next test does the same for s1.
  if (r1 * r1 >= r0 * r0 + len * len) return r0;
  if (r0 * r0 >= r1 * r1 + len * len) return r1;
  const double h = (r1 + r0 + len) / 2;
  const double product = (h - r1) * h * (h - r0) * (h - len);
  // A point on the segment can leave the product a hair below zero.
  if (product <= 0.0) return 0.0;
  // Heron's formula gives the area, and twice the area over the base is the height. Sides 5 and 5
  // on a base of 8 give h = 9, product 144 and distance 3.
  return 2 * std::sqrt(product) / len;
}

double CurveTool::SegmentDistance16(Point16 p, Point16 s0, Point16 s1) {
  return SegmentDistance(p.X(), p.Y(), s0.X(), s0.Y(), s1.X(), s1.Y());
}

Point2d CurveTool::OffsetPointClockwise(double x0, double y0, double x1, double y1, double px, double py,
                                        double dist) {
  // The arc tangent is the same for both directions of the line, so theta cannot tell which normal
  // is clockwise; a near-vertical line takes the right angle to avoid dividing by almost zero.
  const double theta = std::fabs(x0 - x1) < 1e-4 ? 1.5707963 : std::atan((y0 - y1) / (x0 - x1));
  const Point2d q1(px + dist * std::cos(theta + 1.5707963), py + dist * std::sin(theta + 1.5707963));
  // The orientation test picks the side. For (0,0) to (10,0), point (5,0) and dist 2, q1 is (5,2),
  // which is counterclockwise, so (5,-2) is returned.
  if (IsClockwise(x0, y0, x1, y1, q1.x, q1.y)) return q1;
  return Point2d(px + dist * std::cos(theta - 1.5707963), py + dist * std::sin(theta - 1.5707963));
}

Point2d CurveTool::MidNormalPoint16(Point16 a, Point16 b, double dist) {
  return OffsetPointClockwise(a.X(), a.Y(), b.X(), b.Y(), (a.X() + b.X()) / 2.0, (a.Y() + b.Y()) / 2.0, dist);
}

Point2d CurveTool::IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                  double y4) {
  const double dx = x2 - x1, dy = y2 - y1;
  const double det = dx * (y4 - y3) - dy * (x4 - x3);
  if (std::fabs(det) > 0.001) {
    // s is the position along the first line and is not clamped, so the crossing may lie outside
    // both segments. Lines (0,0)-(10,0) and (4,-5)-(4,5) give det 100, s 0.4 and the point (4,0).
    const double s = ((y1 - y3) * (x4 - x3) - (x1 - x3) * (y4 - y3)) / det;
    return Point2d(x1 + s * dx, y1 + s * dy);
  }
  // Tests whether the third point is off the first line. The result is an ordinary point either
  // way, so a caller cannot tell from it that the lines were parallel.
  if (std::fabs((x1 - x3) * dy - (y1 - y3) * dx) > 0.001) return Point2d(x3, y3);
  return Point2d(x4, y4);
}

Point2d CurveTool::IntersectLines16(Point16 a, Point16 b, Point16 c, Point16 d) {
  return IntersectLines(a.X(), a.Y(), b.X(), b.Y(), c.X(), c.Y(), d.X(), d.Y());
}

void BlendRecord(CurveRecord a, CurveRecord b, CurveRecord& out, double f) {
  // a and b are copies, so out may be the very record passed as either of them.
  out = CurveRecord();
  // The result keeps a's kind for every f; even at f = 1 only the points reach b, not the kind.
  out.SetKind(a.Kind());
  if (a.Kind() == kKindCubic) {
    Point16 t[4];
    if (IsLineKind(b.Kind())) {
      // A line becomes a cubic with its controls doubled onto the ends, which traces the same
      // straight path.
      t[0] = b.P(0), t[1] = b.P(0), t[2] = b.P(1), t[3] = b.P(1);
    } else {
      b.GetPoints(t);
    }
    for (int i = 0; i < 4; ++i) out.SetPoint(Toward(a.P(i), t[i], f), i);
    return;
  }
  const Point16 end = BlendEnd(b);
  if (a.Kind() == kKindQuadratic) {
    // A quadratic keeps its shape: start, control and end each move toward
    // b's start, control (the middle of a line) and end; P3 repeats the end.
    double cx, cy;
    if (b.Kind() == kKindQuadratic) {
      cx = b.P(1).X(), cy = b.P(1).Y();
    } else if (b.Kind() == kKindCubic) {
      // A cubic's two controls are averaged into the single one a quadratic has.
      cx = (b.P(1).X() + b.P(2).X()) / 2.0, cy = (b.P(1).Y() + b.P(2).Y()) / 2.0;
    } else {
      cx = (b.P(0).X() + end.X()) / 2.0, cy = (b.P(0).Y() + end.Y()) / 2.0;
    }
    out.SetPoint(Toward(a.P(0), b.P(0), f), 0);
    out.SetPoint(Toward(a.P(1), cx, cy, f), 1);
    out.SetPoint(Toward(a.P(2), end, f), 2);
    // Must follow the blended end above, since it copies the already truncated point.
    out.SetPoint(out.P(2), 3);
    return;
  }
  // Any other kind blends as a line, so a curved b contributes only its start and end.
  out.SetPoint(Toward(a.P(0), b.P(0), f), 0);
  out.SetPoint(Toward(a.P(1), end, f), 1);
}

void BlendRecords(const RecordContour* listA, const RecordContour* listB, RecordContour& out, double f) {
  if (!listA || !listB) return;
  // Clearing comes before the sizes are compared, so out must be a different list from both
  // inputs.
  out.clear();
  if (listA->size() != listB->size()) return;
  out.reserve(listA->size());
  for (size_t i = 0; i < listA->size(); ++i) {
    CurveRecord blended;
    BlendRecord((*listA)[i], (*listB)[i], blended, f);
    out.push_back(blended);
  }
}
