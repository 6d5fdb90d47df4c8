#include "library/StrokeShapeDistance.h"

#include <cmath>
#include <cstdint>

#include "analysis/ContourAnalyzer.h"
#include "kernel/Numeric.h"

namespace {

std::vector<Point2d> Samples(const RecordContour* contour) {
  std::vector<Point2d> points;
  // The view only reads the contour.
  ContourAnalyzer(const_cast<RecordContour*>(contour)).ResampleByLength(points, StrokeShapeDistance::kSampleStep);
  return points;
}

double DistanceTo(const Point2d& p, const Point2d& centre) {
  const double dx = p.x - centre.x, dy = p.y - centre.y;
  return std::sqrt(dx * dx + dy * dy);
}

double FoldedAngle(const Point2d& p, const Point2d& centre) {
  const double theta = std::atan2(p.y - centre.y, p.x - centre.x);
  const double turn = StrokeShapeDistance::kFullTurn;
  return std::fmod(std::fmod(theta, turn) + turn, turn);
}

}  // namespace

double StrokeShapeDistance::Distance() const {
  if (!strokeA || !strokeB) return kMissingStroke;
  const std::vector<Point2d> a = Samples(strokeA);
  std::vector<Point2d> b = Samples(strokeB);
  const Point2d ca = Centroid(a), cb = Centroid(b);
  const double dx = ca.x - cb.x, dy = ca.y - cb.y;
  for (Point2d& p : b) p.Set(p.x + dx, p.y + dy);
  const double radius = MaxRadius(a, b, ca);
  return ChiSquare(PolarHistogram(a, ca, radius), PolarHistogram(b, ca, radius));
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
  const double sectorWidth = kFullTurn / kSectors;
  for (const Point2d& p : points) {
    const int ring = TruncateTowardZero(DistanceTo(p, centre) / ringWidth);
    const int sector = TruncateTowardZero(FoldedAngle(p, centre) / sectorWidth);
    // Only a radius smaller than the points' own reach leaves a point
    // outside the rings; it belongs to no bin.
    if (ring < 0 || ring >= kRings || sector < 0 || sector >= kSectors) continue;
    ++bins[ring * kSectors + sector];
  }
  return bins;
}

double StrokeShapeDistance::ChiSquare(const std::vector<int>& a, const std::vector<int>& b) {
  double sum = 0.0;
  for (size_t i = 0; i < a.size(); ++i) {
    const int64_t ai = a[i], bi = i < b.size() ? b[i] : 0;
    // Counts are squared as integers, wide enough never to overflow.
    const int64_t diff = ai - bi;
    sum += static_cast<double>(diff * diff) / (static_cast<double>(ai + bi) + kChiSquareGuard);
  }
  return 0.5 * sum;
}
