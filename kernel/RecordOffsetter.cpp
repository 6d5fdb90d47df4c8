#include "kernel/RecordOffsetter.h"

#include <cmath>

#include "kernel/CurveTool.h"
#include "kernel/FitbezierCurve.h"

Point2d RecordOffsetter::OffsetPoint(double x0, double y0, double x1, double y1, double px, double py, double dist,
                                     int side) {
  const double theta = std::fabs(x0 - x1) < 1e-4 ? 1.5707963 : std::atan((y0 - y1) / (x0 - x1));
  const Point2d q1(px + dist * std::cos(theta + 1.5707963), py + dist * std::sin(theta + 1.5707963));
  const Point2d q2(px + dist * std::cos(theta - 1.5707963), py + dist * std::sin(theta - 1.5707963));
  const bool clockwise = CurveTool::IsClockwise(x0, y0, x1, y1, q1.x, q1.y);
  if (side == 0) return clockwise ? q1 : q2;
  return clockwise ? q2 : q1;
}

void RecordOffsetter::OffsetLine() {
  if (!IsLineKind(record.Kind())) return;
  const Point16 p0 = record.P(0), p1 = record.P(1);
  const Point2d n0 = OffsetPoint(p0.X(), p0.Y(), p1.X(), p1.Y(), p0.X(), p0.Y(), distance, side);
  const Point2d n1 = OffsetPoint(p0.X(), p0.Y(), p1.X(), p1.Y(), p1.X(), p1.Y(), distance, side);
  record.SetPoint(RoundAddHalfPoint(n0), 0);
  record.SetPoint(RoundAddHalfPoint(n1), 1);
}

void RecordOffsetter::OffsetCurve() {
  points.clear();
  Point2d prev = record.PointAt(0);
  // t = 0, 0.01, ... by repeated addition: 101 candidates, the last
  // direction running from t = 1 to t = 1.01.
  for (double t = 0; t < 1.0001;) {
    t += 0.01;
    const Point2d cur = record.PointAt(t);
    const Point2d n = OffsetPoint(prev.x, prev.y, cur.x, cur.y, prev.x, prev.y, distance, side);
    // Drops points where the local step is too short for the distance.
    const double area = prev.x * cur.y - prev.y * cur.x + cur.x * n.y - cur.y * n.x + n.x * prev.y - n.y * prev.x;
    if (std::fabs(area) >= 0.15) points.push_back(n);
    prev = cur;
  }
  CurveRecordD fitted;
  FitbezierCurve fitter(&points);
  fitter.Fit(fitted, 0.1);
  // Too few points for a cubic, or a fit that fell back to a line: there is
  // no offset curve, and the record stays as it was rather than collapsing
  // onto points the fitter never filled.
  if (fitted.kind != kKindCubic) return;
  for (int i = 0; i < 4; ++i)
    record.SetPoint(RoundAddHalfPoint(fitted.p[i]), i);
  // The kind stays, but a quadratic now holds a cubic's four points: read
  // as a quadratic it would end at the second control point.
  if (record.Kind() == kKindQuadratic) record.SetKind(kKindCubic);
}

void RecordOffsetter::GetRecord(CurveRecord* out) const {
  if (out) *out = record;
}
