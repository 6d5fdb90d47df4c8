// Intersections of two outline records of the handled kinds: line with line,
// line with cubic and cubic with cubic, as parameter pairs on both records.

#include <algorithm>
#include <utility>

#include "kernel/CurveTool.h"
#include "kernel/CurveToolInternal.h"

namespace {

// The windows of the record intersections: a crossing at the very start of
// a curve (within 1e-4) belongs to the record before it.
bool InLineWindow(double t) { return t >= 1e-4 && t <= 1.0001; }
bool InCurveWindow(double t) { return t > 1e-4 && t <= 1.0001; }

CurveSegment SegmentOf(const CurveRecord& r) {
  CurveSegment s;
  CurveTool::RecordToSegment(r, &s);
  return s;
}

// Sorts the pairs (t1[from1 + k], t2[from2 + k]) by their first value,
// keeping each pair together.
void SortPairs(std::vector<double>* t1, std::vector<double>* t2, size_t from1, size_t from2) {
  if (t1->size() < from1 || t2->size() < from2) return;
  const size_t n = std::min(t1->size() - from1, t2->size() - from2);
  if (n < 2) return;
  std::vector<std::pair<double, double>> pairs;
  pairs.reserve(n);
  for (size_t k = 0; k < n; ++k) pairs.emplace_back((*t1)[from1 + k], (*t2)[from2 + k]);
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const std::pair<double, double>& a, const std::pair<double, double>& b) { return a.first < b.first; });
  for (size_t k = 0; k < n; ++k) {
    (*t1)[from1 + k] = pairs[k].first;
    (*t2)[from2 + k] = pairs[k].second;
  }
}

// Pushes each pair whose first parameter lies in the line window and whose
// second lies in the curve window; 1 when one was pushed.
int PushInWindows(const double ta[], const double tb[], unsigned n, std::vector<double>* t1,
                  std::vector<double>* t2) {
  int found = 0;
  for (unsigned i = 0; i < n; ++i) {
    if (!InLineWindow(ta[i]) || !InCurveWindow(tb[i])) continue;
    t1->push_back(ta[i]);
    t2->push_back(tb[i]);
    found = 1;
  }
  return found;
}

}  // namespace

int CurveTool::IntersectLineLineRecords(CurveRecord r1, CurveRecord r2, std::vector<double>* t1,
                                        std::vector<double>* t2) {
  if (!t1 || !t2) return 0;
  if (!SegmentsStraddle(r1.P(0), r1.P(1), r2.P(0), r2.P(1))) return 0;
  const Point2d p = IntersectLines16(r1.P(0), r1.P(1), r2.P(0), r2.P(1));
  t1->push_back(ParamOnSegment(r1.P(0), r1.P(1), p.x, p.y));
  t2->push_back(ParamOnSegment(r2.P(0), r2.P(1), p.x, p.y));
  return 1;
}

int CurveTool::IntersectLineCubicRecords(CurveRecord line, CurveRecord cubic, std::vector<double>* tLine,
                                         std::vector<double>* tCubic) {
  if (!tLine || !tCubic) return 0;
  double tl[kSegmentResultCapacity], tc[kSegmentResultCapacity];
  Point2d pts[kSegmentResultCapacity];
  unsigned n = 0;
  CurveSegment::IntersectLineCubic(SegmentOf(line), SegmentOf(cubic), tl, tc, pts, n);
  return PushInWindows(tl, tc, n, tLine, tCubic);
}

int CurveTool::IntersectCubicCubicRecords(CurveRecord r1, CurveRecord r2, std::vector<double>* t1,
                                          std::vector<double>* t2) {
  if (!t1 || !t2) return 0;
  CurveSegment a = SegmentOf(r1), b = SegmentOf(r2);
  a.SetIsCubic(1);
  b.SetIsCubic(1);
  double ta[kSegmentResultCapacity], tb[kSegmentResultCapacity];
  Point2d pts[kSegmentResultCapacity];
  unsigned n = 0;
  CurveSegment::IntersectCubicCubic(a, b, ta, tb, pts, n);
  return PushInWindows(ta, tb, n, t1, t2);
}

int CurveTool::IntersectRecords(CurveRecord r1, CurveRecord r2, std::vector<double>* t1, std::vector<double>* t2) {
  if (!t1 || !t2) return 0;
  const size_t before1 = t1->size(), before2 = t2->size();
  const bool line1 = IsLineKind(r1.Kind()), line2 = IsLineKind(r2.Kind());
  const bool cubic1 = r1.Kind() == kKindCubic, cubic2 = r2.Kind() == kKindCubic;
  int found = 0;
  if (line1 && line2) {
    found = IntersectLineLineRecords(r1, r2, t1, t2);
  } else if (cubic1 && cubic2) {
    found = IntersectCubicCubicRecords(r1, r2, t1, t2);
  } else if (line1 && cubic2) {
    found = IntersectLineCubicRecords(r1, r2, t1, t2);
  } else if (cubic1 && line2) {
    found = IntersectLineCubicRecords(r2, r1, t2, t1);
  }
  // Sorted as pairs, so t1[i] and t2[i] still name one crossing, and sorted
  // whatever this call found, as callers that gather crossings expect.
  // Lists that came in with unequal lengths hold no pairing of their own to
  // keep: only this call's pairs are sorted then.
  if (before1 == before2) {
    SortPairs(t1, t2, 0, 0);
  } else {
    SortPairs(t1, t2, before1, before2);
  }
  return found;
}
