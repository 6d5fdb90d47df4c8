// ContourAnalyzer: binding, measures and searches.

#include "analysis/ContourAnalyzer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "kernel/CurveTool.h"
#include "platform/MessageSink.h"

namespace {

Point2d ToPoint2d(Point16 p) { return Point2d(p.X(), p.Y()); }


// Kinds 12 to 14 carry their two controls as stored points but the record
// geometry does not evaluate them; where a shape is needed they are read as
// the cubic of those points.
CurveRecord AsEvaluable(CurveRecord r) {
  if (IsTiedCurveKind(r.Kind())) r.SetKind(kKindCubic);
  return r;
}

// Calls add with the flattened points of one record: its start, then nine
// inner samples of a cubic or quadratic, else its P1.
template <typename Add>
void ForEachFlattenedPoint(const CurveRecord& r, Add add) {
  add(ToPoint2d(r.P(0)));
  if (r.Kind() == kKindCubic || r.Kind() == kKindQuadratic) {
    for (int j = 1; j <= 9; ++j) add(r.PointAt(j * 0.1));
  } else {
    add(ToPoint2d(r.P(1)));
  }
}

void AppendFlattened(const CurveRecord& r, std::vector<Point2d>& points) {
  ForEachFlattenedPoint(r, [&points](Point2d p) { points.push_back(p); });
}

// The flattened points of one record as the area measures take them,
// rounded by add one half and truncate. Fewer than three points in all
// measure 0, as two flattened points would.
void AppendAreaPolygon(const CurveRecord& r, std::vector<platform::IntPoint>& poly) {
  ForEachFlattenedPoint(r, [&poly](Point2d p) { poly.push_back({RoundAddHalf(p.x), RoundAddHalf(p.y)}); });
}

// Tells whether every control point of a cubic lies well to one side of
// the infinite line through a cut line's P0 and P1, so that the cubic,
// which stays in the hull of its controls, cannot reach the line. The
// margin covers what the crossing search allows beyond the curve's ends
// (parameters to 1e-4 outside [0, 1], which can carry a point a thousandth
// of the control spread away) and the rounding of its roots, many times
// over. The side products are exact: integer coordinates, products below
// 2^53.
class LineSides {
 public:
  explicit LineSides(const CurveRecord& line)
      : x0_(line.P(0).X()), y0_(line.P(0).Y()), dx_(line.P(1).X() - x0_), dy_(line.P(1).Y() - y0_),
        length_(std::sqrt(dx_ * dx_ + dy_ * dy_)) {}

  bool Clear(const CurveRecord& cubic) const {
    if (!(length_ > 0)) return false;
    double lo = cubic.P(0).X(), hi = lo, bottom = cubic.P(0).Y(), top = bottom;
    double minSide = 0, maxSide = 0;
    for (int i = 0; i < 4; ++i) {
      const double x = cubic.P(i).X(), y = cubic.P(i).Y();
      lo = std::min(lo, x);
      hi = std::max(hi, x);
      bottom = std::min(bottom, y);
      top = std::max(top, y);
      const double side = dx_ * (y - y0_) - dy_ * (x - x0_);
      minSide = i == 0 ? side : std::min(minSide, side);
      maxSide = i == 0 ? side : std::max(maxSide, side);
    }
    const double margin = (16.0 + 0.001 * ((hi - lo) + (top - bottom))) * length_;
    return minSide > margin || maxSide < -margin;
  }

