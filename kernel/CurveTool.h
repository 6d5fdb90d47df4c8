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
};

// Record a moved toward record b by f (0 keeps a, 1 reaches b); points
// truncated toward zero.
void BlendRecord(CurveRecord a, CurveRecord b, CurveRecord& out, double f);
// Blends listA[i] toward listB[i]; out stays empty when the sizes differ and
// untouched when either list is null.
void BlendRecords(const RecordContour* listA, const RecordContour* listB, RecordContour& out, double f);
