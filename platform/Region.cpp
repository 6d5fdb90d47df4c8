#include "platform/Region.h"

#include <algorithm>
#include <cstdlib>

namespace platform {

namespace {

// One non-horizontal polygon edge, oriented downward: it takes part in the
// rows yTop <= y < yBottom and crosses row y at
// xTop + (y - yTop) * (xBottom - xTop) / (yBottom - yTop).
struct Edge {
  int64_t yTop;
  int64_t yBottom;
  int64_t xTop;
  int64_t dx;
};

// The least integer not below num / den, for den > 0.
int64_t CeilDiv(int64_t num, int64_t den) {
  int64_t q = num / den;
  if (num % den != 0 && num > 0) ++q;
  return q;
}

// ceil of the crossing of edge e with row y, exactly.
int64_t CrossingCeil(const Edge& e, int64_t y) {
  const int64_t dy = e.yBottom - e.yTop;
  return CeilDiv(e.xTop * dy + (y - e.yTop) * e.dx, dy);
}

bool InsideLimit(const IntPoint& p) {
  return std::abs(static_cast<int64_t>(p.x)) <= Region::kCoordinateLimit &&
         std::abs(static_cast<int64_t>(p.y)) <= Region::kCoordinateLimit;
}

}  // namespace

Region Region::FromPolygon(const std::vector<IntPoint>& points) {
  Region region;
  const size_t n = points.size();
  if (n < 3) return region;
  if (!std::all_of(points.begin(), points.end(), InsideLimit)) return region;

  std::vector<Edge> edges;
  edges.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    const IntPoint& a = points[i];
    const IntPoint& b = points[(i + 1) % n];
    if (a.y == b.y) continue;  // horizontal or repeated point: no row crossing
    const IntPoint& top = a.y < b.y ? a : b;
    const IntPoint& bottom = a.y < b.y ? b : a;
    edges.push_back({top.y, bottom.y, top.x, static_cast<int64_t>(bottom.x) - top.x});
  }
  if (edges.empty()) return region;
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.yTop < r.yTop; });

  std::vector<const Edge*> active;
  std::vector<int64_t> crossings;
  size_t next = 0;
  int64_t y = edges.front().yTop;
  while (next < edges.size() || !active.empty()) {
    if (active.empty()) y = std::max(y, edges[next].yTop);
    while (next < edges.size() && edges[next].yTop <= y) active.push_back(&edges[next++]);
    active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->yBottom <= y; }),
                 active.end());
    if (active.empty()) continue;

    crossings.clear();
    for (const Edge* e : active) crossings.push_back(CrossingCeil(*e, y));
    std::sort(crossings.begin(), crossings.end());
    // Every closed polygon crosses a row an even number of times under the
    // half-open rule; pair them up and join spans that touch.
    const size_t rowStart = region.spans_.size();
    for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
      const int32_t x0 = static_cast<int32_t>(crossings[k]);
      const int32_t x1 = static_cast<int32_t>(crossings[k + 1]);
      if (x0 >= x1) continue;
      if (region.spans_.size() > rowStart && region.spans_.back().x1 >= x0) {
        region.spans_.back().x1 = std::max(region.spans_.back().x1, x1);
      } else {
        region.spans_.push_back({static_cast<int32_t>(y), x0, x1});
      }
    }
    ++y;
  }
  return region;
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