 private:
  double x0_, y0_, dx_, dy_, length_;
};

// The running box of a point list as the contour measures keep it: doubles
// starting at 10000 (minima) and 0 (maxima), every new value truncated to an
// int16. extremes, when given, receives the points of minY, maxX, maxY and
// minX in that order. A side that no point reaches (coordinates beyond 0 to
// 10000) takes the true arg-extreme point, the first on ties.
void RunningBox(const std::vector<Point2d>& pts, platform::Rect& rect, std::vector<Point2d>* extremes) {
  rect = platform::Rect();
  if (pts.empty()) return;
  double minX = 10000, minY = 10000, maxX = 0, maxY = 0;
  int iMinX = -1, iMinY = -1, iMaxX = -1, iMaxY = -1;
  auto keep = [](double v) { return static_cast<double>(LowBits16(TruncateTowardZero(v))); };
  for (int i = 0; i < static_cast<int>(pts.size()); ++i) {
    const Point2d& p = pts[i];
    if (p.x < minX) { minX = keep(p.x); iMinX = i; }
    if (p.y < minY) { minY = keep(p.y); iMinY = i; }
    if (p.x > maxX) { maxX = keep(p.x); iMaxX = i; }
    if (p.y > maxY) { maxY = keep(p.y); iMaxY = i; }
  }
  rect.left = static_cast<int32_t>(minX);
  rect.top = static_cast<int32_t>(minY);
  rect.right = static_cast<int32_t>(maxX);
  rect.bottom = static_cast<int32_t>(maxY);
  if (!extremes) return;
  auto argExtreme = [&pts](auto better) {
    int best = 0;
    for (int i = 1; i < static_cast<int>(pts.size()); ++i)
      if (better(pts[i], pts[best])) best = i;
    return best;
  };
  if (iMinY < 0) iMinY = argExtreme([](const Point2d& a, const Point2d& b) { return a.y < b.y; });
  if (iMaxX < 0) iMaxX = argExtreme([](const Point2d& a, const Point2d& b) { return a.x > b.x; });
  if (iMaxY < 0) iMaxY = argExtreme([](const Point2d& a, const Point2d& b) { return a.y > b.y; });
  if (iMinX < 0) iMinX = argExtreme([](const Point2d& a, const Point2d& b) { return a.x < b.x; });
  extremes->push_back(pts[iMinY]);
  extremes->push_back(pts[iMaxX]);
  extremes->push_back(pts[iMaxY]);
  extremes->push_back(pts[iMinX]);
}

struct Direction {
  Point16 from, to;
};

// The direction in which a record arrives at its end.
Direction Arriving(const CurveRecord& a) {
  if (a.Kind() == kKindCubic && CurveTool::Distance16(a.P(0), a.P(3)) > 10) {
    if (CurveTool::PointDistance(a.P(2).X(), a.P(2).Y(), a.P(3).X(), a.P(3).Y()) < 1) return {a.P(0), a.P(3)};
    return {a.P(2), a.P(3)};
  }
  return {a.P(0), a.P(1)};
}

// The direction in which a record leaves its start.
Direction Leaving(const CurveRecord& b) {
  if (b.Kind() == kKindCubic &&
      CurveTool::PointDistance(b.P(0).X(), b.P(0).Y(), b.P(1).X(), b.P(1).Y()) < 1)
    return {b.P(0), b.P(3)};
  return {b.P(0), b.P(1)};
}

// Cosine of two integer vectors; NaN when either has zero length, so that
// no threshold is ever passed by a direction that does not exist.
double Cosine(double ux, double uy, double vx, double vy) {
  return (ux * vx + uy * vy) / (std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy));
}

// The vertex angle of a cosine in degrees, 0 for (anti)parallel directions.
// Away from +-1 the arc cosine needs no clamping; NaN stays NaN.
double DegreesUnlessParallel(double c) {
  if (std::fabs(std::fabs(c) - 1.0) < 0.01) return 0.0;
  return std::acos(c) * 180.0 / 3.1415;
}

// Twice the signed area of the contour's starts and ten samples of every
// record that is not a line (the orientation polygon).
std::vector<Point2d> OrientationPolygon(const RecordContour& records) {
  std::vector<Point2d> poly;
  for (const CurveRecord& r0 : records) {
    poly.push_back(ToPoint2d(r0.P(0)));
    if (IsLineKind(r0.Kind())) continue;
    const CurveRecord r = AsEvaluable(r0);
    for (int j = 0; j <= 9; ++j) poly.push_back(r.PointAt(j * 0.1));
  }
  return poly;
}

}  // namespace

// ---- Measures -------------------------------------------------------------

void ContourAnalyzer::Flatten(std::vector<Point2d>& points) const {
  if (!records) return;
  for (const CurveRecord& r : *records) AppendFlattened(r, points);
}

void ContourAnalyzer::FlattenRange(std::vector<Point2d>& points, int first, int last) const {
  if (!records) return;
  for (int i = first; i <= last; ++i) AppendFlattened(records->at(i), points);
}

