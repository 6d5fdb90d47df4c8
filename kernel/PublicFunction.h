#pragma once
// Sampling, straight extensions, offset points and bulge measures on double
// records, and the banded warping distance of two polylines. No member uses
// object state: all are static, so they are called with or without an
// object (the weight changer derives from this class and calls them on
// itself).

#include <array>
#include <vector>

#include "kernel/CurveRecord.h"
#include "vorlane/Point2d.h"

class PublicFunction {
 public:
  PublicFunction() {}
  virtual ~PublicFunction() {}

  static double Distance(double x1, double y1, double x2, double y2);
  // {A, B, C} with A x + B y + C = 0 through both points: {1, 0, -x0} for a
  // vertical line (|x0 - x1| < 1e-6), else {k, -1, y0 - k x0}.
  static std::array<double, 3> LineCoefficients(double x0, double y0, double x1, double y1);
  // The cubic Bernstein form, weights in expanded power form. Inline: the
  // fitter evaluates it tens of thousands of times per fit.
  static Point2d PointOnCubicRecordD(Point2d p0, Point2d p1, Point2d p2, Point2d p3, double t) {
    const double t2 = t * t, t3 = t2 * t;
    const double b0 = -t3 + 3.0 * t2 - 3.0 * t + 1.0;
    const double b1 = 3.0 * t3 - 6.0 * t2 + 3.0 * t;
    const double b2 = -3.0 * t3 + 3.0 * t2;
    const double b3 = t3;
    return Point2d(b0 * p0.x + b1 * p1.x + b2 * p2.x + b3 * p3.x, b0 * p0.y + b1 * p1.y + b2 * p2.y + b3 * p3.y);
  }
  // (1 - t) P0 + t P1; P2 and P3 are not read.
  static Point2d PointOnLine(Point2d p0, Point2d p1, Point2d p2, Point2d p3, double t);
  // P3 for kind 2, else P1.
  static Point2d EndPointOfRecordD(CurveRecordD rec);

  // Appends the point at t = 0, step, 2 step, ... while t <= 1.0001.
  static void SampleRecord(std::vector<Point2d>& out, const CurveRecordD* rec, double step);
  // P0, the 100 points at t = 0 ... 0.99, then the end point.
  static void SampleRecordWithEnds(CurveRecordD rec, std::vector<Point2d>& out);
  // 101 samples, then the end extended and the start extended by length.
  static void SampleAndExtend(CurveRecordD rec, std::vector<Point2d>& out, double length);
  // Appends end + s d for s = length/50, 2 length/50, ... while s <= length,
  // d the unit direction leaving the record's end.
  static void ExtendEnd(CurveRecordD rec, Point2d end, std::vector<Point2d>& out, double length);
  // Puts start + s d (s < length, strictly) before everything in out, the
  // farthest first, d the unit direction leaving the record's start.
  static void ExtendStart(CurveRecordD rec, Point2d start, std::vector<Point2d>& out, double length);

  // The doubled signed area of the triangle is negative (no tolerance).
  static bool IsRightOf(double x0, double y0, double x1, double y1, double x2, double y2);
  // The point dist from (px, py) on the normal of the line; side 0 takes the
  // candidate right of the line, any other side the other one.
  static Point2d OffsetPoint(double x0, double y0, double x1, double y1, double px, double py, double dist,
                             int side);
  // 1000 for a line shorter than 1e-4.
  static double DistancePointToLine(double px, double py, double x0, double y0, double x1, double y1);
  // a x + b y + c = 0, d x + e y + f = 0; (0, 0) when |a e - d b| <= 1e-6.
  static Point2d Solve2x2(double a, double b, double c, double d, double e, double f);
  // Appends source[from] ... source[to], skipping indices outside source.
  static void CopyRange(std::vector<Point2d> source, int from, int to, std::vector<Point2d>& out);

  // The largest distance of a cubic from the line of its chord; 0 for
  // other kinds.
  static double MaxChordDistance(CurveRecordD rec);
  // MaxChordDistance over the chord length; 0 for a chord below 0.1.
  static double BulgeRatio(CurveRecordD rec);
};

// sqrt(|q - p|^2 / 2), the cost of matching p with q.
double DtwPointCost(Point2d p, Point2d q);

// The dynamic-time-warping distance of the first n points of a and the
// first m of b within a band of window + |n - m|, divided by n + m.
// 100000.0 when the band does not fit, either polyline is empty, longer
// than 250 points or longer than its vector.
double DtwDistance(const std::vector<Point2d>* a, int n, const std::vector<Point2d>* b, int m, int window);
