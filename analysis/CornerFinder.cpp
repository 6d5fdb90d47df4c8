#include "analysis/CornerFinder.h"

#include <algorithm>

#include "kernel/CurveTool.h"

int CornerFinder::Find(int& index) {
  if (!records || records->empty()) return 0;
  const int n = static_cast<int>(records->size());

  // Split every bulgy curve at its largest bulge, so that the deepest place
  // of a curved inner corner can be a hull pocket of its own. beginsAtStart
  // tells which working records begin where a contour record begins.
  working.clear();
  std::vector<char> beginsAtStart;
  for (const CurveRecord& r : *records) {
    if (!IsLineKind(r.Kind()) && r.IsBulgy()) {
      double t = 0.5;
      r.MaxBulge(t);
      CurveRecord first, second;
      r.SplitAt(t, first, second);
      working.push_back(first);
      beginsAtStart.push_back(1);
      working.push_back(second);
      beginsAtStart.push_back(0);
    } else {
      working.push_back(r);
      beginsAtStart.push_back(1);
    }
  }
  Build();

  double best = 0;
  int bestIndex = 0;
  const int m = static_cast<int>(hull.size());
  for (int r = 0; r < m; ++r) {
    int at = 0;
    const double d = Depth(hull[r], hull[CyclicIndex(r + 1, m)], at);
    if (d > best) {
      best = d;
      bestIndex = at;
    }
  }
  const int w = static_cast<int>(working.size());
  const Point16 p = beginsAtStart[bestIndex] ? working[bestIndex].P(0) : working[CyclicIndex(bestIndex - 1, w)].P(0);

  index = 0;
  for (int i = 0; i < n; ++i) {
    if ((*records)[i].P(0) == p) {
      index = i;
      break;
    }
  }
  return 1;
}

void CornerFinder::Build() {
  starts.clear();
  for (const CurveRecord& r : working) starts.push_back(r.P(0));
  BuildHull();
}

void CornerFinder::BuildHull() {
  hull.clear();
  if (starts.size() <= 4) return;
  std::vector<Point2d> pts;
  pts.reserve(starts.size());
  for (Point16 s : starts) pts.emplace_back(s.X(), s.Y());
  std::vector<Point2d> out(pts.size() + 1);
  const int count = CurveTool::ConvexHullOfPolyline(pts.data(), static_cast<int>(pts.size()), out.data());
  for (int i = 0; i < count && i < static_cast<int>(out.size()); ++i)
    hull.push_back(TruncatePoint(out[i]));
  // The hull comes out turning left; reversed it runs the way a stroke
  // outline does, so the records between two hull vertices are the pocket.
  std::reverse(hull.begin(), hull.end());
}

double CornerFinder::Depth(Point16 a, Point16 b, int& index) const {
  const int count = static_cast<int>(starts.size());
  const auto ia = std::find(starts.begin(), starts.end(), a);
  const auto ib = std::find(starts.begin(), starts.end(), b);
  if (ia == starts.end() || ib == starts.end()) return 0;
  const int i = static_cast<int>(ia - starts.begin());
  int j = static_cast<int>(ib - starts.begin());
  if (j < i) j += count;
  if (j - i == 1) return 0;
  double best = 0;
  int bestIndex = 0;
  for (int c = i + 1; c <= j - 1; ++c) {
    const int d = CyclicIndex(c, count);
    const CurveRecord& r = working[d];
    double dist = CurveTool::SegmentDistance16(starts[d], a, b);
    if (!IsLineKind(r.Kind())) {
      const Point2d mid = r.PointAt(0.5);
      dist = std::max(dist, CurveTool::SegmentDistance16(RoundAddHalfPoint(mid), a, b));
    }
    if (dist > best) {
      best = dist;
      bestIndex = d;
    }
  }
  index = bestIndex;
  return best;
}