void ContourAnalyzer::BoundingBox(platform::Rect& rect) const {
  std::vector<Point2d> pts;
  Flatten(pts);
  RunningBox(pts, rect, nullptr);
}

void ContourAnalyzer::ExtremePoints(platform::Rect& rect, std::vector<Point2d>& points) const {
  std::vector<Point2d> pts;
  Flatten(pts);
  RunningBox(pts, rect, &points);
}

void ContourAnalyzer::ExactExtremePoints(platform::Rect& rect, std::vector<Point2d>& points) const {
  std::vector<Point2d> pts;
  if (records) {
    for (const CurveRecord& r : *records) {
      pts.push_back(ToPoint2d(r.P(0)));
      if (r.Kind() == kKindCubic) {
        std::vector<double> ts;
        r.CubicExtremaPoints(pts, ts);
      }
    }
  }
  RunningBox(pts, rect, &points);
}

int ContourAnalyzer::IsCounterClockwise() const {
  if (!records) return 0;
  const std::vector<Point2d> poly = OrientationPolygon(*records);
  return CurveTool::PolygonArea2(&poly) > 0 ? 1 : 0;
}

double ContourAnalyzer::RangeSignedArea(int first, int last) const {
  std::vector<Point2d> pts;
  FlattenRange(pts, first, last);
  if (pts.size() < 2) return 0.0;
  for (Point2d& p : pts) p.Set(RoundAddHalf(p.x), RoundAddHalf(p.y));
  return CurveTool::PolygonArea2(&pts);
}

int ContourAnalyzer::IsRangeCounterClockwise(int first, int last) const {
  return RangeSignedArea(first, last) > 0 ? 1 : 0;
}

double ContourAnalyzer::PixelArea() const {
  std::vector<platform::IntPoint> poly;
  if (records)
    for (const CurveRecord& r : *records) AppendAreaPolygon(r, poly);
  return platform::Region::PolygonArea(poly);
}

double ContourAnalyzer::TangentCosine(CurveRecord a, CurveRecord b) {
  const Direction da = Arriving(a), db = Leaving(b);
  return Cosine(da.to.X() - da.from.X(), da.to.Y() - da.from.Y(), db.to.X() - db.from.X(),
                db.to.Y() - db.from.Y());
}

double ContourAnalyzer::JunctionAngle(CurveRecord a, CurveRecord b) {
  const Direction da = Arriving(a), db = Leaving(b);
  const double c = Cosine(da.from.X() - da.to.X(), da.from.Y() - da.to.Y(), db.to.X() - db.from.X(),
                          db.to.Y() - db.from.Y());
  return DegreesUnlessParallel(c);
}

double ContourAnalyzer::AngleBetweenChords(CurveRecord a, CurveRecord b) {
  const Point16 ea = a.EndPoint(), eb = b.EndPoint();
  const double c = Cosine(ea.X() - a.P(0).X(), ea.Y() - a.P(0).Y(), eb.X() - b.P(0).X(), eb.Y() - b.P(0).Y());
  return DegreesUnlessParallel(c);
}

int ContourAnalyzer::IsSmoothJunction(CurveRecord a, CurveRecord b) {
  const Point16 joint = b.P(0);
  Point16 r1;
  if (IsLineKind(a.Kind())) {
    r1 = a.P(0);
  } else if (a.Kind() == kKindCubic) {
    r1 = a.P(2);
  } else {
    r1 = CurveTool::Distance16(a.P(2), joint) > 2 ? a.P(2) : a.P(0);
  }
  Point16 r2 = b.P(1);
  if (b.Kind() == kKindCubic && CurveTool::Distance16(b.P(1), joint) < 2) r2 = b.P(3);
  const double d = 180.0 - CurveTool::VertexAngle16(r1, joint, r2);
  return (d > 15 && d < 161) ? 0 : 1;
}

// ---- Searches -------------------------------------------------------------

int ContourAnalyzer::FindTopmostRecord() const {
  if (!records) return 0;
  int best = 0, bestY = 10000, bestX = 10000;
  for (int i = 0; i < static_cast<int>(records->size()); ++i) {
    const Point16 p = (*records)[i].P(0);
    if (p.Y() < bestY || (p.Y() == bestY && p.X() < bestX)) {
      best = i;
      bestY = p.Y();
      bestX = p.X();
    }
  }
  return best;
}

