/*
 * Evaluates, samples, lengthens and measures curve records, and scores how alike two point lists
 * are. A cubic record uses its four points, while other kinds are treated as the straight line
 * from p[0] to p[1], and sampling, end lookup and extension all rely on that split. Samplers add
 * to the caller's vector without clearing it. Degenerate input is answered with a fixed value such
 * as 0, 1000 or 100000 instead of an error, so callers comparing against thresholds must allow for
 * those.
 */
#include "kernel/PublicFunction.h"

#include <algorithm>
#include <cmath>

#include "kernel/CVar2Dim1Equations.h"
#include "kernel/CurveTool.h"
#include "platform/MessageSink.h"

namespace {

Point2d PointOnRecordD(const CurveRecordD& rec, double t) {
  if (rec.kind == kKindCubic) {
    return PublicFunction::PointOnCubicRecordD(rec.p[0], rec.p[1], rec.p[2], rec.p[3], t);
  }
  return PublicFunction::PointOnLine(rec.p[0], rec.p[1], rec.p[2], rec.p[3], t);
}

// v made a unit vector; a zero vector stays zero, so an extension of a
// degenerate record repeats its end point instead of producing NaN.
Point2d Unit(double x, double y) {
  const double len = std::sqrt(x * x + y * y);
  if (!(len > 0)) return Point2d(0.0, 0.0);
  return Point2d(x / len, y / len);
}

double Length(Point2d a, Point2d b) { return PublicFunction::Distance(a.x, a.y, b.x, b.y); }

}  // namespace

double PublicFunction::Distance(double x1, double y1, double x2, double y2) {
  return CurveTool::PointDistance(x1, y1, x2, y2);
}

// A x + B y + C = 0 in slope form, not normalised, so inserting a point does not give its
// distance. (0, 1) and (2, 5) give {2, -1, 1}. Near-vertical lines take the x = x0 form to avoid
// dividing by almost zero.
std::array<double, 3> PublicFunction::LineCoefficients(double x0, double y0, double x1, double y1) {
  if (std::fabs(x0 - x1) < 1e-6) return {1.0, 0.0, -x0};
  const double k = (y0 - y1) / (x0 - x1);
  return {k, -1.0, y0 - k * x0};
}

Point2d PublicFunction::PointOnLine(Point2d p0, Point2d p1, Point2d, Point2d, double t) {
  return Point2d((1.0 - t) * p0.x + t * p1.x, (1.0 - t) * p0.y + t * p1.y);
}

Point2d PublicFunction::EndPointOfRecordD(CurveRecordD rec) {
  return rec.kind == kKindCubic ? rec.p[3] : rec.p[1];
}

void PublicFunction::SampleRecord(std::vector<Point2d>& out, const CurveRecordD* rec, double step) {
  if (rec == nullptr) return;
  if (!(step > 0)) {
    // A step that never advances would never end; the start is all there is.
    out.push_back(PointOnRecordD(*rec, 0.0));
    return;
  }
  // The slack above 1 keeps the end when summed steps overshoot slightly. A step that does not
  // divide 1 misses the end: 0.3 stops at 0.9.
  for (double t = 0.0; t <= 1.0001; t += step) out.push_back(PointOnRecordD(*rec, t));
}

void PublicFunction::SampleRecordWithEnds(CurveRecordD rec, std::vector<Point2d>& out) {
  out.push_back(rec.p[0]);
  // The accumulated t passes 1 just above 0.99: the end comes from below.
  for (double t = 0.0; t <= 1; t += 0.01) out.push_back(PointOnRecordD(rec, t));
  out.push_back(EndPointOfRecordD(rec));
}

void PublicFunction::SampleAndExtend(CurveRecordD rec, std::vector<Point2d>& out, double length) {
  for (double t = 0.0; t <= 1.0001; t += 0.01) out.push_back(PointOnRecordD(rec, t));
  // A quadratic is sampled as its chord P0-P1, so its extension leaves P1
  // too: the extension then continues the samples.
  if (rec.kind == kKindQuadratic) platform::ShowMessage("暂不支持");
  const Point2d end = rec.kind == kKindCubic ? rec.p[3] : rec.p[1];
  // The end goes first because it appends, whereas ExtendStart inserts at the very front of out.
  // Points already in out would therefore separate the lead-in from this record.
  ExtendEnd(rec, end, out, length);
  ExtendStart(rec, rec.p[0], out, length);
}

