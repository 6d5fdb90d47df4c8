#pragma once
// Exact intersections of straight and cubic segments in double precision:
// line with line, line with cubic by the real roots of the substituted
// cubic, and (BezierClip.cpp) cubic with cubic by recursive Bezier clipping.
// Result arrays belong to the caller; every operation resets the count.

#include <cstdint>

#include "kernel/IntersectionTolerances.h"
#include "vorlane/Point2d.h"

// The int result of the segment intersections.
enum SegmentIntersectResult : int {
  kSegNone = 0,          // parallel or disjoint; also the normal end of clipping
  kSegCubicDone = 1,     // the cubic-cubic driver finished
  kSegCollinear = 2,     // collinear lines: the ends of their common stretch
  kSegCrossing = 4,      // two lines that are not parallel
  kSegNoRealRoot = 5,    // substituted quadratic with a negative discriminant
  kSegRoots = 6,         // line-cubic roots computed
  kSegOverlap = 9,       // two pieces run along each other (at TolCoord)
  kSegOverlapLoose = 10, // many clip points and the overlap test at 0.25
  kSegTooDeep = 12,      // clipping recursion beyond 12 levels
};

// Room the callers give the intersections: the cubic-cubic path needs nine.
constexpr unsigned kSegmentResultCapacity = 9;

struct ClipCurve;

// A line (P0-P1) or cubic (P0..P3) segment. Plain data: the setters never
// touch isCubic, and only the filter box of IntersectWithFilter reads it.
class CurveSegment {
 public:
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0, x3 = 0, y3 = 0;
  int32_t isCubic = 0;

  void SetLinePoints(double ax0, double ay0, double ax1, double ay1);
  void SetLine(const double p[4]);
  void SetCubicPoints(double ax0, double ay0, double ax1, double ay1, double ax2, double ay2,
                      double ax3, double ay3);
  void SetCubic(const double p[8]);
  void SetIsCubic(int v) { isCubic = v; }

  // A x + B y + C = 0 through P0 and P1.
  void LineEquation(double& a, double& b, double& c) const;
  // x(t) = out[0] t + out[1], y(t) = out[2] t + out[3].
  void LinePolynomial(double out[4]) const;
  // Power-basis coefficients of t^3, t^2, t, 1 per axis.
  void CubicPolynomial(double outX[4], double outY[4]) const;

  static void Sort4Descending(double& a, double& b, double& c, double& d);

  // Both taken as lines P0-P1. Result 0, 2 or 4.
  static int IntersectLineLine(const CurveSegment& a, const CurveSegment& b, double tA[], double tB[],
                               Point2d pts[], unsigned& count);
  // line taken as P0-P1, cubic as P0..P3. Result 6, 5 or that of the chord
  // fallback. At most three crossings.
  static int IntersectLineCubic(const CurveSegment& line, const CurveSegment& cubic, double tL[],
                                double tC[], Point2d pts[], unsigned& count);
  // This segment supplies the filter box, its end points grown by margin.
  // Parameters on line are not kept.
  int IntersectWithFilter(const CurveSegment& line, const CurveSegment& s, double tS[], Point2d pts[],
                          unsigned& count, int sIsCubic, int filter,
                          double margin = IntersectionTolerances::TolEpsilon) const;
  // The parameter and other coordinate of the cubic where x (ParamAtY: y)
  // is met inside [0, 1]. False, with t and the coordinate untouched, when
  // nothing qualifies: callers count that as a mismatch.
  static bool ParamAtX(double x, const CurveSegment& cubic, double& t, double& y);
  static bool ParamAtY(double y, const CurveSegment& cubic, double& t, double& x);

  // Cubic with cubic (BezierClip.cpp): always 1. Writes at most
  // kSegmentResultCapacity points; tA[i] and tB[i] belong to pts[i].
  static int IntersectCubicCubic(const CurveSegment& a, const CurveSegment& b, double tA[], double tB[],
                                 Point2d pts[], unsigned& count);

  // Pieces monotone in x and y and free of inflections; count 0 when this
  // cubic needs no cut. pieceRange, when given, receives each piece's
  // parameter interval on this cubic (two values per piece).
  void SplitAtExtremaAndInflections(CurveSegment pieces[14], unsigned& count,
                                    double pieceRange[28] = nullptr) const;
  // Called on piece a, which is also the reference piece of the point tests.
  int IntersectPieces(const CurveSegment& a, const CurveSegment& b, double tA[9], double tB[9],
                      Point2d pts[9], unsigned& count) const;
  int ClipIntersect(ClipCurve& a, ClipCurve& b, Point2d pts[], unsigned& count, int& overlap,
                    unsigned& depth, int flatA, int flatB) const;
  static int FatLineClip(const CurveSegment& p, const CurveSegment& q, double interval[2]);
  int PointOnCubic(const CurveSegment& p, const CurveSegment& c, double t[2], int useStart,
                   int& usedStart) const;
  static int OverlapTest(const CurveSegment& a, const CurveSegment& b, double tA[2], double tB[2],
                         Point2d pts[2], double tol);
  static int PointOnCurveByAxis(const CurveSegment& p, const CurveSegment& c, double t[2]);
  void SubSegment(double t0, double t1, CurveSegment& out) const;
  static void SubCurveOf(const CurveSegment& c, double t0, double t1, CurveSegment& out);
  static void SplitHalf(const CurveSegment& c, CurveSegment& left, CurveSegment& right);
  static int IsFlat(const CurveSegment& c, double tol);
  static int BoxesOverlap(const CurveSegment& a, const CurveSegment& b);
};