namespace {

// The first record whose start maximises score, strictly from the initial
// value.
template <typename Score>
int ArgMaxStart(const RecordContour* records, int initial, Score score) {
  if (!records) return 0;
  int best = 0, bestScore = initial;
  for (int i = 0; i < static_cast<int>(records->size()); ++i) {
    const int s = score((*records)[i].P(0));
    if (s > bestScore) {
      bestScore = s;
      best = i;
    }
  }
  return best;
}

}  // namespace

int ContourAnalyzer::FindMaxSumRecord() const {
  return ArgMaxStart(records, -10000, [](Point16 p) { return p.X() + p.Y(); });
}

int ContourAnalyzer::FindMaxDiffRecord() const {
  return ArgMaxStart(records, -10000, [](Point16 p) { return p.X() - p.Y(); });
}

int ContourAnalyzer::FindLeftmostRecord() const {
  return ArgMaxStart(records, -100000, [](Point16 p) { return -p.X(); });
}

int ContourAnalyzer::FindMaxYMinusXRecord() const {
  return ArgMaxStart(records, -10000, [](Point16 p) { return p.Y() - p.X(); });
}

int ContourAnalyzer::FindStartTopThird() const {
  if (!records || records->empty()) return 0;
  platform::Rect box;
  std::vector<Point2d> ext;
  ExtremePoints(box, ext);
  const double h = box.bottom - box.top;
  double limit = box.top + h / 3;
  if (h < 180) limit = box.bottom;

  // The longest of the edges top -> right -> bottom -> left -> top.
  int longest = -1;
  double longestLength = 0;
  for (int k = 0; k < 4; ++k) {
    const Point2d& p = ext[k];
    const Point2d& q = ext[CyclicIndex(k + 1, 4)];
    const double len = CurveTool::PointDistance(p.x, p.y, q.x, q.y);
    if (len > longestLength) {
      longestLength = len;
      longest = k;
    }
  }
  if (longest >= 0) {
    const Point2d& p = ext[longest];
    const Point2d& q = ext[CyclicIndex(longest + 1, 4)];
    if (CurveTool::LineAngle(p.x, p.y, q.x, q.y) < 12 && h < 220) limit = box.bottom;
  }

  int result = -1, bestSum = 10000;
  for (int i = 0; i < static_cast<int>(records->size()); ++i) {
    const Point16 s = (*records)[i].P(0);
    if (s.Y() <= limit && s.X() + s.Y() < bestSum) {
      bestSum = s.X() + s.Y();
      result = i;
    }
  }
  return result;
}

int ContourAnalyzer::FindCorner(int from, int& found, bool backward) const {
  if (!records || records->empty()) return 0;
  const int n = static_cast<int>(records->size());
  int prev = CyclicIndex(from, n);
  for (int k = 1; k <= n - 1; ++k) {
    const int cur = backward ? CyclicIndex(from - k, n) : CyclicIndex(from + k, n);
    const CurveRecord& rp = (*records)[prev];
    const CurveRecord& rc = (*records)[cur];
    // The earlier record of the contour always goes first.
    const double angle = backward ? JunctionAngle(rc, rp) : JunctionAngle(rp, rc);
    bool corner = angle > 10 && angle < 160;
    if (!corner) corner = rc.IsBulgy();
    if (!corner) {
      const double chords = AngleBetweenChords(rp, rc);
      corner = chords > 30 && chords < 150;
    }
    if (corner) {
      found = cur;
      return 1;
    }
    prev = cur;
  }
  return 0;
}

