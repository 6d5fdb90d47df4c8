// Corner and width adjustment: before a turn shape is placed on an outline
// the working stroke is made to match the turn piece cut from that outline,
// in the turning angle of its corner (by blending the turn's two variants)
// and in the widths of its two arms (by offsetting).

#include <algorithm>
#include <cmath>

#include "analysis/ContourAnalyzer.h"
#include "analysis/CornerFinder.h"
#include "kernel/CurveTool.h"
#include "kernel/Numeric.h"
#include "reform/BoldThinCircle.h"
#include "reform/StrokeAdjuster.h"

namespace {

// Bulge below which a record reads as flat at a corner.
constexpr double kFlatCornerBulge = 0.15;
// Halvings after which a blend search whose bracketing angles do not come
// together (a corner angle that jumps where two points meet) gives up.
constexpr int kMaxBlendHalvings = 64;

// Overwrites the records of [first, last) with the offset run, in order, as
// far as both reach; returns how many were written.
int WriteBackRun(RecordContour& contour, int first, int last, const std::vector<CurveRecord>& run) {
  int written = 0;
  for (int i = first; i < last && written < static_cast<int>(run.size()); ++i, ++written)
    contour[i] = run[written];
  return written;
}

}  // namespace

int StrokeAdjuster::AdjustCornerAndWidths() {
  double dw1 = 0.0;
  double dw2 = 0.0;
  double dAngle = 0.0;
  CompareCorners(turnPiece, workingStroke, &dw1, &dw2, &dAngle);
  if (std::fabs(dAngle) > 5.0) {
    RecordContour blended;
    if (!AdjustCorner(&blended)) return 0;
    // A blend can only be needed when there was a working stroke to compare.
    workingStroke->assign(blended.begin(), blended.end());
    ContourAnalyzer view(workingStroke);
    if (!view.FindStrokeEnds(workingFirstCut, workingSecondCut)) return 0;
  }
  CompareCorners(turnPiece, workingStroke, &dw1, &dw2, &dAngle);
  if (std::fabs(dw1) > 1.0 || std::fabs(dw2) > 1.0) AdjustArmWidths(&dw1, &dw2);
  return 1;
}

void StrokeAdjuster::CompareCorners(RecordContour* piece, RecordContour* shape, double* dw1, double* dw2,
                                    double* dAngle) {
  if (!piece || !shape) return;
  *dw1 = 0.0;
  *dw2 = 0.0;
  *dAngle = 0.0;
  std::vector<Point16> piecePoints, shapePoints;
  std::vector<double> pieceValues, shapeValues;
  CornerFeatures(piece, &piecePoints, &pieceValues);
  CornerFeatures(shape, &shapePoints, &shapeValues);
  if (piecePoints.size() != 3 || shapePoints.size() != 3) return;
  *dw1 = (pieceValues[0] - shapeValues[0]) / 2.0;
  *dw2 = (pieceValues[1] - shapeValues[1]) / 2.0;
  *dAngle = pieceValues[2] - shapeValues[2];
}

