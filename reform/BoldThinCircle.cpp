#include "reform/BoldThinCircle.h"

#include <algorithm>
#include <cmath>

#include "kernel/CurveTool.h"
#include "kernel/FitbezierCurve.h"

namespace {

// A record is taken as integers more than once: to find a crossing, to trim
// it there, and for the output. Points a trim left on whole units are
// already rounded, and adding one half again would move a negative whole
// number a unit toward zero each time, so that two records meeting at a
// trimmed corner drift apart once the stroke lies past 0. A coordinate that
// is already whole therefore stands as it is; only fractions take the
// rounding rule (for coordinates from 0 up, nothing changes). Whole allows
// for the drift of a refit whose end was resampled at a step summed a
// hundred times.
const double kWholeTolerance = 1e-6;

int RoundOnce(double v) {
  const double whole = std::round(v);
  return std::fabs(v - whole) < kWholeTolerance ? TruncateTowardZero(whole) : RoundAddHalf(v);
}

// A refit is split at its worst point at most this many times over, and
// only into pieces of at least this many offset points.
const int kMaxRefitSplits = 4;
const size_t kMinPiecePoints = 8;

// The offset point of pts[from .. to] farthest from the fitted record (as
// the chain of its samples at step 0.005), and its distance; points within
// bound are not measured further. Points run along the curve, so each one's
// search starts at the chord nearest to the point before it.
double WorstMiss(const std::vector<Point2d>& pts, size_t from, size_t to, const CurveRecordD& fit, double bound,
                 size_t& worstIndex) {
  std::vector<Point2d> s;
  PublicFunction::SampleRecord(s, &fit, 0.005);
  double worst = 0;
  worstIndex = from;
  if (s.size() < 2) return worst;
  const size_t chords = s.size() - 1;
  size_t near = 0;
  for (size_t i = from; i <= to; ++i) {
    const Point2d p = pts[i];
    double best = 1e300;
    for (size_t k = 0; k < chords; ++k) {
      const size_t c = (near + k) % chords;
      const double d = CurveTool::SegmentDistance(p.x, p.y, s[c].x, s[c].y, s[c + 1].x, s[c + 1].y);
      if (d < best) {
        best = d;
        near = c;
      }
      if (best <= bound) break;
    }
    if (best > worst) {
      worst = best;
      worstIndex = i;
    }
  }
  return worst;
}

// Fits pts[from .. to] (at least 4 points) into pieces. At a tip tighter
// than the distance the offset points turn sharper than one cubic can
// follow, and a least-squares cubic then misses them by more than the
// offset itself, putting the outline back on the wrong side of the stroke's
// edge. Such a fit is split at its worst point, both pieces passing through
// it, as long as the pieces keep enough points to be fitted soundly.
void FitPieces(const std::vector<Point2d>& pts, size_t from, size_t to, double bound, int splitsLeft,
               const CurveRecordD& model, std::vector<CurveRecordD>& pieces) {
  CurveRecordD fit = model;
  if (from == 0 && to + 1 == pts.size()) {
    BoldThinCircle::FitInto(pts, fit);
  } else {
    const std::vector<Point2d> range(pts.begin() + static_cast<std::ptrdiff_t>(from),
                                     pts.begin() + static_cast<std::ptrdiff_t>(to) + 1);
    BoldThinCircle::FitInto(range, fit);
  }
  size_t worstIndex = from;
  if (splitsLeft > 0 && WorstMiss(pts, from, to, fit, bound, worstIndex) > bound) {
    // Too near an end to leave both pieces enough points: the middle.
    if (worstIndex + 1 < from + kMinPiecePoints || worstIndex + kMinPiecePoints > to + 1) {
      worstIndex = from + (to - from) / 2;
    }
    if (worstIndex + 1 >= from + kMinPiecePoints && worstIndex + kMinPiecePoints <= to + 1) {
      FitPieces(pts, from, worstIndex, bound, splitsLeft - 1, model, pieces);
      FitPieces(pts, worstIndex, to, bound, splitsLeft - 1, model, pieces);
      return;
    }
  }
  pieces.push_back(fit);
}

}  // namespace

