#include "library/StrokeShapeDistance.h"

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <cstring>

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
    // A bin empty in both adds +0, which leaves the sum's bits alone.
    if (ai + bi == 0) continue;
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
constexpr double kRadiusNoise = 1e-7;      // in glyph units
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

namespace {

// Running counts per sector over the samples in order, 12 per step.
void RunningCounts(const std::vector<int>& order, const std::vector<int>& sector, std::vector<int>* count) {
  const int k = StrokeShapeDistance::kSectors;
  count->assign((order.size() + 1) * k, 0);
  for (std::size_t i = 0; i < order.size(); ++i) {
    std::copy(count->begin() + i * k, count->begin() + (i + 1) * k, count->begin() + (i + 1) * k);
    ++(*count)[(i + 1) * k + sector[order[i]]];
  }
}

// The first position in sorted radii that is not below r.
int FirstAtLeast(const std::vector<double>& radii, double r) {
  return static_cast<int>(std::lower_bound(radii.begin(), radii.end(), r) - radii.begin());
}

// The next double above a positive one, and the one below.
double NextUp(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  ++bits;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
double NextDown(double v) {
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  --bits;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

}  // namespace

StrokeShapeDistance::Prepared StrokeShapeDistance::Prepare(const RecordContour& stroke) {
  Prepared p;
  p.points = Samples(stroke);
  p.centre = Centroid(p.points);
  const std::size_t n = p.points.size();
  std::vector<double> radius(n);
  p.sector.resize(n);
  std::vector<int> counted, steady;
  const double sectorWidth = kFullTurn / kSectors;
  for (std::size_t i = 0; i < n; ++i) {
    const double r = DistanceTo(p.points[i], p.centre);
    const double folded = FoldedAngle(p.points[i], p.centre);
    radius[i] = r;
    p.sector[i] = SectorOf(folded);
    if (r > p.maxRadius) p.maxRadius = r;
    const bool inSector = p.sector[i] >= 0 && p.sector[i] < kSectors;
    if (inSector) counted.push_back(static_cast<int>(i));
    // Moved onto another centre, a sample next to a sector boundary, or on
    // the centre itself, may change sectors by rounding.
    if (inSector && r >= kSteadyRadius && !NearWhole(folded / sectorWidth, kSectorMargin))
      steady.push_back(static_cast<int>(i));
    else
      p.unsteady.push_back(static_cast<int>(i));
  }
  for (std::size_t i = 0; i < n; ++i)
    if (radius[i] >= p.maxRadius - kRadiusNoise) p.farthest.push_back(static_cast<int>(i));

  auto byRadius = [&radius](int x, int y) { return radius[x] < radius[y]; };
  std::stable_sort(counted.begin(), counted.end(), byRadius);
  std::stable_sort(steady.begin(), steady.end(), byRadius);
  for (int i : counted) p.firstRadius.push_back(radius[i]);
  RunningCounts(counted, p.sector, &p.firstCount);
  for (int i : steady) p.secondRadius.push_back(radius[i]);
  p.secondSample = steady;
  RunningCounts(steady, p.sector, &p.secondCount);
  return p;
}

double StrokeShapeDistance::Distance(const Prepared& a, const Prepared& b) {
  const Point2d ca = a.centre, cb = b.centre;
  const double dx = ca.x - cb.x, dy = ca.y - cb.y;
  // b's sample i where Distance() puts it.
  auto moved = [&](int i) { return Point2d(b.points[i].x + dx, b.points[i].y + dy); };

  double radius = a.maxRadius;
  for (int i : b.farthest) {
    const double d = DistanceTo(moved(i), ca);
    if (d > radius) radius = d;
  }
  const double ringWidth = radius / kRings + 2.0;

  // reach[r] is the least distance at which trunc(distance / ringWidth)
  // becomes r + 1. Division is monotonic, so a distance lies in ring r
  // exactly when it reaches reach[r - 1] and not reach[r]: the division's
  // very ring without a division per sample. Ring 5 lies outside.
  double reach[kRings];
  for (int r = 1; r <= kRings; ++r) {
    double t = r * ringWidth;
    while (t / ringWidth >= r) t = NextDown(t);
    while (t / ringWidth < r) t = NextUp(t);
    reach[r - 1] = t;
  }
  auto ringOf = [&reach](double d) {
    int ring = 0;
    for (double t : reach) ring += d >= t;
    return ring;
  };

  int ha[kBins] = {}, hb[kBins] = {};
  // The first stroke's samples stand where Distance() measures them.
  for (int r = 0, from = 0; r < kRings; ++r) {
    const int to = FirstAtLeast(a.firstRadius, reach[r]);
    for (int s = 0; s < kSectors; ++s) ha[r * kSectors + s] = a.firstCount[to * kSectors + s] - a.firstCount[from * kSectors + s];
    from = to;
  }
  // The second stroke's, measured around its own centre, keep their ring
  // where rounding noise cannot carry them across a ring's reach; those
  // next to a reach, and those of unsteady sector, are measured as
  // Distance() measures them.
  auto countMoved = [&](int i, bool sectorSteady) {
    const Point2d p = moved(i);
    const int ring = ringOf(DistanceTo(p, ca));
    const int sector = sectorSteady ? b.sector[i] : SectorOf(FoldedAngle(p, ca));
    if (ring < kRings && sector >= 0 && sector < kSectors) ++hb[ring * kSectors + sector];
  };
  for (int r = 0, from = 0; r < kRings; ++r) {
    const int near = FirstAtLeast(b.secondRadius, reach[r] - kRadiusNoise);
    const int past = FirstAtLeast(b.secondRadius, reach[r] + kRadiusNoise);
    for (int s = 0; s < kSectors; ++s)
      hb[r * kSectors + s] += b.secondCount[near * kSectors + s] - b.secondCount[from * kSectors + s];
    for (int k = near; k < past; ++k) countMoved(b.secondSample[k], true);
    from = past;
  }
  for (int i : b.unsteady) countMoved(i, false);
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