int ContourAnalyzer::IntersectLine(CurveRecord line, int from, int& hit, Point16& point, double& t) const {
  if (!records || records->size() < 2) return 0;
  const int n = static_cast<int>(records->size());
  CurveSegment lineSeg;
  CurveTool::RecordToSegment(line, &lineSeg);
  const LineSides sides(line);
  double best = 10000;
  int found = 0;
  for (int k = 1; k < n; ++k) {
    const int i = CyclicIndex(from + k, n);
    const CurveRecord& r = (*records)[i];
    Point2d crossing;
    double param = 0;
    bool crosses;
    if (r.Kind() == kKindCubic || r.Kind() == kKindQuadratic || IsTiedCurveKind(r.Kind())) {
      // A quadratic crosses as its cubic, a kind 12-14 record as the cubic
      // of its stored points: never as the line P0-P1.
      const CurveRecord curve = r.Kind() == kKindQuadratic ? r.QuadraticToCubic() : AsEvaluable(r);
      // Most records of an outline lie far to one side of a cut line.
      if (sides.Clear(curve)) continue;
      CurveSegment curveSeg;
      CurveTool::RecordToSegment(curve, &curveSeg);
      crosses = CurveTool::FirstSegmentIntersection(lineSeg, curveSeg, &crossing, &param) == 1;
    } else {
      crosses = CurveTool::IntersectLineRecords(line, r, &crossing, &param);
    }
    if (!crosses) continue;
    const Point16 p = RoundAddHalfPoint(crossing);
    const double d = CurveTool::Distance16(line.P(0), p);
    if (d > 10 && d < best) {
      best = d;
      hit = i;
      point = p;
      t = param;
      found = 1;
    }
  }
  return found;
}

double ContourAnalyzer::NearestRecord(Point16 p, int& index, double& t, Point16& foot) const {
  double best = 100000;
  if (!records) return best;
  for (int i = 0; i < static_cast<int>(records->size()); ++i) {
    Point16 f;
    double ft = 0;
    const double d = (*records)[i].DistanceToPoint(p, f, ft);
    if (d < best) {
      best = d;
      index = i;
      t = ft;
      foot = f;
    }
  }
  return best;
}

int ContourAnalyzer::FindRecordByStart(const RecordContour* contour, Point16 p, int& index) {
  if (!contour) return 0;
  for (int i = 0; i < static_cast<int>(contour->size()); ++i) {
    if ((*contour)[i].P(0) == p) {
      index = i;
      return 1;
    }
  }
  return 0;
}

int ContourAnalyzer::IsClosed(int showMessage) const {
  if (!records) return 1;
  const int n = static_cast<int>(records->size());
  for (int i = 0; i < n; ++i) {
    if ((*records)[i].P(0) != (*records)[CyclicIndex(i - 1, n)].EndPoint()) {
      if (showMessage) platform::ShowMessage("轮廓不闭合");
      return 0;
    }
  }
  return 1;
}

int ContourAnalyzer::OppositePoints(int a, int& hit1, int& hit2, Point16& point1, Point16& point2, double& t1,
                                    double& t2) const {
  if (!records || records->empty()) return 0;
  const int n = static_cast<int>(records->size());
  const CurveRecord& ra = records->at(a);
  CurveRecord first, second;
  double bulgeT = 0.5;
  const bool bulgy = ra.IsBulgy();
  if (bulgy) {
    ra.MaxBulge(bulgeT);
    ra.SplitAt(bulgeT, first, second);
  } else {
    first = (*records)[CyclicIndex(a - 1, n)];
    second = ra;
  }
  // Where a normal finds no flank the place stays on record a itself, as a
  // turn that is measured along its own flank is placed: at its bulge, or
  // at its end and then its start.
  hit1 = hit2 = a;
  if (bulgy) {
    t1 = t2 = bulgeT;
    const Point2d b = ra.PointAt(bulgeT);
    point1 = point2 = RoundHalfAwayPoint(b);
  } else {
    t1 = 1.0;
    t2 = 0.0;
    point1 = ra.EndPoint();
    point2 = ra.P(0);
  }

  CurveRecord normal1, normal2;
  second.NormalLineAt(0.1, 300, normal1);
  first.NormalLineAt(0.9, 300, normal2);
  if (!IntersectLine(normal1, a, hit1, point1, t1)) return 0;
  return IntersectLine(normal2, a, hit2, point2, t2);
}

void ContourAnalyzer::FlattenContours(const RecordContourList& contours,
                                      std::vector<std::vector<Point2d>*>& polygons) {
  for (RecordContour* c : contours) {
    std::vector<Point2d>* poly = new std::vector<Point2d>();
    polygons.push_back(poly);
    ContourAnalyzer(c).Flatten(*poly);
  }
}

