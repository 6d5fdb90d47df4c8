#include "library/StrokeShapeDistance.h"

#include <cmath>
#include <cstdint>

#include "analysis/ContourAnalyzer.h"
#include "kernel/Numeric.h"

namespace {

double DistanceTo(const Point2d& p, const Point2d& centre) {
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return std::sqrt(dx * dx + dy * dy);
}

double FoldedAngle(const Point2d& p, const Point2d& centre) {
  const double theta = std::atan2(p.y - centre.y, p.x - centre.x);
  const double turn = StrokeShapeDistance::kFullTurn;
  return std::fmod(std::fmod(theta, turn) + turn, turn);
}

int SectorOf(double foldedAngle) {
  return TruncateTowardZero(foldedAngle / (StrokeShapeDistance::kFullTurn / StrokeShapeDistance::kSectors));
}

double ChiSquareOf(const int* a, std::size_t na, const int* b, std::size_t nb) {
  double sum = 0.0;
  for (std::size_t i = 0; i < na; ++i) {
    const int64_t ai = a[i], bi = i < nb ? b[i] : 0;
    // Counts are squared as integers, wide enough never to overflow.
    const int64_t diff = ai - bi;
    sum += static_cast<double>(diff * diff) / (static_cast<double>(ai + bi) + StrokeShapeDistance::kChiSquareGuard);
  }
  return 0.5 * sum;
}

// A prepared stroke in the second place of a distance is measured around
// its own centroid, while Distance() moves its samples onto the first
// stroke's centroid and measures them there. The two differ by rounding
// only: glyph coordinates stay below 2^17 in magnitude, so each of the few
// additions is off by less than 2^-36 and a radius by well under 1e-9. A
// ring or sector is taken from the prepared values only where that noise
// cannot cross a bin boundary; elsewhere the sample is measured as
// Distance() measures it.
constexpr double kRadiusNoise = 1e-7;      // in glyph units, for the farthest samples
constexpr double kRingMargin = 1e-7;       // in ring widths (at least 2 units each)
constexpr double kSectorMargin = 1e-6;     // in sector widths (about 0.52 radians each)
constexpr double kSteadyRadius = 0.01;     // nearer the centre an angle is noise

bool NearWhole(double q, double margin) {
  const double f = q - std::floor(q);
  return f < margin || f > 1.0 - margin;
}

}  // namespace

double StrokeShapeDistance::Distance() const {
  if (!strokeA || !strokeB) return kMissingStroke;
  const std::vector<Point2d> a = Samples(*strokeA);
  std::vector<Point2d> b = Samples(*strokeB);
  const Point2d ca = Centroid(a), cb = Centroid(b);
  const double dx = ca.x - cb.x, dy = ca.y - cb.y;
  for (Point2d& p : b) p.Set(p.x + dx, p.y + dy);
  const double radius = MaxRadius(a, b, ca);
  return ChiSquare(PolarHistogram(a, ca, radius), PolarHistogram(b, ca, radius));
}

std::vector<Point2d> StrokeShapeDistance::Samples(const RecordContour& stroke) {
  std::vector<Point2d> points;
  // The view only reads the contour.
  ContourAnalyzer(const_cast<RecordContour*>(&stroke)).ResampleByLength(points, kSampleStep);
  return points;
}

StrokeShapeDistance::Prepared StrokeShapeDistance::Prepare(const RecordContour& stroke) {
  Prepared p;
  p.points = Samples(stroke);
  p.centre = Centroid(p.points);
  const std::size_t n = p.points.size();
  p.radius.resize(n);
  p.sector.resize(n);
  p.unsteadySector.resize(n);
  const double sectorWidth = kFullTurn / kSectors;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = DistanceTo(p.points[i], p.centre);
    const double folded = FoldedAngle(p.points[i], p.centre);
    p.radius[i] = r;
    p.sector[i] = SectorOf(folded);
    p.unsteadySector[i] = r < kSteadyRadius || NearWhole(folded / sectorWidth, kSectorMargin);
    if (r > p.maxRadius) p.maxRadius = r;
  }
  for (std::size_t i = 0; i < n; ++i)
    if (p.radius[i] >= p.maxRadius - kRadiusNoise) p.farthest.push_back(static_cast<int>(i));
  return p;
}

