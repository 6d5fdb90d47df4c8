#include "analysis/ContourNesting.h"

#include <cmath>

#include "analysis/ContourAnalyzer.h"
#include "kernel/CurveTool.h"
#include "kernel/Numeric.h"
#include "platform/Region.h"

Point2d BezierPoint(Point16 p0, Point16 p1, Point16 p2, Point16 p3, double t) {
  const double s = 1.0 - t;
  const double b0 = s * s * s, b1 = 3.0 * t * s * s, b2 = 3.0 * t * t * s, b3 = t * t * t;
  return Point2d(b0 * p0.X() + b1 * p1.X() + b2 * p2.X() + b3 * p3.X(),
                 b0 * p0.Y() + b1 * p1.Y() + b2 * p2.Y() + b3 * p3.Y());
}

namespace {

const RecordContour kNoRecords;

const RecordContour& RecordsOf(const RecordContour* contour) { return contour ? *contour : kNoRecords; }

Point2d CubicPoint(const CurveRecord& r, double t) { return BezierPoint(r.P(0), r.P(1), r.P(2), r.P(3), t); }

Point2d ToPoint2d(Point16 p) { return Point2d(p.X(), p.Y()); }

// Appends P0 of every record and, for the cubics, `count` points from
// first on in steps of step, the parameter accumulated by addition.
void FlattenCubics(const RecordContour* contour, double first, double step, int count,
                   std::vector<Point2d>& points) {
  for (const CurveRecord& r : RecordsOf(contour)) {
    points.push_back(ToPoint2d(r.P(0)));
    if (r.Kind() != kKindCubic) continue;
    double t = first;
    for (int k = 0; k < count; ++k, t += step) points.push_back(CubicPoint(r, t));
  }
}

void ExtendBox(Box16& box, const Point2d& p) {
  if (p.x < box.minX) box.minX = LowBits16(TruncateTowardZero(p.x));
  if (p.y < box.minY) box.minY = LowBits16(TruncateTowardZero(p.y));
  if (p.x > box.maxX) box.maxX = LowBits16(TruncateTowardZero(p.x));
  if (p.y > box.maxY) box.maxY = LowBits16(TruncateTowardZero(p.y));
}

std::vector<platform::IntPoint> AreaPolygon(const RecordContour* contour) {
  std::vector<Point2d> pts;
  ContourNesting::Flatten10(contour, pts);
  std::vector<platform::IntPoint> poly;
  poly.reserve(pts.size());
  for (const Point2d& p : pts) poly.push_back({RoundAddHalf(p.x), RoundAddHalf(p.y)});
  return poly;
}

// One contour as the enclosure test reads it, each measure taken on first
// use and kept, so that Nest measures every contour once however many pairs
// it takes part in.
class Shape {
 public:
  explicit Shape(const RecordContour* contour) : contour_(contour) {}

  const RecordContour* Contour() const { return contour_; }

  const platform::Region& Fill() {
    if (!hasFill_) {
      fill_ = platform::Region::FromPolygon(AreaPolygon(contour_));
      hasFill_ = true;
    }
    return fill_;
  }

  double Area() {
    if (!hasArea_) {
      area_ = Fill().Area();
      hasArea_ = true;
    }
    return area_;
  }

  bool Contains(Point16 p) {
    if (!hasPolygon_) {
      std::vector<Point2d> pts;
      ContourNesting::Flatten5(contour_, pts);
      xs_.reserve(pts.size());
      ys_.reserve(pts.size());
      for (const Point2d& q : pts) {
        xs_.push_back(q.x);
        ys_.push_back(q.y);
      }
      hasPolygon_ = true;
    }
    return CurveTool::PointInPolygon(static_cast<int>(xs_.size()), &xs_, &ys_, p.X(), p.Y());
  }

