#pragma once
// The kernel's data-less utility class: point, line and record helpers, text
// and list helpers, the template file reader, root solvers, intersections and
// polygon operations. Never constructed; every member is static and depends
// only on its arguments.
//
// Angles are degrees, and each operation converts with its own value of pi
// (3.14 for line angles, 3.1415 for vertex and vector angles, 1.5707963 for a
// right angle): the values are part of the results.

#include <map>
#include <string>
#include <vector>

#include "kernel/CurveRecord.h"
#include "kernel/SegmentIntersection.h"
#include "kernel/StrokeKeyPointMap.h"
#include "vorlane/Point2d.h"

class CurveTool {
 public:
  CurveTool() = delete;

  // ---- Points and lines (CurveToolLines.cpp) ----------------------------

  static double PointDistance(double x0, double y0, double x1, double y1);
  static double Distance16(Point16 a, Point16 b);
  // Degrees in [0, 180): the direction seen on screen, folded into a half
  // turn; a direction just below the horizontal reads as a small positive
  // angle. 0 for two equal points, 90 for a vertical line.
  static double LineAngle(double x0, double y0, double x1, double y1);
  static double LineAngle16(Point16 a, Point16 b);
  // The turning angle at b between a->b and b->c: 0 for a straight
  // continuation (and for a zero-length leg), 180.0053 for a full reversal.
  static double VertexAngle16(Point16 a, Point16 b, Point16 c);
  static double VertexAngle(double x0, double y0, double x1, double y1, double x2, double y2);
  // The angle between a - b and d - c; 0 when either has length 0.
  static double VectorAngle16(Point16 a, Point16 b, Point16 c, Point16 d);
  // The doubled signed area is at most -0.001.
  static bool IsClockwise(double x0, double y0, double x1, double y1, double x2, double y2);
  static bool IsClockwise16(Point16 a, Point16 b, Point16 c);
  // Distance from p to the segment s0-s1.
  static double SegmentDistance16(Point16 p, Point16 s0, Point16 s1);
  static double SegmentDistance(double px, double py, double s0x, double s0y, double s1x, double s1y);
  // The point dist from (px, py) on the clockwise normal of (x0,y0)->(x1,y1).
  static Point2d OffsetPointClockwise(double x0, double y0, double x1, double y1, double px, double py,
                                      double dist);
  static Point2d MidNormalPoint16(Point16 a, Point16 b, double dist);
  // Where line ab meets line cd; parallel distinct lines give c, coincident d.
  static Point2d IntersectLines16(Point16 a, Point16 b, Point16 c, Point16 d);
  // The same on doubles; serves both.
  static Point2d IntersectLines(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                                double y4);

  // ---- Text, lists and the template table (CurveToolText.cpp) -----------

  // Appends every record of from to to; nothing when either is null.
  static void AppendRecords(const RecordContour* from, RecordContour* to);
  // Deletes every owned contour, then clears the list. Always 1.
  static int DeleteOwnedVectors(RecordContourList* list);
  // Wide text to the 8-bit form the library works in (UTF-8 on this
  // platform). The buffer form writes at most size - 1 bytes, never cutting a
  // character, and always ends with a zero; it returns the bytes written.
  static std::string CStringToAnsi(const std::wstring& text);
  static size_t CStringToAnsi(const std::wstring& text, char* buffer, size_t size);
  // Splits at every delimiter; empty tokens are kept and the remainder is
  // always a token, so an empty text gives one empty token.
  static int SplitString(std::string text, char delimiter, std::vector<std::string>* out);
  // Merges the template file into the table (a line replaces its class's
  // list); a file that cannot be opened leaves the table untouched.
  static void LoadStrokeKeyPoints(std::string path, StrokeKeyPointMap* table);
  static void FreeStrokeKeyPoints(StrokeKeyPointMap* table);
  // Expected part counts of a stroke with this template, keyed 0 heads,
  // 1 tails, 2 hooks, 3 turns (keys of hook ends are left out).
  static void PartCountsFromKeyPoints(const std::vector<Point16>* keyPoints, std::map<int, int>* counts);

  // ---- Roots, intersections, polygons, affine maps ----------------------
  // (members added with the intersection work go here)

  // Real roots of a t^2 + b t + c into r0, r1 (a double root twice); 0 and
  // nothing written when there are none.
  static int SolveQuadratic(double a, double b, double c, double& r0, double& r1);
  // Real roots of coeff[0] t^3 + coeff[1] t^2 + coeff[2] t + coeff[3], not
  // sorted and not limited to [0, 1]. A leading coefficient of exactly 0
  // solves the quadratic; any other cubic reports at least one root, and
  // every root it reports satisfies the polynomial.
  static void SolveCubic(const double coeff[4], double roots[3], int& count);