int ContourAnalyzer::PointInsideOthers(Point16 p, const std::vector<std::vector<Point2d>*>& polygons, int skip) {
  if (polygons.empty()) return 0;
  std::vector<int> hits;
  std::vector<double> xs, ys;
  for (int i = 0; i < static_cast<int>(polygons.size()); ++i) {
    if (i == skip || !polygons[i]) continue;
    xs.clear();
    ys.clear();
    for (const Point2d& q : *polygons[i]) {
      xs.push_back(q.x);
      ys.push_back(q.y);
    }
    if (CurveTool::PointInPolygon(static_cast<int>(xs.size()), &xs, &ys, p.X(), p.Y())) hits.push_back(i);
  }
  if (hits.empty()) return 0;
  if (hits.size() == 1) return 1;
  for (int i : hits)
    if (CurveTool::IsCounterClockwise(polygons[i])) return 0;
  return 1;
}

void ContourAnalyzer::ConvexHullOfStarts(std::vector<Point2d>& points) const {
  points.clear();
  if (!records || records->size() <= 2) return;
  std::vector<Point2d> starts;
  for (const CurveRecord& r : *records) starts.push_back(ToPoint2d(r.P(0)));
  std::vector<Point2d> hull(starts.size() + 1);
  const int count = CurveTool::ConvexHullOfPolyline(starts.data(), static_cast<int>(starts.size()), hull.data());
  for (int i = 0; i < count && i < static_cast<int>(hull.size()); ++i) points.push_back(hull[i]);
}

// ---- Shared by the stroke-location operations -----------------------------

const std::vector<Point16>* ContourAnalyzer::KeyPoints(int strokeClass) const {
  if (!keyPointMap || keyPointMap->empty()) return nullptr;
  auto it = keyPointMap->find(strokeClass);
  if (it == keyPointMap->end() || it->second.empty()) return nullptr;
  return &it->second;
}

bool ContourAnalyzer::Bound(const RecordContour* contour) const {
  return contour && contour == records && !records->empty();
}

bool ContourAnalyzer::WithinSearchSpan() const {
  if (!records || records->empty()) return true;
  int lo[2] = {INT32_MAX, INT32_MAX}, hi[2] = {INT32_MIN, INT32_MIN};
  for (const CurveRecord& r : *records) {
    // The points the record's kind uses: a line's P2 and P3 are no part
    // of it.
    const int used = r.Kind() == kKindCubic || IsTiedCurveKind(r.Kind()) ? 4 : r.Kind() == kKindQuadratic ? 3 : 2;
    for (int i = 0; i < used; ++i) {
      const Point16 p = r.P(i);
      lo[0] = std::min<int>(lo[0], p.X());
      hi[0] = std::max<int>(hi[0], p.X());
      lo[1] = std::min<int>(lo[1], p.Y());
      hi[1] = std::max<int>(hi[1], p.Y());
    }
  }
  return hi[0] - lo[0] <= kMaxSearchSpan && hi[1] - lo[1] <= kMaxSearchSpan;
}

RecordPolygons::RecordPolygons(const RecordContour& outline, SearchWork* work) : work_(work) {
  offsets_.reserve(outline.size() + 1);
  for (const CurveRecord& r : outline) {
    offsets_.push_back(points_.size());
    AppendAreaPolygon(r, points_);
  }
  offsets_.push_back(points_.size());
}

double RecordPolygons::Area() const {
  return platform::Region::PolygonArea(points_, std::numeric_limits<double>::infinity(),
                                       work_ ? &work_->areaRows : nullptr);
}

double RecordPolygons::PieceArea(const CurveRecord& head, int first, int end, const CurveRecord& tail,
                                 double stopAt) {
  scratch_.clear();
  const int n = static_cast<int>(offsets_.size()) - 1;
  AppendAreaPolygon(head, scratch_);
  if (n > 0) {
    for (int i = CyclicIndex(first, n); i != CyclicIndex(end, n); i = CyclicIndex(i + 1, n))
      scratch_.insert(scratch_.end(), points_.begin() + offsets_[i], points_.begin() + offsets_[i + 1]);
  }
  AppendAreaPolygon(tail, scratch_);
  return platform::Region::PolygonArea(scratch_, stopAt, work_ ? &work_->areaRows : nullptr);
}