int StrokeAdjuster::CornerFeatures(RecordContour* shape, std::vector<Point16>* points,
                                   std::vector<double>* values) {
  if (!shape || shape->size() < 2) return 0;
  ContourAnalyzer view(shape);
  int firstCut = 0;
  int secondCut = 0;
  if (!view.FindStrokeEnds(firstCut, secondCut)) return 0;
  CornerFinder finder(shape);
  int c0 = 0;
  if (!finder.Find(c0)) return 0;

  const RecordContour& r = *shape;
  const int n = static_cast<int>(r.size());
  double bulgeT = 0.0;
  // One bulge, of the corner record, serves both smoothness tests.
  const double bulge = r[c0].MaxBulge(bulgeT);
  const int s1 = ContourAnalyzer::IsSmoothJunction(r[CyclicIndex(c0 - 1, n)], r[c0]);
  const int c = (s1 == 1 && bulge < kFlatCornerBulge) ? CyclicIndex(c0 - 1, n) : c0;
  const CurveRecord& beforeC = r[CyclicIndex(c - 1, n)];
  const int s2 = ContourAnalyzer::IsSmoothJunction(beforeC, r[c]);
  if (s2 == 1 && bulge < kFlatCornerBulge) return 0;

  Point16 before, corner;
  const Point16 after = r[c0].EndPoint();
  if (s2 == 1) {
    // The corner is a curve record: its tip, or where the arms would meet
    // when either side keeps a sharp corner.
    before = r[c].P(0);
    if (workingCornerSharp == 1 || outlineJunctionSharp == 1) {
      const CurveRecord& afterC = r[CyclicIndex(c + 1, n)];
      const Point2d a0 = beforeC.PointAt(0.9), a1 = beforeC.PointAt(1.0);
      const Point2d b0 = afterC.PointAt(0.0), b1 = afterC.PointAt(0.1);
      corner = TruncatePoint(CurveTool::IntersectLines(a0.x, a0.y, a1.x, a1.y, b0.x, b0.y, b1.x, b1.y));
    } else {
      corner = TruncatePoint(r[c0].PointAt(bulgeT));
    }
  } else {
    before = beforeC.P(0);
    corner = r[c].P(0);
  }
  points->push_back(before);
  points->push_back(corner);
  points->push_back(after);
  values->push_back(r[firstCut].PolylineLength());
  values->push_back(r[secondCut].PolylineLength());
  values->push_back(180.0 - CurveTool::VertexAngle16(before, corner, after));
  return 1;
}

int StrokeAdjuster::AdjustCorner(RecordContour* out) {
  if (!turnVariantA || !turnVariantB || !turnPiece || !out) return 0;
  // The feature search rotates the variants; the blend keeps their order.
  const RecordContour copyA(*turnVariantA);
  const RecordContour copyB(*turnVariantB);
  std::vector<Point16> pointsA, pointsB, piecePoints;
  std::vector<double> valuesA, valuesB, pieceValues;
  CornerFeatures(turnVariantA, &pointsA, &valuesA);
  CornerFeatures(turnVariantB, &pointsB, &valuesB);
  CornerFeatures(turnPiece, &piecePoints, &pieceValues);
  if (pointsA.size() != 3 || pointsB.size() != 3 || piecePoints.size() != 3) return 0;
  int ok = 0;
  const double t = FindBlendForAngle(pointsA, pointsB, pieceValues[2], &ok);
  if (ok != 1) return 0;
  BlendRecords(&copyA, &copyB, *out, t);
  return 1;
}

double StrokeAdjuster::FindBlendForAngle(const std::vector<Point16>& pointsA, const std::vector<Point16>& pointsB,
                                         double target, int* ok) {
  if (pointsA.size() != 3 || pointsB.size() != 3) return 0.0;
  double angA = 180.0 - CurveTool::VertexAngle16(pointsA[0], pointsA[1], pointsA[2]);
  double angB = 180.0 - CurveTool::VertexAngle16(pointsB[0], pointsB[1], pointsB[2]);
  if (std::fabs(angA - target) < 1.0) {
    *ok = 1;
    return 0.0;
  }
  if (std::fabs(angB - target) < 1.0) {
    *ok = 1;
    return 1.0;
  }
  if (target <= angA || target >= angB) {
    *ok = 0;
    return 0.0;
  }
  const CurveRecord tracks[3] = {CurveRecord(kKindLine, pointsA[0], pointsB[0]),
                                 CurveRecord(kKindLine, pointsA[1], pointsB[1]),
                                 CurveRecord(kKindLine, pointsA[2], pointsB[2])};
  double lo = 0.0;
  double hi = 1.0;
  double t = 0.0;
  int halvings = 0;
  while (std::fabs(angA - angB) >= 1.0) {
    if (halvings++ == kMaxBlendHalvings) {
      *ok = 0;
      return t;
    }
    t = (lo + hi) / 2.0;
    const Point2d p0 = tracks[0].PointAt(t), p1 = tracks[1].PointAt(t), p2 = tracks[2].PointAt(t);
    const double c = 180.0 - CurveTool::VertexAngle(p0.x, p0.y, p1.x, p1.y, p2.x, p2.y);
    if (target < c) {
      hi = t;
      angB = c;
    } else {
      lo = t;
      angA = c;
    }
  }
  *ok = 1;
  return t;
}

