#include "platform/Region.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace platform {

namespace {

// One non-horizontal polygon edge, oriented downward: it takes part in the
// rows yTop <= y < yBottom and crosses row y at
// xTop + (y - yTop) * dx / dy, dy = yBottom - yTop > 0.
//
// The scanline steps it row by row in exact integers: ceil holds the least
// integer not below the crossing and rem = ceil * dy - (crossing * dy), in
// [0, dy), so no row needs a division.
struct Edge {
  int64_t yTop;
  int64_t yBottom;
  int64_t dy;
  int64_t stepQ;  // floor(dx / dy)
  int64_t stepR;  // dx - stepQ * dy, in [0, dy)
  int64_t ceil;
  int64_t rem;

  Edge(int64_t x0, int64_t y0, int64_t x1, int64_t y1) : yTop(y0), yBottom(y1), dy(y1 - y0) {
    const int64_t dx = x1 - x0;
    stepQ = FloorDiv(dx, dy);
    stepR = dx - stepQ * dy;
    ceil = x0;  // the crossing of row yTop is x0 itself
    rem = 0;
  }

  void NextRow() {
    ceil += stepQ;
    rem -= stepR;
    if (rem < 0) {
      ceil += 1;
      rem += dy;
    }
  }

  static int64_t FloorDiv(int64_t num, int64_t den) {
    int64_t q = num / den;
    if (num % den != 0 && num < 0) --q;
    return q;
  }
};

bool InsideLimit(const IntPoint& p) {
  return std::abs(static_cast<int64_t>(p.x)) <= Region::kCoordinateLimit &&
         std::abs(static_cast<int64_t>(p.y)) <= Region::kCoordinateLimit;
}

// Few edges cross one row of a stroke outline: insertion sort beats a
// general sort there.
void SortSmall(std::vector<int64_t>& v) {
  for (size_t i = 1; i < v.size(); ++i) {
    const int64_t x = v[i];
    size_t j = i;
    for (; j > 0 && v[j - 1] > x; --j) v[j] = v[j - 1];
    v[j] = x;
  }
}

// The scanline: calls row(y, crossings) for every row that the polygon
// crosses, with the sorted ceilings of its crossings. false when the polygon
// is refused (too few points, a coordinate beyond the limit).
template <typename Row>
bool ScanPolygon(const std::vector<IntPoint>& points, Row row) {
  const size_t n = points.size();
  if (n < 3) return false;
  if (!std::all_of(points.begin(), points.end(), InsideLimit)) return false;

  std::vector<Edge> edges;
  edges.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const IntPoint& a = points[i];
    const IntPoint& b = points[(i + 1) % n];
    if (a.y == b.y) continue;  // horizontal or repeated point: no row crossing
    const IntPoint& top = a.y < b.y ? a : b;
    const IntPoint& bottom = a.y < b.y ? b : a;
    edges.emplace_back(top.x, top.y, bottom.x, bottom.y);
  }
  if (edges.empty()) return true;
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.yTop < r.yTop; });

  std::vector<Edge*> active;
  std::vector<int64_t> crossings;
  size_t next = 0;
  int64_t y = edges.front().yTop;
  // The first row at which an active edge ends: the active list only
  // changes at such rows and where the next edge begins.
  int64_t firstEnd = y;
  while (next < edges.size() || !active.empty()) {
    if (active.empty()) y = std::max(y, edges[next].yTop);
    const bool adds = next < edges.size() && edges[next].yTop <= y;
    if (adds || y >= firstEnd) {
      while (next < edges.size() && edges[next].yTop <= y) active.push_back(&edges[next++]);
      active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->yBottom <= y; }),
                   active.end());
      firstEnd = INT64_MAX;
      for (const Edge* e : active) firstEnd = std::min(firstEnd, e->yBottom);
      if (active.empty()) continue;
    }
    crossings.clear();
    for (Edge* e : active) {
      crossings.push_back(e->ceil);
      e->NextRow();
    }
    SortSmall(crossings);
    row(y, crossings);
    ++y;
  }
  return true;
}

}  // namespace

Region Region::FromPolygon(const std::vector<IntPoint>& points) {
  Region region;
  std::vector<Span>& spans = region.spans_;
  ScanPolygon(points, [&spans](int64_t y, const std::vector<int64_t>& crossings) {
    // Every closed polygon crosses a row an even number of times under the
    // half-open rule; pair them up and join spans that touch.
    const size_t rowStart = spans.size();
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const int32_t x0 = static_cast<int32_t>(crossings[k]);
      const int32_t x1 = static_cast<int32_t>(crossings[k + 1]);
      if (x0 >= x1) continue;
      if (spans.size() > rowStart && spans.back().x1 >= x0) {
        spans.back().x1 = std::max(spans.back().x1, x1);
      } else {
        spans.push_back({static_cast<int32_t>(y), x0, x1});
      }
    }
  });
  return region;
}

double Region::PolygonArea(const std::vector<IntPoint>& points) {
  int64_t cells = 0;
  ScanPolygon(points, [&cells](int64_t, const std::vector<int64_t>& crossings) {
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) cells += crossings[k + 1] - crossings[k];
  });
  return static_cast<double>(cells);
}

Region Region::Intersect(const Region& a, const Region& b) {
  Region out;
  const std::vector<Span>& sa = a.spans_;
  const std::vector<Span>& sb = b.spans_;
  size_t i = 0, j = 0;
  while (i < sa.size() && j < sb.size()) {
    if (sa[i].y != sb[j].y) {
      if (sa[i].y < sb[j].y) ++i; else ++j;
      continue;
    }
    // Both at one row: intersect the two sorted span lists of that row.
    if (sa[i].x1 <= sb[j].x0) {
      ++i;
      continue;
    }
    if (sb[j].x1 <= sa[i].x0) {
      ++j;
      continue;
    }
    out.spans_.push_back({sa[i].y, std::max(sa[i].x0, sb[j].x0), std::min(sa[i].x1, sb[j].x1)});
    if (sa[i].x1 < sb[j].x1) ++i; else ++j;
  }
  return out;
}

double Region::Area() const {
  double area = 0.0;
  for (const Span& s : spans_) area += static_cast<double>(s.x1) - s.x0;
  return area;
}

bool Region::Contains(int32_t x, int32_t y) const {
  auto it = std::upper_bound(spans_.begin(), spans_.end(), Span{y, x, x}, [](const Span& l, const Span& r) {
    return l.y != r.y ? l.y < r.y : l.x0 < r.x0;
  });
  if (it == spans_.begin()) return false;
  --it;
  return it->y == y && it->x0 <= x && x < it->x1;
}

Rect Region::Bounds() const {
  Rect r;
  if (spans_.empty()) return r;
  r.left = spans_.front().x0;
  r.right = spans_.front().x1;
  r.top = spans_.front().y;
  r.bottom = spans_.back().y + 1;
  for (const Span& s : spans_) {
    r.left = std::min(r.left, s.x0);
    r.right = std::max(r.right, s.x1);
  }
  return r;
}

}  // namespace platform
