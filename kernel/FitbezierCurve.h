#pragma once
// Least-squares fitting of one line or one cubic to a list of points, and
// the merge of two consecutive records into one by refitting.

#include <array>
#include <vector>

#include "kernel/CurveRecord.h"
#include "vorlane/Point2d.h"

double BernsteinB0(double t);
double BernsteinB1(double t);
double BernsteinB2(double t);
double BernsteinB3(double t);

class FitbezierCurve {
 public:
  // The points are not copied: they must outlive the fitter.
  explicit FitbezierCurve(const std::vector<Point2d>* points) : points_(points) {}
  virtual ~FitbezierCurve() {}

  // The line from the first to the last point, when the points' rms
  // deviation from it is below tolerance; out untouched otherwise.
  bool FitLine(CurveRecordD& out, double tolerance);
  // A cubic refined over five rounds of reparameterisation, or the line
  // from the first to the last point when no cubic can be solved. Nothing
  // for fewer than 4 points. The tolerance is not used.
  void Fit(CurveRecordD& out, double tolerance);
  // The least-squares cubic through the first and last point for the given
  // parameters (one per point); false, out untouched, when n < 4 or a
  // system is singular.
  bool FitCubic(const double* params, CurveRecordD& out);

  // New parameters for the points on the cubic curve[0..3].
  static void Reparameterize(const std::vector<Point2d>& points, const Point2d curve[4], double* params);
  // The first of the nearest samples.
  static int NearestSampleIndex(const std::vector<Point2d>& samples, Point2d p);
  // The t nearest to p searched from t0 in steps of 0.005 up to (just
  // past) t1.
  static double RefineParam(const Point2d curve[4], double t0, double t1, Point2d p);
  // Cumulative chord lengths scaled to [0, 1]; i / (n - 1) when all points
  // coincide. Returns the number of points; writes nothing for fewer than 2.
  static int ChordLengthParams(const std::vector<Point2d>& points, double* params);

 private:
  const std::vector<Point2d>* points_;
};

// {A, B, C} of the line A x + B y + C = 0 through both points.
std::array<double, 3> LineThroughPoints(double x0, double y0, double x1, double y1);

// The largest distance of the pairs a[i], b[i]; 100 when a has 3 or more
// points more than b.
double MaxPairDistance(const std::vector<Point2d>& a, const std::vector<Point2d>& b);

// Fits one record through resamples of a and b; 1 with merged when the fit
// stays within 4 units of them, else 0. A line result has P2 and P3 (0, 0).
int MergeByRefit(CurveRecord a, CurveRecord b, CurveRecord& merged);

// Merges a and the record b that follows it into out: 1 on success, 0 (out
// unchanged) when the merge is rejected. The result starts exactly at a's
// start and ends exactly at b's end.
int MergeRecords(CurveRecord a, CurveRecord b, CurveRecord* out);