void PublicFunction::ExtendEnd(CurveRecordD rec, Point2d end, std::vector<Point2d>& out, double length) {
  // A length that is not positive has nothing to add (and a zero step would
  // never end).
  if (!(length > 0)) return;
  Point2d d;
  if (rec.kind == kKindCubic) {
    const Point2d p1 = rec.p[1], p2 = rec.p[2], p3 = rec.p[3];
    // A cubic leaves its end along P2-P3; when those coincide, that direction vanishes and P1
    // supplies it.
    d = Length(p3, p2) < 1e-4 ? Unit(p3.x - p1.x, p3.y - p1.y) : Unit(p3.x - p2.x, p3.y - p2.y);
  } else {
    d = Unit(rec.p[1].x - rec.p[0].x, rec.p[1].y - rec.p[0].y);
  }
  const double step = length / 50.0;
  for (double s = step; s <= length; s += step) out.push_back(Point2d(end.x + s * d.x, end.y + s * d.y));
}

void PublicFunction::ExtendStart(CurveRecordD rec, Point2d start, std::vector<Point2d>& out, double length) {
  if (!(length > 0)) return;
  const Point2d p0 = rec.p[0], p1 = rec.p[1], p2 = rec.p[2];
  const Point2d d = Length(p0, p1) < 1e-4 ? Unit(p0.x - p2.x, p0.y - p2.y) : Unit(p0.x - p1.x, p0.y - p1.y);
  const double step = length / 50.0;
  std::vector<Point2d> ext;
  for (double s = step; s < length; s += step) ext.push_back(Point2d(start.x + s * d.x, start.y + s * d.y));
  // ext runs outward from the start, so it is inserted reversed, farthest point first. The strict
  // bound above leaves out the full length: for length 50 this adds 49 points, ExtendEnd 50.
  out.insert(out.begin(), ext.rbegin(), ext.rend());
}

// The sign of twice the triangle's area: negative means clockwise with y pointing up. For (0, 0),
// (1, 0), (0, -1) the sum is -1, hence true; collinear points give false.
bool PublicFunction::IsRightOf(double x0, double y0, double x1, double y1, double x2, double y2) {
  return x0 * y1 - y0 * x1 + x1 * y2 - y1 * x2 + x2 * y0 - y2 * x0 < 0;
}

Point2d PublicFunction::OffsetPoint(double x0, double y0, double x1, double y1, double px, double py, double dist,
                                    int side) {
  // atan loses the line's direction, so c1 may fall on either side and IsRightOf decides which
  // candidate is which. Only c1 is tested, so the point must lie nearer to the line than dist. For
  // (0, 0) to (10, 0), point (5, 0) and dist 2, side 0 gives (5, -2).
  const double theta = std::fabs(x0 - x1) < 1e-4 ? 1.5707963 : std::atan((y0 - y1) / (x0 - x1));
  const Point2d c1(px + dist * std::cos(theta + 1.5707963), py + dist * std::sin(theta + 1.5707963));
  const Point2d c2(px + dist * std::cos(theta - 1.5707963), py + dist * std::sin(theta - 1.5707963));
  const bool right = IsRightOf(x0, y0, x1, y1, c1.x, c1.y);
  if (side == 0) return right ? c1 : c2;
  return right ? c2 : c1;
}

// Measures to the infinite line, not the segment. Ends closer than 1e-4 define no direction and
// yield 1000.
double PublicFunction::DistancePointToLine(double px, double py, double x0, double y0, double x1, double y1) {
  const double len = Distance(x0, y0, x1, y1);
  if (len < 1e-4) return 1000.0;
  return std::fabs((px - x0) * (y1 - y0) - (x1 - x0) * (py - y0)) / len;
}

