#pragma once
// Segment fixtures that read as the shape they stand for.

#include <cmath>

#include "kernel/SegmentIntersection.h"

inline CurveSegment Line(double x0, double y0, double x1, double y1) {
  CurveSegment s;
  s.SetLinePoints(x0, y0, x1, y1);
  s.SetIsCubic(0);
  return s;
}

inline CurveSegment Cubic(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                          double y3) {
  CurveSegment s;
  s.SetCubicPoints(x0, y0, x1, y1, x2, y2, x3, y3);
  s.SetIsCubic(1);
  return s;
}

// The arch: up from (0, 0), over y = 75 at t = 0.5, down to (100, 0).
inline CurveSegment Arch() { return Cubic(0, 0, 0, 100, 100, 100, 100, 0); }

// x(t) = 100 t with y a chosen cubic in t: the crossings of a horizontal line
// then sit at x = 100 t, so their parameters read off the drawing.
inline CurveSegment EvenX(double y0, double y1, double y2, double y3) {
  return Cubic(0, y0, 100.0 / 3.0, y1, 200.0 / 3.0, y2, 100, y3);
}

inline double CubicX(const CurveSegment& c, double t) {
  const double s = 1 - t;
  return s * s * s * c.x0 + 3 * s * s * t * c.x1 + 3 * s * t * t * c.x2 + t * t * t * c.x3;
}
inline double CubicY(const CurveSegment& c, double t) {
  const double s = 1 - t;
  return s * s * s * c.y0 + 3 * s * s * t * c.y1 + 3 * s * t * t * c.y2 + t * t * t * c.y3;
}
