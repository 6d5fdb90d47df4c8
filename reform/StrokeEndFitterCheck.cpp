// The checks that keep an end reform from handing over an outline no user
// could accept: a fit through anchors that fix no affine map, and a result
// that runs far off the stroke or drops part of its body.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "kernel/CurveTool.h"
#include "reform/StrokeEndFitter.h"

namespace {

// Far off: this far outside the box of the outline and the part together.
const double kReformReach = 50;
// A point of the old outline within this distance of the result is kept.
const double kKeptTolerance = 3;
// A join this wide (in x or y) is no gap the reform run closes: the splice
// has lost records. The splices leave gaps of a few units.
const int kLostRecordGap = 40;
// The old outline the result may drop: the end it replaces, which the part
// stands for, allowed to have been up to this many times as long as the
// part's own flanks and tip (a user may shorten an end), plus the reach;
// and never more than it keeps, for the body is the larger side of the
// cuts.
const double kDroppedPerPartLength = 3;

struct Box {
  double left = 1e300, top = 1e300, right = -1e300, bottom = -1e300;
  void Add(const Point2d& p) {
    left = std::min(left, p.x);
    top = std::min(top, p.y);
    right = std::max(right, p.x);
    bottom = std::max(bottom, p.y);
  }
  bool Reaches(const Point2d& p, double reach) const {
    return p.x >= left - reach && p.x <= right + reach && p.y >= top - reach && p.y <= bottom + reach;
  }
};

// The points that shape a record: its ends, and a curve's controls, which
// hold the curve within their hull.
int ShapePoints(const CurveRecord& r) {
  if (r.Kind() == kKindCubic) return 4;
  if (r.Kind() == kKindQuadratic) return 3;
  return 2;
}

void AddShape(Box& box, const RecordContour& c) {
  for (const CurveRecord& r : c) {
    for (int i = 0; i < ShapePoints(r); ++i) box.Add(Point2d(r.P(i).X(), r.P(i).Y()));
  }
}

int LargestJoinGap(const RecordContour& c) {
  int worst = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Point16 a = c[i].EndPoint(), b = c[(i + 1) % c.size()].P(0);
    worst = std::max({worst, std::abs(a.X() - b.X()), std::abs(a.Y() - b.Y())});
  }
  return worst;
}

double DistanceToChords(const Point2d& p, const std::vector<Point2d>& chain, const std::vector<bool>& joined) {
  double best = 1e300;
  for (size_t i = 1; i < chain.size(); ++i) {
    if (!joined[i]) continue;
    const Point2d a = chain[i - 1], b = chain[i];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    best = std::min(best, std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy));
    if (best <= kKeptTolerance) break;
  }
  return best;
}

const double kMaxFitStretch = 10;

}  // namespace

bool FitKeepsScale(const double m[6]) {
  // The singular values of the linear part [m0 m1; m3 m4].
  const double a = m[0], b = m[1], c = m[3], d = m[4];
  const double sum = a * a + b * b + c * c + d * d;
  const double det = std::fabs(a * d - b * c);
  const double root = std::sqrt(std::max(0.0, sum * sum - 4 * det * det));
  const double largest = std::sqrt((sum + root) / 2);
  const double smallest = largest > 0 ? det / largest : 0;
  return largest <= kMaxFitStretch && smallest * kMaxFitStretch >= 1;
}

bool ReformStaysInPlace(const RecordContour& before, const RecordContour& part, const RecordContour& after,
                        const Point16* keyPoint) {
  Box box, partBox, reached;
  AddShape(box, before);
  AddShape(partBox, part);
  AddShape(box, part);
  AddShape(reached, after);
  if (!box.Reaches(Point2d(reached.left, reached.top), kReformReach) ||
      !box.Reaches(Point2d(reached.right, reached.bottom), kReformReach)) {
    return false;
  }
  if (LargestJoinGap(after) >= kLostRecordGap) return false;

  // The result as one chain of short chords, record by record.
  std::vector<Point2d> chain;
  std::vector<bool> joined;
  for (const CurveRecord& r : after) {
    std::vector<Point2d> s;
    r.Sample(s, 0.05);
    for (size_t i = 0; i < s.size(); ++i) {
      chain.push_back(s[i]);
      joined.push_back(i > 0);
    }
  }
  double partLength = 0;
  for (size_t k = 1; k < part.size(); ++k) partLength += part[k].PolylineLength();
  // An end reform changes the outline near its end only: beyond the
  // part's own size from the end's key point the body stays as it was.
  const double endReach = std::hypot(partBox.right - partBox.left, partBox.bottom - partBox.top) + kReformReach;
  double dropped = 0, perimeter = 0;
  for (const CurveRecord& r : before) {
    perimeter += r.PolylineLength();
    const double share = r.PolylineLength() / 5;
    for (double t : {0.1, 0.3, 0.5, 0.7, 0.9}) {
      const Point2d p = r.PointAt(t);
      if (DistanceToChords(p, chain, joined) <= kKeptTolerance) continue;
      if (keyPoint && std::hypot(p.x - keyPoint->X(), p.y - keyPoint->Y()) > endReach) return false;
      dropped += share;
    }
  }
  return dropped <= kDroppedPerPartLength * partLength + kReformReach && dropped <= perimeter / 2;
}
