// The intersection of two records of any kinds. Input: the coding byte, then
// two records. Every crossing comes as a pair of finite parameters; each
// puts its record on the other record, and both at nearly the same place.

#include <algorithm>
#include <cmath>
#include <vector>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "kernel/CurveTool.h"

namespace {

// Crossings are whole-unit points found within about a unit of each curve,
// but their parameters carry the clipping's slack, which a curve with
// int16-range controls turns into many units (share of the extent).
double Allowed(const CurveRecord& a, const CurveRecord& b, double share) {
  int lo = 32767, hi = -32768;
  for (const CurveRecord* r : {&a, &b})
    for (int i = 0; i < 4; ++i)
      for (int v : {r->P(i).X(), r->P(i).Y()}) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
  return 4.0 + share * (hi - lo);
}

double SegmentDistance(const Point2d& p, const Point2d& a, const Point2d& b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double s = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0.0;
  s = std::min(1.0, std::max(0.0, s));
  return std::hypot(a.x + s * dx - p.x, a.y + s * dy - p.y);
}

// The distance of p from the record, over 512 chords of it.
double DistanceFrom(const CurveRecord& r, const Point2d& p) {
  constexpr int kChords = 512;
  const int chords = IsLineKind(r.Kind()) ? 1 : kChords;
  double best = INFINITY;
  Point2d prev = r.PointAt(0.0);
  for (int k = 1; k <= chords; ++k) {
    const Point2d cur = r.PointAt(static_cast<double>(k) / chords);
    best = std::min(best, SegmentDistance(p, prev, cur));
    prev = cur;
  }
  return best;
}

}  // namespace

VORLANE_FUZZ_TARGET("record-pair") {
  FuzzBytes in(data, size);
  const uint8_t coding = in.Byte() | kCodingOpen;
  CurveRecord a, b;
  if (!ReadRecord(in, coding, a) || !ReadRecord(in, coding, b)) return 0;
  std::vector<double> ta, tb;
  CurveTool::IntersectRecords(a, b, &ta, &tb);
  FUZZ_CHECK(ta.size() == tb.size(), "unpaired parameters");
  // On the other record within 1% of the extent; the two places within 5%,
  // since where the records run along each other (graze, or nearly
  // coincide) the pairing keeps the clip's slack along them.
  const double onOther = Allowed(a, b, 1e-2), paired = Allowed(a, b, 5e-2);
  for (size_t i = 0; i < ta.size(); ++i) {
    const std::string crossing = "crossing " + std::to_string(i) + " at t " + std::to_string(ta[i]) + ", " +
                                 std::to_string(tb[i]);
    FUZZ_CHECK(std::isfinite(ta[i]) && std::isfinite(tb[i]), crossing + " not finite");
    const double offB = DistanceFrom(b, a.PointAt(ta[i])), offA = DistanceFrom(a, b.PointAt(tb[i]));
    FUZZ_CHECK(offB <= onOther && offA <= onOther, crossing + ": " + std::to_string(offB) + " off the second record, " +
                                                       std::to_string(offA) + " off the first");
    const double gap = PointGap(a, ta[i], b, tb[i]);
    FUZZ_CHECK(gap <= paired, crossing + " lies " + std::to_string(gap) + " apart");
  }
  return 0;
}
