// Joining the moved records again: at a convex corner the offsets leave a
// gap, at a concave one they cross.

#include <algorithm>
#include <cmath>

#include "kernel/CurveTool.h"
#include "kernel/FitbezierCurve.h"
#include "reform/BoldThinCircle.h"

namespace {

CurveRecordD ToDoubleRecord(const CurveRecord& rec) {
  CurveRecordD d;
  d.kind = rec.Kind();
  for (int i = 0; i < 4; ++i) d.p[i] = Point2d(rec.P(i).X(), rec.P(i).Y());
  return d;
}

CurveRecordD JoinLine(Point2d from, Point2d to) {
  CurveRecordD line;
  line.kind = kKindLine;
  line.p[0] = from;
  line.p[1] = to;
  return line;
}

// Refits rec through list[from .. to]; rec is left alone when that range
// holds fewer than the 4 points the fitter needs.
void RefitThrough(const std::vector<Point2d>& list, int from, int to, CurveRecordD& rec) {
  std::vector<Point2d> pts;
  PublicFunction::CopyRange(list, from, to, pts);
  BoldThinCircle::FitInto(pts, rec);
}

// The scan of FindClosestSamples and FindClosestSamplesClosing over the
// index ranges they are given, clipped to the lists.
double ScanClosest(const std::vector<Point2d>& a, int iFrom, int iTo, int iStep, const std::vector<Point2d>& b,
                   int jFrom, int jTo, int& bestI, int& bestJ) {
  double best = 1000000;
  const int na = static_cast<int>(a.size()), nb = static_cast<int>(b.size());
  for (int i = iFrom; iStep > 0 ? i <= iTo : i >= iTo; i += iStep) {
    if (i < 0 || i >= na) continue;
    for (int j = jFrom; j <= jTo && j < nb; ++j) {
      if (j < 0) continue;
      const double d = PublicFunction::Distance(a[i].x, a[i].y, b[j].x, b[j].y);
      if (d < best) {
        best = d;
        bestI = i;
        bestJ = j;
      }
      // Close enough: the rest of b cannot matter for this i.
      if (d < 1) break;
    }
  }
  return best;
}

// A mitre reaches distance / cos(half the turn) from its corner: toward a
// reversal, where a record of a unit or two runs back along its flank, that
// is thousands of units. Farther out than this many times the reach of the
// offset ends (the distance, or the farther end where the records stop short
// of the corner) the corner is bevelled instead, as offsetting libraries
// limit their mitres.
const double kMitreLimit = 2.5;

bool MitreWithinLimit(Point2d corner, Point2d e, Point2d s, Point2d x, double distance) {
  const double reach = std::max({distance, PublicFunction::Distance(corner.x, corner.y, e.x, e.y),
                                 PublicFunction::Distance(corner.x, corner.y, s.x, s.y)});
  // Parallel normals give no crossing: a NaN or infinite mitre bevels.
  return PublicFunction::Distance(corner.x, corner.y, x.x, x.y) <= kMitreLimit * reach;
}

}  // namespace

