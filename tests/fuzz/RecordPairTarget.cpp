// The intersection of two records of any kinds. Input: the coding byte, then
// two records. Every crossing comes as a pair of finite parameters that put
// both records at the same place.

#include <algorithm>
#include <cmath>
#include <vector>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "kernel/CurveTool.h"

namespace {
// Crossings are whole-unit points found within about a unit of each curve,
// and their parameters may run a little past an end, where a curve with
// int16-range controls moves fast. Where two curves graze (leave a common
// point along one tangent), the clip's parameters keep their slack along
// that tangent, a few units on glyph-sized curves: 1% of the extent.
double GapAllowed(const CurveRecord& a, const CurveRecord& b) {
  int lo = 32767, hi = -32768;
  for (const CurveRecord* r : {&a, &b})
    for (int i = 0; i < 4; ++i)
      for (int v : {r->P(i).X(), r->P(i).Y()}) {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
      }
  return 4.0 + 1e-2 * (hi - lo);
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
  const double allowed = GapAllowed(a, b);
  for (size_t i = 0; i < ta.size(); ++i) {
    FUZZ_CHECK(std::isfinite(ta[i]) && std::isfinite(tb[i]), "crossing " + std::to_string(i) + " not finite");
    const double gap = PointGap(a, ta[i], b, tb[i]);
    FUZZ_CHECK(gap <= allowed, "crossing " + std::to_string(i) + " at t " + std::to_string(ta[i]) + ", " +
                                   std::to_string(tb[i]) + " lies " + std::to_string(gap) + " apart");
  }
  return 0;
}