int StrokeAdjuster::SelectSegments(std::vector<int>* segments) {
  if (!workingStroke || workingStroke->empty()) return 0;
  const RecordContour& r = *workingStroke;
  const int n = static_cast<int>(r.size());
  const int start = workingEndsCounterClockwise == 1 ? workingSecondCut : workingFirstCut;
  const int end = workingEndsCounterClockwise == 1 ? n : workingSecondCut;
  for (int i = start + 2; i < end && i < n; ++i) {
    double t = 0.0;
    if (ContourAnalyzer::IsSmoothJunction(r[i - 1], r[i]) == 0) segments->push_back(i);
    const double angle = ContourAnalyzer::AngleBetweenChords(r[i - 1], r[i]);
    if (r[i - 1].MaxBulge(t) < 0.1 && r[i].MaxBulge(t) < 0.1 && angle > 20.0 && angle < 160.0)
      segments->push_back(i);
    if (r[i].MaxBulge(t) > 0.25) segments->push_back(i);
    if (segments->size() == 2) break;
  }
  return segments->empty() ? 0 : 1;
}

void StrokeAdjuster::AdjustArmWidths(double* dw1, double* dw2) {
  if (!workingStroke) return;
  if (std::fabs(*dw1) < 1.0 && std::fabs(*dw2) < 1.0) return;
  if (std::fabs(*dw1) > 1.0 && std::fabs(*dw2) > 1.0 && (*dw1 > 0.0) == (*dw2 > 0.0)) {
    const double d = std::min(std::fabs(*dw1), std::fabs(*dw2));
    BoldThinCircle offsetter(*workingStroke, d, *dw1 < 0.0 ? 0 : 1);
    RecordContour offset;
    offsetter.OffsetContour(offset);
    // An offset that gives nothing keeps the stroke rather than losing it.
    if (!offset.empty()) workingStroke->swap(offset);
    *dw1 += *dw1 > 0.0 ? -d : d;
    *dw2 += *dw2 > 0.0 ? -d : d;
    if (std::fabs(*dw1) < 1.0 && std::fabs(*dw2) < 1.0) return;
  }
  std::vector<int> segments;
  if (!SelectSegments(&segments)) return;
  const int s0 = segments.front();
  const int sL = segments.back();
  const bool ccw = workingEndsCounterClockwise == 1;

  // Offsets [first, last) of the working stroke by |2 dw| and writes the run
  // back; both neighbours then join it: `next` starts at the run's end and
  // the record before the run ends at its start. A run that begins just
  // after an end cut joins that cut record too, or the cut would keep its
  // old length and the contour would open between the cut and the moved
  // flank.
  auto offsetArm = [&](double dw, int first, int last, int next) {
    RecordContour& r = *workingStroke;
    const int n = static_cast<int>(r.size());
    BoldThinCircle offsetter(r, std::fabs(2.0 * dw), dw < 0.0 ? 0 : 1);
    RecordContour run;
    offsetter.OffsetSegmentRange(first, last, run);
    const int written = WriteBackRun(r, first, std::min(last, n), run);
    if (written == 0) return;
    r[CyclicIndex(next, n)].SetPoint(CubicOrLineEnd(run[written - 1]), 0);
    if (first > 0) SetRecordEnd(r[first - 1], run[0].P(0));
  };

  if (std::fabs(*dw1) > 1.0) {
    const int n = static_cast<int>(workingStroke->size());
    if (ccw)
      offsetArm(*dw1, s0, n, 0);
    else
      offsetArm(*dw1, workingFirstCut + 1, sL, sL);
  }
  if (std::fabs(*dw2) > 1.0) {
    if (ccw)
      offsetArm(*dw2, workingSecondCut + 1, sL, sL);
    else
      offsetArm(*dw2, s0, workingSecondCut, workingSecondCut);
  }
}
