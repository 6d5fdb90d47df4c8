#pragma once
// StrokeShapeDistance: how unlike two stroke outlines are. Both are sampled
// every 10 units of arc length, the second sample set is moved so that its
// centroid falls on the first one's, each set is counted into a polar
// histogram of 5 rings by 12 sectors around that common centre, and the two
// histograms are compared by a chi-square distance. Two outlines of the same
// shape give 0 wherever they stand; scaling or turning one changes the
// result.

#include <vector>

#include "kernel/CurveRecord.h"
#include "vorlane/Point2d.h"

class StrokeShapeDistance {
 public:
  // The result when a stroke is missing.
  static constexpr double kMissingStroke = 10000.0;
  static constexpr double kSampleStep = 10.0;
  static constexpr int kRings = 5;
  static constexpr int kSectors = 12;
  static constexpr int kBins = kRings * kSectors;
  // Slightly below 2 pi: folded angles stay below it, so the last sector is
  // 11 at most.
  static constexpr double kFullTurn = 6.2831852;
  // Keeps a bin that is empty in both histograms from dividing by zero.
  static constexpr double kChiSquareGuard = 2.2204e-16;

  StrokeShapeDistance() = default;

  // Neither contour is owned or changed; either may be null.
  void SetStrokes(const RecordContour* a, const RecordContour* b) {
    strokeA = a;
    strokeB = b;
  }

  // kMissingStroke when either stroke is null.
  double Distance() const;

  // The arc-length samples Distance() takes of one stroke.
  static std::vector<Point2d> Samples(const RecordContour& stroke);

  // One stroke sampled and measured once, for a stroke that is compared
  // with many others (a distance matrix, a nearest-exemplar search): its
  // samples around their centroid, ordered by radius with running counts
  // per sector, so that a pair counts a ring's samples by two look-ups.
  struct Prepared {
    std::vector<Point2d> points;  // the samples
    Point2d centre;               // their centroid
    std::vector<int> sector;      // each sample's sector around the centre
    double maxRadius = 0.0;
    // Samples within rounding noise of the largest radius.
    std::vector<int> farthest;
    // As the first stroke of a pair: the samples that fall in a sector,
    // radii ascending, and count[k * 12 + s], the samples of sector s
    // among the first k.
    std::vector<double> firstRadius;
    std::vector<int> firstCount;
    // As the second: the same over the samples whose sector is steady
    // (see Prepare), with their sample numbers; the others are measured
    // one by one.
    std::vector<double> secondRadius;
    std::vector<int> secondSample;
    std::vector<int> secondCount;
    std::vector<int> unsteady;
  };
  static Prepared Prepare(const RecordContour& stroke);
  // The same bits as Distance() of the two strokes prepared, without
  // resampling either or taking an angle per sample and pair.
  static double Distance(const Prepared& a, const Prepared& b);

  // The mean point; (0, 0) for no points.
  static Point2d Centroid(const std::vector<Point2d>& points);
  static std::vector<double> RadialDistances(const std::vector<Point2d>& points, Point2d centre);
  // atan2 of the differences to the centre, folded into [0, kFullTurn).
  static std::vector<double> PolarAngles(const std::vector<Point2d>& points, Point2d centre);
  // The largest distance to the centre over both sets, from 0.
  static double MaxRadius(const std::vector<Point2d>& a, const std::vector<Point2d>& b, Point2d centre);
  // kBins counts; bin ring * 12 + sector. Rings are radius / 5 + 2 wide, so
  // every point within radius of the centre has a ring; a point beyond the
  // outermost ring is not counted.
  static std::vector<int> PolarHistogram(const std::vector<Point2d>& points, Point2d centre, double radius);
  // Half the sum over the bins of a of (a - b)^2 / (a + b + guard); a bin
  // that b lacks counts 0 there.
  static double ChiSquare(const std::vector<int>& a, const std::vector<int>& b);

 private:
  const RecordContour* strokeA = nullptr;
  const RecordContour* strokeB = nullptr;
};