BoldThinCircle::BoldThinCircle(const std::vector<CurveRecord>& contour, double distance, int bold)
    : distance(distance), bold(bold) {
  segments.reserve(contour.size());
  for (const CurveRecord& r : contour) {
    CurveRecordD d;
    d.kind = r.Kind();
    if (r.Kind() == kKindQuadratic) {
      // Read as a line from P0 to its control, a quadratic would lose its
      // end and leave a gap; its equal cubic keeps the shape.
      r.EquivalentCubic(d.p);
      d.kind = kKindCubic;
    } else {
      for (int i = 0; i < 4; ++i) d.p[i] = Point2d(r.P(i).X(), r.P(i).Y());
    }
    segments.push_back(d);
  }
}

BoldThinCircle::~BoldThinCircle() {}

CurveRecord BoldThinCircle::RoundedRecord(const CurveRecordD& rec) {
  CurveRecord r;
  r.SetKind(rec.kind);
  for (int i = 0; i < 4; ++i) r.SetPoint(Point16(RoundOnce(rec.p[i].x), RoundOnce(rec.p[i].y)), i);
  return r;
}

bool BoldThinCircle::FitInto(const std::vector<Point2d>& points, CurveRecordD& rec) {
  if (points.size() < 4) return false;
  FitbezierCurve fitter(&points);
  CurveRecordD fitted = rec;
  fitter.Fit(fitted, 0.1);
  rec = fitted;
  return true;
}

Point2d BoldThinCircle::SegmentEndPoint(const CurveRecordD& rec) {
  return rec.kind == kKindCubic ? rec.p[3] : rec.p[1];
}

double BoldThinCircle::DoubledTriangleArea(double x1, double y1, double x2, double y2, double x3, double y3) {
  return x1 * y2 - y1 * x2 + x2 * y3 - y2 * x3 + x3 * y1 - y3 * x1;
}

void BoldThinCircle::OffsetCurvePoints(const CurveRecordD& cubic, std::vector<Point2d>& points) {
  const Point2d* c = cubic.p;
  Point2d prev = PointOnCubicRecordD(c[0], c[1], c[2], c[3], 0.0);
  double t = 0.0;
  // The last step reaches t ~ 1.01, just past the end.
  while (t < 1.01) {
    t += 0.01;
    const Point2d cur = PointOnCubicRecordD(c[0], c[1], c[2], c[3], t);
    const Point2d o = OffsetPoint(prev.x, prev.y, cur.x, cur.y, prev.x, prev.y, distance, bold);
    // The doubled area is the step's length times the distance: steps that
    // short give no reliable direction, so they join the following ones.
    if (std::fabs(DoubledTriangleArea(prev.x, prev.y, cur.x, cur.y, o.x, o.y)) < 1) continue;
    points.push_back(o);
    prev = cur;
  }
  const Point2d a = PointOnCubicRecordD(c[0], c[1], c[2], c[3], 0.99);
  const Point2d b = PointOnCubicRecordD(c[0], c[1], c[2], c[3], 1.0);
  points.push_back(OffsetPoint(a.x, a.y, b.x, b.y, b.x, b.y, distance, bold));
}

