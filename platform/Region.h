#pragma once
// Polygon regions: the filled cells of an integer polygon, their
// intersection and their area, for the area measures of contour analysis.
//
// A region is the set of integer points (x, y) that lie inside a polygon by
// the half-open even-odd rule: in row y an edge takes part when
// min(y0, y1) <= y < max(y0, y1) (horizontal edges never do), and each pair
// of sorted crossings xl <= xr covers x from ceil(xl) up to, not including,
// ceil(xr). So an integer rectangle w x h holds exactly w * h cells, a
// zero-width spike holds none, and a cell is inside exactly when its corner
// point passes the even-odd point-in-polygon test. Crossings are computed in
// exact integer arithmetic, so the result never depends on rounding.
//
// The region is held as rows of sorted, disjoint, non-touching spans; it is
// built by one scanline pass with an active edge list, never a bitmap.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// An axis-aligned rectangle of int32 edges; right and bottom are exclusive
// wherever a rectangle stands for cells.
struct Rect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

// A point of two int32: polygon vertices, and the integer centre that
// whole-contour rotation takes.
struct IntPoint {
  int32_t x = 0;
  int32_t y = 0;
};

class Region {
 public:
  // Coordinates beyond this magnitude are refused (the region stays empty),
  // so a stray point can never make one polygon cost millions of rows.
  static constexpr int32_t kCoordinateLimit = 1 << 20;

  // The empty region.
  Region() = default;

  // The even-odd fill of the closed polygon through the points (the last
  // point joins the first; repeated points are harmless). Fewer than three
  // points, or any coordinate beyond the limit, give the empty region.
  static Region FromPolygon(const std::vector<IntPoint>& points);

  // The area of FromPolygon(points) without keeping its cells.
  static double PolygonArea(const std::vector<IntPoint>& points);
  // The same while it stays below stopAt; once the rows counted so far
  // hold stopAt cells the count stops there, and some value not below
  // stopAt comes back. So PolygonArea(points, x) < x exactly when
  // PolygonArea(points) < x, at the cost of the rows up to x only.
  static double PolygonArea(const std::vector<IntPoint>& points, double stopAt);
  // The same, adding the number of rows it counted to *rows.
  static double PolygonArea(const std::vector<IntPoint>& points, double stopAt, int64_t* rows);

  // The cells in both regions.
  static Region Intersect(const Region& a, const Region& b);

  // The number of unit cells covered, as the sum over the spans.
  double Area() const;
  bool IsEmpty() const { return spans_.empty(); }
  bool Contains(int32_t x, int32_t y) const;
  // The smallest rectangle holding every cell; all zero for an empty region.
  Rect Bounds() const;

  // One horizontal run of cells [x0, x1) in row y. Spans are ordered by row,
  // then by x.
  struct Span {
    int32_t y;
    int32_t x0;
    int32_t x1;
  };
  const std::vector<Span>& Spans() const { return spans_; }

 private:
  std::vector<Span> spans_;
};

}  // namespace platform
