#pragma once
// Cubic-cubic intersection by recursive Bezier clipping with fat lines. Each
// cubic is cut into pieces monotone in x and y and free of inflections, so
// the box of a piece's two ends bounds the whole piece; every pair of
// pieces is clipped against each other, with a test for pieces that run
// along each other. The operations are members of CurveSegment
// (SegmentIntersection.h); this header adds the clipping state.

#include "kernel/SegmentIntersection.h"

// One curve during clipping: its current sub-curve, the interval of that
// sub-curve within its piece, and where its parameters are written (at the
// count shared by both curves).
struct ClipCurve {
  CurveSegment curve;
  double t0 = 0.0;
  double t1 = 1.0;
  double* params = nullptr;
};

// Deepest recursion of the clipping; a pair that needs more gives no point.
constexpr unsigned kClipMaxDepth = 12;
// Above this many points a pair is suspected of running along itself.
constexpr unsigned kClipOverlapCount = 6;