void BoldThinCircle::RebuildSegments(const PointListArray& lists, std::vector<CurveRecordD>& rebuilt,
                                     const std::vector<CurveRecordD>& preSplit, std::vector<size_t>* sources) {
  const size_t n = std::min(lists.size(), preSplit.size());
  for (size_t i = 0; i < n; ++i) {
    const std::vector<Point2d>& pts = *lists[i];
    const CurveRecordD& src = preSplit[i];
    CurveRecordD rec;
    rec.kind = src.kind;
    if (pts.empty()) {
      rebuilt.push_back(rec);
      if (sources != nullptr) sources->push_back(i);
      continue;
    }
    if (src.kind == kKindCubic && pts.size() >= 4) {
      // Without the source list the records must stay one per list.
      std::vector<CurveRecordD> pieces;
      FitPieces(pts, 0, pts.size() - 1, distance, sources != nullptr ? kMaxRefitSplits : 0, rec, pieces);
      for (const CurveRecordD& piece : pieces) {
        rebuilt.push_back(piece);
        if (sources != nullptr) sources->push_back(i);
      }
      continue;
    }
    if (src.kind == kKindCubic) {
      // Too few offset points to fit: the source cubic carried along with
      // its ends, so the record keeps its shape and still runs from the
      // first to the last offset point. Without a kept point the start is
      // offset on the first step's direction.
      Point2d start = pts.front();
      if (pts.size() < 2) {
        const Point2d a = PointOnCubicRecordD(src.p[0], src.p[1], src.p[2], src.p[3], 0.0);
        const Point2d b = PointOnCubicRecordD(src.p[0], src.p[1], src.p[2], src.p[3], 0.01);
        start = OffsetPoint(a.x, a.y, b.x, b.y, a.x, a.y, distance, bold);
      }
      const Point2d end = pts.back();
      const double sx = start.x - src.p[0].x, sy = start.y - src.p[0].y;
      const double ex = end.x - src.p[3].x, ey = end.y - src.p[3].y;
      rec.p[0] = start;
      rec.p[1] = Point2d(src.p[1].x + sx, src.p[1].y + sy);
      rec.p[2] = Point2d(src.p[2].x + ex, src.p[2].y + ey);
      rec.p[3] = end;
    } else {
      rec.p[0] = pts.front();
      rec.p[1] = pts.back();
    }
    rebuilt.push_back(rec);
    if (sources != nullptr) sources->push_back(i);
  }
}

void BoldThinCircle::SplitCurveInHalf(CurveRecordD& cubic, CurveRecordD& second) {
  std::vector<Point2d> samples;
  SampleRecord(samples, &cubic, 0.005);
  // Sample 100 (t = 0.5) starts the second half only.
  std::vector<Point2d> firstPts, secondPts;
  CopyRange(samples, 0, 99, firstPts);
  CopyRange(samples, 100, 200, secondPts);
  CurveRecordD a = cubic, b = cubic;
  FitInto(firstPts, a);
  FitInto(secondPts, b);
  cubic = a;
  second = b;
}

void BoldThinCircle::MergeSegmentPair(CurveRecordD& first, const CurveRecordD& second) {
  std::vector<Point2d> pts;
  SampleRecordWithEnds(first, pts);
  SampleRecordWithEnds(second, pts);
  FitInto(pts, first);
}

void BoldThinCircle::FreePointLists(PointListArray& lists) { lists.clear(); }

