// The intersection of two records of any kinds. Input: the coding byte, then
// two records. Every crossing comes as a pair of finite parameters, and at a
// clear crossing they put both records at the same place.

#include <algorithm>
#include <cmath>
#include <vector>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "kernel/CurveTool.h"

namespace {
// Crossings are whole-unit points found within about a unit of each curve,
// but their parameters carry the clipping's slack, which a curve with
// int16-range controls turns into many units: 1% of the extent is let pass.
double GapAllowed(const CurveRecord& a, const CurveRecord& b, double share) {
  int lo = 32767, hi = -32768;
  for (const CurveRecord* r : {&a, &b})
    for (int i = 0; i < 4; ++i)
      for (int v : {r->P(i).X(), r->P(i).Y()}) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
  return 4.0 + share * (hi - lo);
}

Point2d Direction(const CurveRecord& r, double t) {
  if (IsLineKind(r.Kind())) return Point2d(r.P(1).X() - r.P(0).X(), r.P(1).Y() - r.P(0).Y());
  const Point2d p = r.PointAt(t - 1e-4), q = r.PointAt(t + 1e-4);
  return Point2d(q.x - p.x, q.y - p.y);
}

// Where the two curves run along each other (within 6 degrees), the
// intersection keeps the clip's parameters, whose slack along the common
// direction can be many units (up to 5% of the extent is let pass there). A
// curve that stands still (a point) has no direction and meets clearly.
bool Grazing(const CurveRecord& a, double ta, const CurveRecord& b, double tb) {
  const Point2d u = Direction(a, ta), v = Direction(b, tb);
  const double lu = std::hypot(u.x, u.y), lv = std::hypot(v.x, v.y);
  if (!(lu > 1e-9) || !(lv > 1e-9)) return false;
  return std::fabs(u.x * v.y - u.y * v.x) < 0.1 * lu * lv;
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
  const double allowed = GapAllowed(a, b, 1e-2), grazingAllowed = GapAllowed(a, b, 5e-2);
  for (size_t i = 0; i < ta.size(); ++i) {
    FUZZ_CHECK(std::isfinite(ta[i]) && std::isfinite(tb[i]), "crossing " + std::to_string(i) + " not finite");
    const double gap = PointGap(a, ta[i], b, tb[i]);
    FUZZ_CHECK(gap <= (Grazing(a, ta[i], b, tb[i]) ? grazingAllowed : allowed), "crossing " + std::to_string(i) + " at t " + std::to_string(ta[i]) + ", " +
                                   std::to_string(tb[i]) + " lies " + std::to_string(gap) + " apart");
  }
  return 0;
}
