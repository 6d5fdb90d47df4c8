#pragma once
// ContourNesting: which contours of a glyph or stroke lie inside which. Every
// contour is assigned to the largest contour that encloses it; enclosure is
// judged by bounding boxes, the cell areas of the filled polygons and their
// intersection, and, where the areas leave it open, a vote of the inner
// contour's record starts.
//
// The object holds nothing; build a throw-away one or call the static
// operations directly. Contours are read, never changed or owned; a null
// contour reads as a contour without records.

#include <map>
#include <vector>

#include "kernel/CurveRecord.h"
#include "vorlane/Point2d.h"

// Outer contour index -> the indices of the contours assigned to it. The
// vectors are new objects that the caller owns (ContourNesting::FreeNesting
// deletes them).
using NestingMap = std::map<int, std::vector<int>*>;

class ContourNesting {
 public:
  // The box of the contour's samples: five points on every cubic (t = 0,
  // 0.25, 0.5, 0.75, 1), P0 and P1 of any other record. A coordinate below
  // a minimum or above a maximum replaces it, truncated; minima start at
  // 10000 and maxima at 0, so a contour without records keeps that box.
  static void BoundingBox(const RecordContour* contour, Box16& box);
  // True when inner lies within outer, edges included.
  static bool BoxInside(const Box16& outer, const Box16& inner);

  // The polygon that areas are measured on: per cubic its P0 and then the
  // points at t = 0, 0.1, ..., 0.9 (the first repeats P0), per other record
  // its P0. Appended, not cleared first.
  static void Flatten10(const RecordContour* contour, std::vector<Point2d>& points);
  // The coarser polygon of the point test: per cubic its P0 and the points
  // at t = 0.2, 0.4, 0.6, 0.8, per other record its P0. Appended.
  static void Flatten5(const RecordContour* contour, std::vector<Point2d>& points);

  // The cell area of the even-odd fill of Flatten10, its points rounded by
  // adding one half and truncating; 0 when no region can be made.
  static double Area(const RecordContour* contour);
  // The cell area of the intersection of the two fills; 0 when it is empty.
  static double IntersectionArea(const RecordContour* a, const RecordContour* b);
  // Whether p lies inside the contour's Flatten5 polygon (even-odd).
  static bool PointInside(const RecordContour* contour, Point16 p);
  // Whether inner lies inside outer. A contour never lies inside an equal
  // copy of itself, and one without records lies inside nothing.
  static bool Inside(const RecordContour* outer, const RecordContour* inner);

  // Fills map[outer] with the contours assigned to each enclosing contour:
  // every contour goes to the largest enclosing one (the first of equal
  // areas), so a contour nested two deep is assigned to the outermost ring,
  // and a contour may be a key and sit in another's vector at once. Keys and
  // their vectors come in increasing index order. Fewer than two contours
  // leave the map untouched. Where the map already holds a key, its vector
  // is refilled in place, so the caller's vector is neither lost nor freed.
  static void Nest(const RecordContourList& contours, NestingMap& map);
  // As Nest, keeping in each vector only the contours that run
  // counter-clockwise (the holes of a glyph outline); a vector left empty
  // stays in the map.
  static void NestHoles(const RecordContourList& contours, NestingMap& map);

  // Deletes every vector of the map and empties it.
  static void FreeNesting(NestingMap& map);
};

// The cubic Bezier with control points p0..p3 at t, in Bernstein form.
Point2d BezierPoint(Point16 p0, Point16 p1, Point16 p2, Point16 p3, double t);