void BoldThinCircle::OffsetRecords(int first, int last, bool closed, std::vector<CurveRecordD>& result) {
  // 1. Pre-split long bulgy cubics.
  std::vector<CurveRecordD> preSplit;
  std::vector<int> flags;
  bool anySplit = false;
  for (int k = first; k < last; ++k) {
    CurveRecordD rec = segments[k];
    if (rec.kind == kKindCubic) {
      const Point2d e = SegmentEndPoint(rec);
      if (Distance(rec.p[0].x, rec.p[0].y, e.x, e.y) > 500 && BulgeRatio(rec) > 0.15) {
        CurveRecordD second;
        SplitCurveInHalf(rec, second);
        preSplit.push_back(rec);
        flags.push_back(kFirstHalf);
        preSplit.push_back(second);
        flags.push_back(kSecondHalf);
        anySplit = true;
        continue;
      }
    }
    preSplit.push_back(rec);
    flags.push_back(kWholeRecord);
  }

  // 2. Offset points per record, and each record's unmoved start.
  PointListArray lists;
  std::vector<Point2d> starts;
  for (CurveRecordD& rec : preSplit) {
    lists.emplace_back(new std::vector<Point2d>());
    std::vector<Point2d>& pts = *lists.back();
    starts.push_back(rec.p[0]);
    if (rec.kind == kKindCubic) {
      OffsetCurvePoints(rec, pts);
      continue;
    }
    rec.kind = kKindLine;
    const Point2d p0 = rec.p[0], p1 = rec.p[1];
    const Point2d a = OffsetPoint(p0.x, p0.y, p1.x, p1.y, p0.x, p0.y, distance, bold);
    const Point2d b = OffsetPoint(p0.x, p0.y, p1.x, p1.y, p1.x, p1.y, distance, bold);
    pts.push_back(a);
    for (double s = 0.0; s <= 1.0001; s += 0.01) {
      pts.push_back(Point2d((1.0 - s) * a.x + s * b.x, (1.0 - s) * a.y + s * b.y));
    }
    pts.push_back(b);
  }

  // 3. Rebuild.
  std::vector<CurveRecordD> rebuilt;
  std::vector<size_t> sources;
  RebuildSegments(lists, rebuilt, preSplit, &sources);
  FreePointLists(lists);
  if (rebuilt.size() != preSplit.size()) {
    // A refit split into pieces: each piece after the first starts where the
    // one before it ends, so its corner is snapped and its unmoved start
    // never read. A half of a split cubic keeps its flag on the piece beside
    // the other half, so the halves still merge.
    std::vector<Point2d> pieceStarts;
    std::vector<int> pieceFlags;
    for (size_t k = 0; k < rebuilt.size(); ++k) {
      const size_t src = sources[k];
      const bool firstPiece = k == 0 || sources[k - 1] != src;
      const bool lastPiece = k + 1 == rebuilt.size() || sources[k + 1] != src;
      pieceStarts.push_back(firstPiece ? starts[src] : rebuilt[k].p[0]);
      const int flag = flags[src];
      pieceFlags.push_back((flag == kFirstHalf && lastPiece) || (flag == kSecondHalf && firstPiece) ? flag
                                                                                                    : kWholeRecord);
    }
    starts.swap(pieceStarts);
    flags.swap(pieceFlags);
  }

  // 4. Join the corners.
  if (JoinCorners(rebuilt, starts, closed ? 1 : 0, &flags) == 0) {
    if (closed) {
      JoinClosedContour(rebuilt);
    } else {
      JoinOpenRun(rebuilt);
    }
  }

  // 5. Merge the halves of every split cubic again, where the joining left
  // them side by side.
  if (anySplit && flags.size() == rebuilt.size()) {
    std::vector<CurveRecordD> merged;
    for (size_t k = 0; k < rebuilt.size(); ++k) {
      if (flags[k] == kFirstHalf && k + 1 < rebuilt.size() && flags[k + 1] == kSecondHalf) {
        CurveRecordD rec = rebuilt[k];
        MergeSegmentPair(rec, rebuilt[k + 1]);
        merged.push_back(rec);
        ++k;
        continue;
      }
      merged.push_back(rebuilt[k]);
    }
    rebuilt.swap(merged);
  }
  result.swap(rebuilt);
}

void BoldThinCircle::OffsetContour(std::vector<CurveRecord>& out) {
  const int n = static_cast<int>(segments.size());
  if (n < 2) return;
  std::vector<CurveRecordD> result;
  OffsetRecords(0, n, true, result);
  for (const CurveRecordD& rec : result) out.push_back(RoundedRecord(rec));
}

void BoldThinCircle::OffsetSegmentRange(int first, int last, std::vector<CurveRecord>& out) {
  const int n = static_cast<int>(segments.size());
  if (n < 2 || first < 0 || last > n || first >= last) return;
  std::vector<CurveRecordD> result;
  OffsetRecords(first, last, false, result);
  if (result.empty()) return;
  for (const CurveRecordD& rec : result) out.push_back(RoundedRecord(rec));

  // End snap onto the record after the run; on the closed contour the one
  // after the last record is record 0.
  const CurveRecordD& next = segments[CyclicIndex(last, n)];
  if (!IsLineKind(next.kind)) return;
  CurveRecord& tail = out.back();
  const int endIndex = IsLineKind(tail.Kind()) ? 1 : 3;
  const Point16 end = tail.P(endIndex);
  if (std::fabs(next.p[1].x - next.p[0].x) < 1e-6) {
    tail.SetPoint(Point16(TruncateTowardZero(next.p[0].x), end.Y()), endIndex);
  }
  if (std::fabs(next.p[1].y - next.p[0].y) < 1e-6) {
    tail.SetPoint(Point16(tail.P(endIndex).X(), TruncateTowardZero(next.p[0].y)), endIndex);
  }
}