int BoldThinCircle::JoinCorners(std::vector<CurveRecordD>& records, const std::vector<Point2d>& starts, int closed,
                                std::vector<int>* flags) {
  if (records.size() != starts.size()) return 0;
  const int n = static_cast<int>(records.size());
  // The join lines kept at each corner, by the record they follow.
  std::vector<std::vector<CurveRecordD>> joinLines(records.size());
  bool anyJoinLine = false;
  auto keep = [&](int q, const CurveRecordD& line) {
    joinLines[q - 1].push_back(line);
    anyJoinLine = true;
  };
  // A closed contour of one record has no corner of its own to join.
  const int lastCorner = closed && n >= 2 ? n : n - 1;
  for (int q = 1; q <= lastCorner; ++q) {
    CurveRecordD& prev = records[q - 1];
    CurveRecordD& cur = records[q % n];
    const Point2d e = SegmentEndPoint(prev);
    const Point2d s = cur.p[0];
    // The two halves of a split cubic are one curve, merged again once the
    // corners are joined: between them lies no corner, only the sample step
    // the halving leaves out, which on a long fast curve spans several
    // units. A mitre there would put join lines between the halves and keep
    // them from merging.
    const bool seam = flags != nullptr && q < n && static_cast<size_t>(q) < flags->size() &&
                      (*flags)[q - 1] == kFirstHalf && (*flags)[q] == kSecondHalf;
    if (seam || Distance(e.x, e.y, s.x, s.y) < 1) {
      cur.p[0] = e;
      continue;
    }
    std::vector<double> tA, tB;
    CurveTool::IntersectRecords(RoundedRecord(prev), RoundedRecord(cur), &tA, &tB);
    if (tA.size() == 1 && tB.size() == 1) {
      TrimSegmentsAt(prev, cur, tA[0], tB[0]);
      continue;
    }
    const Point2d corner = starts[q % n];
    const Point2d x = CurveTool::NormalsIntersection(corner, e, s);
    if (!MitreWithinLimit(corner, e, s, x, distance)) {
      // A bevel runs straight across: it lies on neither record's line, so
      // it is never absorbed (a line would be turned toward it).
      keep(q, JoinLine(e, s));
      continue;
    }
    CurveRecordD j1 = JoinLine(e, x);
    if (!TryMergeSegments(prev, j1, 1)) keep(q, j1);
    CurveRecordD j2 = JoinLine(x, s);
    if (!TryMergeSegments(j2, cur, 0)) keep(q, j2);
  }
  if (!anyJoinLine) return 1;

  // Each kept join line goes right after the record whose end it starts
  // from, in the order the corner made them. Placing them by the nearest
  // start instead loses the order where starts lie equally near or a trim
  // has since moved a record's end (a zero-length record beside a corner,
  // a join line of a fraction of a unit), and the contour comes back open.
  std::vector<CurveRecordD> chained;
  std::vector<int> chainedFlags;
  for (size_t k = 0; k < records.size(); ++k) {
    chained.push_back(records[k]);
    if (flags != nullptr) chainedFlags.push_back(k < flags->size() ? (*flags)[k] : 0);
    for (const CurveRecordD& line : joinLines[k]) {
      chained.push_back(line);
      if (flags != nullptr) chainedFlags.push_back(0);
    }
  }
  records.swap(chained);
  if (flags != nullptr) flags->swap(chainedFlags);
  return 1;
}

int BoldThinCircle::TryMergeSegments(CurveRecordD& a, CurveRecordD& b, int keepFirst) {
  if (IsLineKind(a.kind) && IsLineKind(b.kind)) {
    if (keepFirst) {
      a.p[1] = b.p[1];
    } else {
      b.p[0] = a.p[0];
    }
    return 1;
  }
  std::vector<Point2d> samples;
  SampleRecord(samples, &a, keepFirst ? 0.01 : 0.25);
  SampleRecord(samples, &b, keepFirst ? 0.25 : 0.01);
  const int n = static_cast<int>(samples.size());
  CurveRecordD& kept = keepFirst ? a : b;
  CurveRecordD fitted = kept;
  FitbezierCurve fitter(&samples);
  fitter.Fit(fitted, 0.1);
  std::vector<Point2d> fittedSamples;
  SampleRecord(fittedSamples, &fitted, 0.005);
  const double d =
      DtwDistance(&samples, n, &fittedSamples, static_cast<int>(fittedSamples.size()), n / 15);
  if (!(d < 1.5)) return 0;
  kept = fitted;
  return 1;
}

void BoldThinCircle::TrimSegmentsAt(CurveRecordD& a, CurveRecordD& b, double tA, double tB) {
  CurveRecord firstA, secondA, firstB, secondB;
  RoundedRecord(a).SplitAt(tA, firstA, secondA);
  RoundedRecord(b).SplitAt(tB, firstB, secondB);
  a = ToDoubleRecord(firstA);
  b = ToDoubleRecord(secondB);
  // Each half rounds its own evaluation of the crossing, and the two may be
  // a unit apart: b starts exactly where a now ends, so the contour stays
  // closed.
  b.p[0] = SegmentEndPoint(a);
}