Point2d PublicFunction::Solve2x2(double a, double b, double c, double d, double e, double f) {
  Point2d r;
  // Nearly singular systems are not solved, and r is returned as constructed, with no signal to
  // the caller.
  if (std::fabs(a * e - d * b) > 1e-6) CVar2Dim1Equations(a, b, c, d, e, f).Solve(r.x, r.y);
  return r;
}

// Both bounds are inclusive and indices outside the source are skipped. The source is taken by
// value, so out may be the same vector.
void PublicFunction::CopyRange(std::vector<Point2d> source, int from, int to, std::vector<Point2d>& out) {
  const int n = static_cast<int>(source.size());
  for (int i = from; i <= to; ++i) {
    if (i >= 0 && i < n) out.push_back(source[i]);
  }
}

// The midpoint shortcut means a result above 50 may be less than the true maximum. Coincident ends
// return 1000 from it; BulgeRatio rules them out beforehand.
double PublicFunction::MaxChordDistance(CurveRecordD rec) {
  if (rec.kind != kKindCubic) return 0.0;
  const Point2d a = rec.p[0], b = rec.p[3];
  const Point2d mid = PointOnRecordD(rec, 0.5);
  double best = DistancePointToLine(mid.x, mid.y, a.x, a.y, b.x, b.y);
  // Far enough from its chord already: no need to look further.
  if (best > 50) return best;
  for (double t = 0.0; t < 1.01; t += 0.02) {
    const Point2d q = PointOnRecordD(rec, t);
    best = std::max(best, DistancePointToLine(q.x, q.y, a.x, a.y, b.x, b.y));
  }
  return best;
}

double PublicFunction::BulgeRatio(CurveRecordD rec) {
  const double chord = Length(rec.p[0], EndPointOfRecordD(rec));
  if (chord < 0.1) return 0.0;
  return MaxChordDistance(rec) / chord;
}

// The distance divided by the square root of 2: (0, 0) and (3, 4) cost about 3.54.
double DtwPointCost(Point2d p, Point2d q) {
  const double dx = q.x - p.x, dy = q.y - p.y;
  return std::sqrt((dx * dx + dy * dy) / 2.0);
}

double DtwDistance(const std::vector<Point2d>* a, int n, const std::vector<Point2d>* b, int m, int window) {
  const double kRefused = 100000.0;
  const double kFar = 100000000.0;
  if (a == nullptr || b == nullptr || n < 1 || m < 1) return kRefused;
  if (n > static_cast<int>(a->size()) || m > static_cast<int>(b->size())) return kRefused;
  // Widening by the length difference keeps the final cell inside the band. The check below also
  // keeps the border loops within the table.
  const int band = window + std::abs(n - m);
  if (band > n - 1 || band > m - 1 || n > 250 || m > 250) return kRefused;
  const std::vector<Point2d>& pa = *a;
  const std::vector<Point2d>& pb = *b;
  // Up to 250 x 250 cells: half a megabyte, too much for the stack.
  std::vector<double> table(static_cast<size_t>(n) * m, kFar);
  auto cell = [&table, m](int i, int j) -> double& { return table[static_cast<size_t>(i) * m + j]; };
  cell(0, 0) = 2.0 * DtwPointCost(pa[0], pb[0]);
  for (int i = 1; i <= band; ++i) cell(i, 0) = DtwPointCost(pa[i], pb[0]) + cell(i - 1, 0);
  for (int j = 1; j <= band; ++j) cell(0, j) = DtwPointCost(pa[0], pb[j]) + cell(0, j - 1);
  for (int j = 1; j < m; ++j) {
    const int lo = std::max(1, j - band), hi = std::min(n - 1, j + band);
    for (int i = lo; i <= hi; ++i) {
      const double c = DtwPointCost(pa[i], pb[j]);
      const double up = c + cell(i - 1, j);
      // A diagonal step advances both lists and counts double, as does the first cell. Every
      // path's weights thus sum to n + m, making the final division a weighted mean. Cells outside
      // the band stay at kFar and lose the minimum.
      const double diag = 2.0 * c + cell(i - 1, j - 1);
      const double left = c + cell(i, j - 1);
      cell(i, j) = std::min(std::min(up, diag), left);
    }
  }
  return cell(n - 1, m - 1) / (n + m);
}
