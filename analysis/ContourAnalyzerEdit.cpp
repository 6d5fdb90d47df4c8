// ContourAnalyzer: contour edits and the layout of dismantled parts.

#include <cmath>

#include "analysis/ContourAnalyzer.h"
#include "kernel/CurveTool.h"
#include "kernel/FitbezierCurve.h"
#include "kernel/RecordOffsetter.h"

namespace {

// Applies f to all four points of every record, whatever the kind (the
// points a line does not use move too), rounding by add one half and
// truncate.
template <typename Map>
void MapAllPoints(RecordContour* records, Map f) {
  if (!records) return;
  for (CurveRecord& r : *records) {
    for (int i = 0; i < 4; ++i) {
      const Point16 p = r.P(i);
      double x = p.X(), y = p.Y();
      f(x, y);
      r.SetPoint(RoundAddHalfPoint(x, y), i);
    }
  }
}

Point16 Moved(Point16 p, int dx, int dy) { return Point16(p.X() + dx, p.Y() + dy); }

// One chord of each record may be vertical or horizontal only if the other
// one is as well.
bool SameAxes(const CurveRecord& a, const CurveRecord& b) {
  const Point16 bs = b.P(0), be = b.EndPoint(), as = a.P(0);
  const int ux = bs.X() - as.X(), uy = bs.Y() - as.Y();
  const int vx = be.X() - bs.X(), vy = be.Y() - bs.Y();
  return (ux == 0) == (vx == 0) && (uy == 0) == (vy == 0);
}

double Bulge(const CurveRecord& r) {
  double t = 0;
  return r.MaxBulge(t);
}

}  // namespace

void ContourAnalyzer::RotateRecords(RecordContour* contour, int i) {
  if (!contour) return;
  const int n = static_cast<int>(contour->size());
  if (n < 2 || i <= 0 || i >= n) return;
  RecordContour rotated;
  rotated.reserve(n);
  rotated.insert(rotated.end(), contour->begin() + i, contour->end());
  rotated.insert(rotated.end(), contour->begin(), contour->begin() + i);
  contour->swap(rotated);
}

void ContourAnalyzer::RotateStart(int i) { RotateRecords(records, i); }

void ContourAnalyzer::Rotate(double angle, const platform::IntPoint* centre) {
  if (std::fabs(angle) < 0.03 || !centre) return;
  const double c = std::cos(angle), s = std::sin(angle);
  const double cx = centre->x, cy = centre->y;
  MapAllPoints(records, [=](double& x, double& y) {
    const double dx = x - cx, dy = y - cy;
    x = dx * c - dy * s + cx;
    y = dx * s + dy * c + cy;
  });
}

void ContourAnalyzer::Translate(double dx, double dy) {
  MapAllPoints(records, [=](double& x, double& y) {
    x += dx;
    y += dy;
  });
}

void ContourAnalyzer::Scale(double sx, double sy) {
  MapAllPoints(records, [=](double& x, double& y) {
    x *= sx;
    y *= sy;
  });
}

int ContourAnalyzer::OffsetRecord(int a, double distance) {
  if (!records) return 0;
  const int n = static_cast<int>(records->size());
  const double amount = std::fabs(distance);
  if (a < 0 || a >= n || amount < 0.7 || amount > 5) return 0;
  const int p = CyclicIndex(a - 1, n), q = CyclicIndex(a + 1, n);
  const int smoothBefore = IsSmoothJunction((*records)[p], (*records)[a]);
  const int smoothAfter = IsSmoothJunction((*records)[a], (*records)[q]);

  RecordOffsetter offsetter((*records)[a], amount, distance > 0 ? 1 : 0);
  if (IsLineKind((*records)[a].Kind())) {
    offsetter.OffsetLine();
  } else {
    offsetter.OffsetCurve();
  }
  offsetter.GetRecord(&(*records)[a]);
  const Point16 newStart = (*records)[a].P(0);
  const Point16 newEnd = (*records)[a].EndPoint();

  // The record before ends where record a now starts. A quadratic ends at P2
  // (and carries that end in P3 too), so both move: setting P3 alone would
  // leave the contour open.
  CurveRecord& before = (*records)[p];
  const Point16 oldEnd = before.EndPoint();
  const int ex = newStart.X() - oldEnd.X(), ey = newStart.Y() - oldEnd.Y();
  if (IsLineKind(before.Kind())) {
    before.SetPoint(newStart, 1);
  } else {
    if (before.Kind() == kKindQuadratic) before.SetPoint(newStart, 2);
    before.SetPoint(newStart, 3);
  }
  if (smoothBefore && before.Kind() == kKindCubic) before.SetPoint(Moved(before.P(2), ex, ey), 2);

  CurveRecord& after = (*records)[q];
  const Point16 oldStart = after.P(0);
  after.SetPoint(newEnd, 0);
  if (smoothAfter && after.Kind() == kKindCubic)
    after.SetPoint(Moved(after.P(1), newEnd.X() - oldStart.X(), newEnd.Y() - oldStart.Y()), 1);
  return 1;
}