double StrokeShapeDistance::Distance(const Prepared& a, const Prepared& b) {
  const Point2d ca = a.centre, cb = b.centre;
  const double dx = ca.x - cb.x, dy = ca.y - cb.y;
  // b's sample i where Distance() puts it.
  auto moved = [&](std::size_t i) { return Point2d(b.points[i].x + dx, b.points[i].y + dy); };

  double radius = a.maxRadius;
  for (int i : b.farthest) {
    const double d = DistanceTo(moved(i), ca);
    if (d > radius) radius = d;
  }
  const double ringWidth = radius / kRings + 2.0;

  int ha[kBins] = {}, hb[kBins] = {};
  for (std::size_t i = 0; i < a.points.size(); ++i) {
    const int ring = TruncateTowardZero(a.radius[i] / ringWidth);
    const int sector = a.sector[i];
    if (ring < 0 || ring >= kRings || sector < 0 || sector >= kSectors) continue;
    ++ha[ring * kSectors + sector];
  }
  for (std::size_t i = 0; i < b.points.size(); ++i) {
    const double q = b.radius[i] / ringWidth;
    int ring = TruncateTowardZero(q), sector = b.sector[i];
    const bool ringSteady = !NearWhole(q, kRingMargin);
    if (!ringSteady || b.unsteadySector[i]) {
      const Point2d p = moved(i);
      if (!ringSteady) ring = TruncateTowardZero(DistanceTo(p, ca) / ringWidth);
      if (b.unsteadySector[i]) sector = SectorOf(FoldedAngle(p, ca));
    }
    if (ring < 0 || ring >= kRings || sector < 0 || sector >= kSectors) continue;
    ++hb[ring * kSectors + sector];
  }
  return ChiSquareOf(ha, kBins, hb, kBins);
}

Point2d StrokeShapeDistance::Centroid(const std::vector<Point2d>& points) {
  if (points.empty()) return Point2d();
  double sx = 0.0, sy = 0.0;
  for (const Point2d& p : points) {
    sx += p.x;
    sy += p.y;
  }
  const double n = static_cast<double>(points.size());
  return Point2d(sx / n, sy / n);
}

std::vector<double> StrokeShapeDistance::RadialDistances(const std::vector<Point2d>& points, Point2d centre) {
  std::vector<double> out;
  out.reserve(points.size());
  for (const Point2d& p : points) out.push_back(DistanceTo(p, centre));
  return out;
}

std::vector<double> StrokeShapeDistance::PolarAngles(const std::vector<Point2d>& points, Point2d centre) {
  std::vector<double> out;
  out.reserve(points.size());
  for (const Point2d& p : points) out.push_back(FoldedAngle(p, centre));
  return out;
}

double StrokeShapeDistance::MaxRadius(const std::vector<Point2d>& a, const std::vector<Point2d>& b, Point2d centre) {
  double radius = 0.0;
  for (const std::vector<Point2d>* set : {&a, &b})
    for (const Point2d& p : *set) {
      const double d = DistanceTo(p, centre);
      if (d > radius) radius = d;
    }
  return radius;
}

std::vector<int> StrokeShapeDistance::PolarHistogram(const std::vector<Point2d>& points, Point2d centre,
                                                     double radius) {
  std::vector<int> bins(kBins, 0);
  // The 2 added to the ring width keeps a point at the full radius inside
  // ring 4 and gives a radius of 0 rings of width 2.
  const double ringWidth = radius / kRings + 2.0;
  for (const Point2d& p : points) {
    const int ring = TruncateTowardZero(DistanceTo(p, centre) / ringWidth);
    const int sector = SectorOf(FoldedAngle(p, centre));
    // Only a radius smaller than the points' own reach leaves a point
    // outside the rings; it belongs to no bin.
    if (ring < 0 || ring >= kRings || sector < 0 || sector >= kSectors) continue;
    ++bins[ring * kSectors + sector];
  }
  return bins;
}

double StrokeShapeDistance::ChiSquare(const std::vector<int>& a, const std::vector<int>& b) {
  return ChiSquareOf(a.data(), a.size(), b.data(), b.size());
}