 private:
  const RecordContour* contour_;
  bool hasFill_ = false, hasArea_ = false, hasPolygon_ = false;
  platform::Region fill_;
  double area_ = 0.0;
  std::vector<double> xs_, ys_;
};

// The enclosure test on two measured contours.
bool Encloses(Shape& outer, Shape& inner) {
  const double ai = inner.Area();
  const double overlap = ai > 0.0 ? platform::Region::Intersect(inner.Fill(), outer.Fill()).Area() : 0.0;
  if (ai > 10.0) {
    if (overlap < 0.98 * ai) return false;
    // Covered all but a sliver: inside, unless the two are one region twice.
    if (overlap > 0.99 * ai) return !(std::fabs(ai - outer.Area()) < 0.001);
  }
  // Small contours, and covers between 98% and 99%, go to a vote of the
  // inner record starts. The bar rises with the record count, since a few
  // starts on the outer edge must not carry a long contour.
  const RecordContour& records = RecordsOf(inner.Contour());
  const int n = static_cast<int>(records.size());
  if (n == 0) return false;
  int inside = 0;
  for (const CurveRecord& r : records)
    if (outer.Contains(r.P(0))) ++inside;
  double bar = 1.0 - 2.1 / n;
  if (bar <= 0.6) bar = 0.6;
  const double share = static_cast<double>(inside) / n;
  if (share > bar) return true;
  return share >= 0.5 && overlap > 0.9 * ai;
}

// Nest into a fresh map of the caller's, which must be empty.
void NestInto(const RecordContourList& contours, std::map<int, std::vector<int>>& groups) {
  const int count = static_cast<int>(contours.size());
  if (count < 2) return;
  std::vector<Box16> boxes(count);
  std::vector<Shape> shapes;
  shapes.reserve(count);
  for (int i = 0; i < count; ++i) {
    ContourNesting::BoundingBox(contours[i], boxes[i]);
    shapes.emplace_back(contours[i]);
  }
  for (int r = 0; r < count; ++r) {
    int outer = -1;
    double outerArea = 0.0;
    for (int c = 0; c < count; ++c) {
      if (c == r || !ContourNesting::BoxInside(boxes[c], boxes[r])) continue;
      if (!Encloses(shapes[c], shapes[r])) continue;
      // The largest enclosing area wins, the first of equal ones. Should
      // every enclosing contour measure 0 cells, the first of them stands.
      const double area = shapes[c].Area();
      if (outer < 0 || area > outerArea) {
        outer = c;
        outerArea = area;
      }
    }
    if (outer >= 0) groups[outer].push_back(r);
  }
}

void StoreGroups(const std::map<int, std::vector<int>>& groups, NestingMap& map) {
  for (const auto& group : groups) {
    std::vector<int>*& slot = map[group.first];
    if (slot)
      *slot = group.second;
    else
      slot = new std::vector<int>(group.second);
  }
}

}  // namespace

void ContourNesting::BoundingBox(const RecordContour* contour, Box16& box) {
  static const double kBoxSteps[] = {0.0, 0.25, 0.5, 0.75, 1.0};
  for (const CurveRecord& r : RecordsOf(contour)) {
    if (r.Kind() == kKindCubic) {
      for (double t : kBoxSteps) ExtendBox(box, CubicPoint(r, t));
    } else {
      ExtendBox(box, ToPoint2d(r.P(0)));
      ExtendBox(box, ToPoint2d(r.P(1)));
    }
  }
}

bool ContourNesting::BoxInside(const Box16& outer, const Box16& inner) {
  return outer.minX <= inner.minX && outer.minY <= inner.minY && inner.maxX <= outer.maxX &&
         inner.maxY <= outer.maxY;
}

void ContourNesting::Flatten10(const RecordContour* contour, std::vector<Point2d>& points) {
  FlattenCubics(contour, 0.0, 0.1, 10, points);
}

void ContourNesting::Flatten5(const RecordContour* contour, std::vector<Point2d>& points) {
  FlattenCubics(contour, 0.2, 0.2, 4, points);
}

double ContourNesting::Area(const RecordContour* contour) {
  return platform::Region::PolygonArea(AreaPolygon(contour));
}

double ContourNesting::IntersectionArea(const RecordContour* a, const RecordContour* b) {
  Shape sa(a), sb(b);
  return platform::Region::Intersect(sa.Fill(), sb.Fill()).Area();
}

bool ContourNesting::PointInside(const RecordContour* contour, Point16 p) { return Shape(contour).Contains(p); }

bool ContourNesting::Inside(const RecordContour* outer, const RecordContour* inner) {
  Shape so(outer), si(inner);
  return Encloses(so, si);
}

void ContourNesting::Nest(const RecordContourList& contours, NestingMap& map) {
  std::map<int, std::vector<int>> groups;
  NestInto(contours, groups);
  StoreGroups(groups, map);
}

void ContourNesting::NestHoles(const RecordContourList& contours, NestingMap& map) {
  std::map<int, std::vector<int>> groups;
  NestInto(contours, groups);
  for (auto& group : groups) {
    std::vector<int> holes;
    for (int i : group.second) {
      // The view only reads the contour.
      if (ContourAnalyzer(const_cast<RecordContour*>(contours[i])).IsCounterClockwise()) holes.push_back(i);
    }
    group.second.swap(holes);
  }
  StoreGroups(groups, map);
}

void ContourNesting::FreeNesting(NestingMap& map) {
  for (auto& entry : map) delete entry.second;
  map.clear();
}