int BoldThinCircle::NearestSegmentByStart(double x, double y, const std::vector<CurveRecordD>& records) {
  double best = 100000;
  int index = 0;
  for (size_t k = 0; k < records.size(); ++k) {
    const double d = Distance(x, y, records[k].p[0].x, records[k].p[0].y);
    if (d < best) {
      best = d;
      index = static_cast<int>(k);
    }
  }
  return index;
}

void BoldThinCircle::JoinBySamples(CurveRecordD& prev, CurveRecordD& cur, bool closing) {
  if (prev.kind != kKindCubic && cur.kind != kKindCubic) {
    const std::array<double, 3> l1 = LineCoefficients(prev.p[0].x, prev.p[0].y, prev.p[1].x, prev.p[1].y);
    const std::array<double, 3> l2 = LineCoefficients(cur.p[0].x, cur.p[0].y, cur.p[1].x, cur.p[1].y);
    // The closing corner takes nearly parallel lines as parallel sooner.
    const double limit = closing ? 0.01 : 1e-6;
    if (std::fabs(l1[0] * l2[1] - l2[0] * l1[1]) > limit) {
      const Point2d m = Solve2x2(l1[0], l1[1], l1[2], l2[0], l2[1], l2[2]);
      prev.p[1] = m;
      cur.p[0] = m;
    } else {
      prev.p[1] = cur.p[0];
    }
    return;
  }
  std::vector<Point2d> lp, lc;
  SampleAndExtend(prev, lp, 3 * distance);
  SampleAndExtend(cur, lc, 3 * distance);
  // ip indexes prev's list, ic cur's. The open corner scans prev's end
  // against cur's start; the closing corner cur's start against prev's end.
  int ip = -1, ic = -1;
  if (closing) {
    FindClosestSamplesClosing(lc, lp, ic, ip);
  } else {
    FindClosestSamples(lp, lc, ip, ic);
  }
  if (ip < 0 || ic < 0) return;
  Point2d m;
  if (prev.kind != kKindCubic) {
    m = lp[ip];
  } else if (cur.kind != kKindCubic) {
    m = lc[ic];
  } else {
    m = closing ? lp[ip] : lc[ic];
  }
  lp[ip] = m;
  lc[ic] = m;
  // Entries 50 and 150 are the record's own start and end only when 50
  // extension points stand before its samples; the refit keeps the end it
  // does not join, so the corner joined before this one stays joined.
  if (prev.kind == kKindCubic) {
    const Point2d start = prev.p[0];
    RefitThrough(lp, 50, ip, prev);
    prev.p[0] = start;
  } else {
    prev.p[1] = m;
  }
  if (cur.kind == kKindCubic) {
    const Point2d end = SegmentEndPoint(cur);
    RefitThrough(lc, ic, 150, cur);
    if (cur.kind == kKindCubic) {
      cur.p[3] = end;
    } else {
      cur.p[1] = end;
    }
  } else {
    cur.p[0] = m;
  }
}

void BoldThinCircle::JoinOpenRun(std::vector<CurveRecordD>& records) {
  if (records.size() < 2) return;
  for (size_t q = 1; q < records.size(); ++q) JoinBySamples(records[q - 1], records[q], false);
}

void BoldThinCircle::JoinClosedContour(std::vector<CurveRecordD>& records) {
  // One record would be joined with itself: a line would collapse onto its
  // own start.
  if (records.size() < 2) return;
  JoinOpenRun(records);
  JoinBySamples(records.back(), records.front(), true);
}

double BoldThinCircle::FindClosestSamples(const std::vector<Point2d>& a, const std::vector<Point2d>& b, int& i,
                                          int& j) {
  // a's end region with its extension, b's start region with its extension.
  return ScanClosest(a, 180, 51, -1, b, 20, 159, i, j);
}

double BoldThinCircle::FindClosestSamplesClosing(const std::vector<Point2d>& a, const std::vector<Point2d>& b,
                                                 int& i, int& j) {
  return ScanClosest(a, 0, 89, 1, b, 120, static_cast<int>(b.size()) - 1, i, j);
}