  // Line kinds fill P0 and P1, a cubic P0..P3; other kinds leave out as it
  // was. isCubic is not written.
  static void RecordToSegment(CurveRecord record, CurveSegment* out);
  // The first crossing on the line within [-1e-4, 1.0001] and on the cubic
  // within (-1e-4, 1.0001]: 1 with point and t (on the cubic), else 0 and the
  // outputs untouched.
  static int FirstSegmentIntersection(CurveSegment line, CurveSegment cubic, Point2d* point, double* t);
  // Two line records that straddle each other: their crossing and its
  // parameter on r2. Outputs untouched when they do not straddle.
  static bool IntersectLineRecords(CurveRecord r1, CurveRecord r2, Point2d* point, double* t2);
  // Each segment's ends lie strictly on opposite sides of the other's line
  // (an end on the line counts only with the other end clockwise).
  static bool SegmentsStraddle(Point16 a, Point16 b, Point16 c, Point16 d);

  // The foot of the perpendicular from p on the line ab; a when a == b.
  static Point2d FootOfPerpendicular(Point16 a, Point16 b, Point16 p);
  // Where the normal to CP at P meets the normal to CQ at Q: the centre of
  // the arc touching CP at P and CQ at Q.
  static Point2d NormalsIntersection(Point2d c, Point2d p, Point2d q);
  static Point2d OffsetPointClockwise16(Point16 a, Point16 b, Point16 p, double dist);
  // c moved dist along a->b, truncated toward zero; c itself when a == b.
  static Point16 PointAlongDirection(Point16 a, Point16 b, Point16 c, double dist);

  // Direction of a->b in degrees, pi taken as 3.14 after adding 3.1415926
  // to a negative arc tangent: up to 180.09, vertical 90.0456.
  static double LineAngleDegrees(Point16 a, Point16 b);
  // The angle between two vectors, pi taken as 3.1415; 0 for a zero vector.
  static double AngleBetweenVectors16(Point16 u, Point16 v);
  // The chords of r1 and r2 lie within 5 degrees (axis-parallel reference)
  // or 45 degrees of refs[0] and refs[1]. 0 without two references.
  static int ChordDirectionsAgree(CurveRecord r1, CurveRecord r2, const std::vector<Point16>* refs);

  // Even-odd test over the first n vertices.
  static bool PointInPolygon(int n, std::vector<double>* xs, std::vector<double>* ys, double px, double py);
  // Twice the signed area; 0 for an empty or missing list.
  static double PolygonArea2(const std::vector<Point2d>* polygon);
  static bool IsCounterClockwise(const std::vector<Point2d>* polygon);
  // Melkman's hull of a simple polyline: writes the hull closed (first point
  // repeated last, room for n + 1 points) and returns its vertex count.
  // Fewer than 3 points come back as their closed copy.
  static int ConvexHullOfPolyline(const Point2d* pts, int n, Point2d* out);
  // Extreme points; the first of equal extremes wins; (0, 0) for no points.
  static Point2d MinXPoint(const std::vector<Point2d>* pts);
  static Point2d MaxXPoint(const std::vector<Point2d>* pts);
  static Point2d MinYPoint(const std::vector<Point2d>* pts);
  static Point2d MaxYPoint(const std::vector<Point2d>* pts);

  // 0 when the sizes differ or a vector is zero.
  static double CosineSimilarity(std::vector<double>* a, std::vector<double>* b);
  // The incoming and outgoing edge vectors at vertex i (wrapped onto the
  // polygon): four values; nothing for an empty polygon.
  static void EdgeVectorsAt(const std::vector<Point2d>* polygon, int i, std::vector<double>* out);
  // Mean cosine similarity of two 4-vectors whole, of their first halves
  // and of their second halves; 0 unless both hold 4 values.
  static double Similarity4(std::vector<double>* a, std::vector<double>* b);

  // out = (m0 x + m1 y + m2, m3 x + m4 y + m5).
  static void AffinePoint(double x, double y, double out[2], const double m[6]);
  // Maps all four points of every record, rounded half away from zero.
  static void TransformRecords(RecordContour* records, const double m[6]);

  // ---- Record intersections (CurveToolRecords.cpp) ----------------------
  // The lists are appended to: t1 receives parameters on r1, t2 on r2, and
  // t1[i], t2[i] are one crossing. 1 when this call found a crossing.
  static int IntersectRecords(CurveRecord r1, CurveRecord r2, std::vector<double>* t1, std::vector<double>* t2);
  static int IntersectLineLineRecords(CurveRecord r1, CurveRecord r2, std::vector<double>* t1,
                                      std::vector<double>* t2);
  static int IntersectLineCubicRecords(CurveRecord line, CurveRecord cubic, std::vector<double>* tLine,
                                       std::vector<double>* tCubic);
  static int IntersectCubicCubicRecords(CurveRecord r1, CurveRecord r2, std::vector<double>* t1,
                                        std::vector<double>* t2);
};

// Record a moved toward record b by f (0 keeps a, 1 reaches b); points
// truncated toward zero.
void BlendRecord(CurveRecord a, CurveRecord b, CurveRecord& out, double f);
// Blends listA[i] toward listB[i]; out stays empty when the sizes differ and
// untouched when either list is null.
void BlendRecords(const RecordContour* listA, const RecordContour* listB, RecordContour& out, double f);
