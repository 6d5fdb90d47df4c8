#pragma once
// CornerFinder: the most concave place of a closed contour, the record that
// lies deepest inside the convex hull of the record starts. Turning strokes
// have exactly one such inner corner.

#include <vector>

#include "kernel/CurveRecord.h"

class CornerFinder {
 public:
  explicit CornerFinder(RecordContour* records) : records(records) {}

  // 1 with the index of the contour record at the deepest place; 0 for a
  // null or empty contour. A contour too small for a hull, or a convex one,
  // gives index 0.
  int Find(int& index);
  // starts := the start of every record of the working list, then the hull.
  void Build();
  // hull := the convex hull of starts, in reversed hull order (the turning
  // sense of a stroke outline); empty for 4 starts or fewer.
  void BuildHull();
  // The depth of the deepest working record strictly between hull vertices
  // a and b, and its index; 0 and index unchanged when they are neighbours.
  double Depth(Point16 a, Point16 b, int& index) const;

  const std::vector<Point16>& Starts() const { return starts; }
  const std::vector<Point16>& Hull() const { return hull; }

 private:
  RecordContour* records;
  std::vector<Point16> starts;
  std::vector<Point16> hull;
  // The contour with its bulgy curves split at their largest bulge; what
  // Build, BuildHull and Depth examine.
  RecordContour working;
};
