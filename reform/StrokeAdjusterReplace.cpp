// Whole-stroke replacement: strokes of the classes that are never cut into
// parts get the edited shape outright, carried onto each outline by the
// affine map that lays the replacement's key points onto the outline's.

#include <algorithm>
#include <cmath>

#include "analysis/ContourAnalyzer.h"
#include "kernel/CurveTool.h"
#include "library/StrokeShapeDistance.h"
#include "platform/AffineEstimation.h"
#include "reform/StrokeAdjuster.h"

namespace {

// A map whose columns both nearly vanish squashes the shape onto a line:
// the hull points were paired badly, so the extreme points are tried.
constexpr double kDegenerateScale = 0.42;
// Up to this shape distance the shape is close enough to go in by its box
// centre alone.
constexpr double kCloseShapeDistance = 5.0;

std::vector<Point2d> HullKeyPoints(const RecordContour* contour) {
  std::vector<Point2d> points;
  ContourAnalyzer(const_cast<RecordContour*>(contour)).ConvexHullOfStarts(points);
  return points;
}

std::vector<Point2d> ExtremeKeyPoints(const RecordContour* contour) {
  std::vector<Point2d> points;
  if (contour->empty()) return points;
  platform::Rect box;
  ContourAnalyzer(const_cast<RecordContour*>(contour)).ExtremePoints(box, points);
  return points;
}

bool Degenerate(const std::vector<double>& m) {
  auto small = [&m](size_t i) { return i < m.size() && std::fabs(m[i]) < kDegenerateScale; };
  return (small(0) && small(3)) || (small(1) && small(4));
}

// The centre of the box of the flattened contour, from its true extremes:
// the running box of ContourAnalyzer starts its maxima at 0, which would put
// a contour lying at negative coordinates off centre.
Point16 TrueBoxCentre(RecordContour* contour) {
  std::vector<Point2d> points;
  ContourAnalyzer(contour).Flatten(points);
  if (points.empty()) return Point16();
  int left = TruncateTowardZero(points[0].x), right = left;
  int top = TruncateTowardZero(points[0].y), bottom = top;
  for (const Point2d& p : points) {
    const int x = TruncateTowardZero(p.x), y = TruncateTowardZero(p.y);
    if (x < left) left = x;
    if (x > right) right = x;
    if (y < top) top = y;
    if (y > bottom) bottom = y;
  }
  return Point16((left + right) / 2, (top + bottom) / 2);
}

}  // namespace

void StrokeAdjuster::ReplaceByReference(RecordContour* reference, RecordContour* shape) {
  if (!reference || !shape || !outline) return;
  RecordContour copy(*shape);
  if (AffineFromKeyPoints(reference, &copy)) {
    *outline = copy;
    return;
  }
  StrokeShapeDistance distance;
  distance.SetStrokes(outline, shape);
  if (distance.Distance() > kCloseShapeDistance) return;
  const Point16 to = TrueBoxCentre(outline);
  const Point16 from = TrueBoxCentre(shape);
  ContourAnalyzer(shape).Translate(to.X() - from.X(), to.Y() - from.Y());
  *outline = *shape;
}

int StrokeAdjuster::AffineFromKeyPoints(const RecordContour* reference, RecordContour* target) {
  if (!reference || !target || !outline) return 0;
  std::vector<Point2d> ko = HullKeyPoints(outline);
  std::vector<Point2d> kr = HullKeyPoints(reference);
  if (ko.size() != kr.size()) {
    ko = ExtremeKeyPoints(outline);
    kr = ExtremeKeyPoints(reference);
    if (ko.size() != kr.size()) return 0;
  }
  AlignStart(kr, &ko);
  std::vector<double> m;
  platform::EstimateAffineTransformationParameters(&kr, &ko, &m);
  if (Degenerate(m)) {
    std::vector<Point2d> eo = ExtremeKeyPoints(outline);
    std::vector<Point2d> er = ExtremeKeyPoints(reference);
    if (eo.size() == er.size()) {
      AlignStart(er, &eo);
      m.clear();
      platform::EstimateAffineTransformationParameters(&er, &eo, &m);
    }
  }
  double map[6] = {0, 0, 0, 0, 0, 0};
  for (size_t i = 0; i < m.size() && i < 6; ++i) map[i] = m[i];
  CurveTool::TransformRecords(target, map);
  return 1;
}

void StrokeAdjuster::AlignStart(const std::vector<Point2d>& fixed, std::vector<Point2d>* rotated) {
  if (!rotated || fixed.size() != rotated->size() || fixed.empty()) return;
  std::vector<double> edgesFixed;
  CurveTool::EdgeVectorsAt(&fixed, 0, &edgesFixed);
  const int n = static_cast<int>(rotated->size());
  int best = 0;
  double bestSimilarity = -1.0;
  std::vector<double> edges;
  for (int p = 0; p < n; ++p) {
    CurveTool::EdgeVectorsAt(rotated, p, &edges);
    const double s = CurveTool::Similarity4(&edgesFixed, &edges);
    if (s > bestSimilarity) {
      bestSimilarity = s;
      best = p;
    }
  }
  if (best != 0) std::rotate(rotated->begin(), rotated->begin() + best, rotated->end());
}
