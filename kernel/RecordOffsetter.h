#pragma once
// RecordOffsetter: moves one outline record sideways, perpendicular to its
// direction: a line by moving both ends along its normal, a curve by
// offsetting sample points and fitting a new cubic through them. Built on the
// stack for one record: construct, run OffsetLine or OffsetCurve once, read
// the result with GetRecord.

#include <vector>

#include "kernel/CurveRecord.h"
#include "vorlane/Point2d.h"

class RecordOffsetter {
 public:
  // side 0: the normal on the side where CurveTool::IsClockwise holds; any
  // other value: the opposite side.
  RecordOffsetter(CurveRecord record, double distance, int side)
      : record(record), distance(distance), side(side) {}

  // Offsets a line record; any other kind is left unchanged.
  void OffsetLine();
  // Offsets a curve record through a refitted cubic, keeping its kind; a
  // quadratic becomes a cubic, as its new points are. When too few offset
  // points survive for a cubic fit, or the fit gives no cubic, the record is
  // kept as it was.
  void OffsetCurve();
  void GetRecord(CurveRecord* out) const;

  // The point dist from (px, py) on the normal of (x0, y0) -> (x1, y1), on
  // the given side.
  static Point2d OffsetPoint(double x0, double y0, double x1, double y1, double px, double py, double dist,
                             int side);

 private:
  CurveRecord record;
  double distance;
  int side;
  std::vector<Point2d> points;
};