void ContourAnalyzer::ResampleByLength(std::vector<Point2d>& points, double step) const {
  points.clear();
  if (!records) return;
  for (const CurveRecord& r : *records) r.ResampleByLength(points, step);
}

void ContourAnalyzer::MergeCollinear() {
  if (!records) return;
  for (int pass = 0; pass < 3; ++pass) {
    const int n = static_cast<int>(records->size());
    // A record merged with its own neighbour twice over would swallow the
    // contour: with fewer than three records there is nothing to merge.
    if (n < 3) return;
    std::vector<char> keep(n, 1);
    RecordContour& rs = *records;
    for (int c = 0; c < n; ++c) {
      const int c1 = CyclicIndex(c + 1, n), c2 = CyclicIndex(c + 2, n);
      if (rs[c].Kind() == kKindBlank || rs[c1].Kind() == kKindBlank) continue;
      const bool sameKind =
          rs[c].Kind() == rs[c1].Kind() || (IsLineKind(rs[c].Kind()) && IsLineKind(rs[c1].Kind()));
      if (!sameKind) continue;
      bool merged = false;
      if (CanMergeTriple(rs[c], rs[c1], rs[c2])) merged = MergeRecords(rs[c], rs[c1], &rs[c1]) == 1;
      if (!merged && CanMergePair(rs[c], rs[c1])) merged = MergeRecords(rs[c], rs[c1], &rs[c1]) == 1;
      if (merged) {
        keep[c] = 0;
        rs[c] = CurveRecord();
      }
    }
    RecordContour kept;
    kept.reserve(n);
    for (int i = 0; i < n; ++i)
      if (keep[i]) kept.push_back(rs[i]);
    records->swap(kept);
  }
}

int CanMergeTriple(CurveRecord a, CurveRecord b, CurveRecord c) {
  if (!SameAxes(a, b)) return 0;
  if (CurveTool::SegmentDistance16(b.P(0), a.P(0), b.EndPoint()) > 3) return 0;
  if (Bulge(a) > 0.05 || Bulge(b) > 0.05) return 0;
  const double c1 = ContourAnalyzer::TangentCosine(a, b), c2 = ContourAnalyzer::TangentCosine(b, c);
  if (c1 > 0.98 && c2 > 0.98) return 1;
  return (c1 > 0.9 && c2 > 0.9 && a.PolylineLength() < 80 && b.PolylineLength() < 80) ? 1 : 0;
}

int CanMergePair(CurveRecord a, CurveRecord b) {
  if (!SameAxes(a, b)) return 0;
  if (CurveTool::SegmentDistance16(b.P(0), a.P(0), b.EndPoint()) > 5) return 0;
  const double ba = Bulge(a), bb = Bulge(b);
  const double longest = std::max(a.ArcLength(), b.ArcLength());
  // Long records may bulge up to 0.85; short ones must be nearly straight.
  if (longest > 500) {
    if (std::max(ba, bb) > 0.85) return 0;
  } else if (ba > 0.05 || bb > 0.05) {
    return 0;
  }
  return ContourAnalyzer::TangentCosine(a, b) > 0.98 ? 1 : 0;
}

int ContourAnalyzer::FreeDirection(const std::vector<Point16>& centres, int a, int& lastDirection) {
  const int count = static_cast<int>(centres.size());
  if (a < 0 || a >= count) return 0;
  if (a > 0 && CurveTool::Distance16(centres[a - 1], centres[a]) > 150) lastDirection = -1;
  static const double kDirections[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  int best = 0;
  double bestSum = 100.0;
  for (int s = 0; s < 4; ++s) {
    std::vector<double> dir = {kDirections[s][0], kDirections[s][1]};
    int k = 0;
    double sum = 0;
    for (int j = 0; j < count; ++j) {
      if (j == a) continue;
      std::vector<double> toOther = {static_cast<double>(centres[j].X() - centres[a].X()),
                                     static_cast<double>(centres[j].Y() - centres[a].Y())};
      const double c = CurveTool::CosineSimilarity(&dir, &toOther);
      if (c > 0.05) ++k;
      sum += c;
    }
    if (k == 0 && s != lastDirection) {
      lastDirection = s;
      return s;
    }
    if (s != lastDirection && sum < bestSum) {
      bestSum = sum;
      best = s;
    }
  }
  lastDirection = best;
  return best;
}

void ContourAnalyzer::PartDisplacement(const std::vector<Point16>& centres, int a, platform::Rect box,
                                       Point16& displacement, int& lastDirection) {
  const int w = box.right - box.left, h = box.bottom - box.top;
  switch (FreeDirection(centres, a, lastDirection)) {
    case 0: displacement = Point16(0, -(h + 200)); break;
    case 1: displacement = Point16(w + 200, 0); break;
    case 2: displacement = Point16(0, h + 200); break;
    default: displacement = Point16(-(w + 200), 0); break;
  }
}
