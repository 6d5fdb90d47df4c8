#include "platform/Region.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace platform {

namespace {

int64_t FloorSum(int64_t n, int64_t m, int64_t a, int64_t b);

// One non-horizontal polygon edge, oriented downward: it takes part in the
// rows yTop <= y < yBottom and crosses row y at
// xTop + (y - yTop) * dx / dy, dy = yBottom - yTop > 0.
//
// The scanline steps it row by row in exact integers: ceil holds the least
// integer not below the crossing and rem = ceil * dy - (crossing * dy), in
// [0, dy), so no row needs a division. Coordinates stay within the region's
// limit, so every field fits 32 bits.
struct Edge {
  int32_t yTop;
  int32_t yBottom;
  int32_t dy;
  int32_t stepQ;  // floor(dx / dy)
  int32_t stepR;  // dx - stepQ * dy, in [0, dy)
  int32_t ceil;
  int32_t rem;

  Edge(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
      : yTop(y0), yBottom(y1), dy(y1 - y0), stepQ(FloorDiv(x1 - x0, y1 - y0)), ceil(x0), rem(0) {
    // The crossing of row yTop is x0 itself.
    stepR = (x1 - x0) - stepQ * dy;
  }

  void NextRow() {
    ceil += stepQ;
    rem -= stepR;
    if (rem < 0) {
      ceil += 1;
      rem += dy;
    }
  }

  // The crossing k rows further down, times dy.
  int64_t ScaledCrossing(int64_t k) const { return static_cast<int64_t>(ceil) * dy - rem + k * (stepQ * static_cast<int64_t>(dy) + stepR); }

  // Moves k rows down at once.
  void Advance(int64_t k) {
    const int64_t num = ScaledCrossing(k);
    int64_t q = num / dy;
    if (num % dy != 0 && num > 0) ++q;
    ceil = static_cast<int32_t>(q);
    rem = static_cast<int32_t>(q * dy - num);
  }

  // The sum of ceil over this row and the k - 1 rows below it: with
  // p_j = ScaledCrossing(j), the sum of ceil(p_j / dy) is minus the sum of
  // floor(-p_j / dy).
  int64_t CeilSum(int64_t k) const {
    const int64_t dx = stepQ * static_cast<int64_t>(dy) + stepR;
    return -FloorSum(k, dy, -dx, -ScaledCrossing(0));
  }

  static int32_t FloorDiv(int32_t num, int32_t den) {
    int32_t q = num / den;
    if (num % den != 0 && num < 0) --q;
    return q;
  }
};

// The sum of floor((a i + b) / m) for i = 0 .. n - 1, m > 0, in
// O(log m) steps (the Euclidean-like reduction of floor sums).
int64_t FloorSum(int64_t n, int64_t m, int64_t a, int64_t b) {
  int64_t sum = 0;
  if (a < 0) {
    int64_t a2 = a % m;
    if (a2 < 0) a2 += m;
    sum -= n * (n - 1) / 2 * ((a2 - a) / m);
    a = a2;
  }
  if (b < 0) {
    int64_t b2 = b % m;
    if (b2 < 0) b2 += m;
    sum -= n * ((b2 - b) / m);
    b = b2;
  }
  while (true) {
    if (a >= m) {
      sum += n * (n - 1) / 2 * (a / m);
      a %= m;
    }
    if (b >= m) {
      sum += n * (b / m);
      b %= m;
    }
    const int64_t yMax = a * n + b;
    if (yMax < m) break;
    n = yMax / m;
    b = yMax % m;
    std::swap(m, a);
  }
  return sum;
}

bool InsideLimit(const IntPoint& p) {
  return std::abs(static_cast<int64_t>(p.x)) <= Region::kCoordinateLimit &&
         std::abs(static_cast<int64_t>(p.y)) <= Region::kCoordinateLimit;
}

// The scanline. For each stretch of rows in which the active edges stay
// the same, calls rows(y, count, active) with the first row, the number of
// rows up to the next change and the active edges sorted by their crossings
// of row y; the callback consumes 1 to count rows, steps the edges past
// them and returns how many it took, or 0 to end the scan there. false when
// the polygon is refused (too few points, a coordinate beyond the limit).
template <typename Rows>
bool ScanPolygon(const std::vector<IntPoint>& points, Rows rows) {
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
  size_t next = 0;
  int32_t y = edges.front().yTop;
  // The first row at which an active edge ends: the active list only
  // changes at such rows and where the next edge begins.
  int32_t firstEnd = y;
  while (next < edges.size() || !active.empty()) {
    if (active.empty()) y = std::max(y, edges[next].yTop);
    const bool adds = next < edges.size() && edges[next].yTop <= y;
    if (adds || y >= firstEnd) {
      while (next < edges.size() && edges[next].yTop <= y) active.push_back(&edges[next++]);
      active.erase(std::remove_if(active.begin(), active.end(), [y](const Edge* e) { return e->yBottom <= y; }),
                   active.end());
      firstEnd = INT32_MAX;
      for (const Edge* e : active) firstEnd = std::min(firstEnd, e->yBottom);
      if (active.empty()) continue;
    }
    // The order of the crossings changes little from row to row: an
    // insertion sort of the active list is nearly free.
    for (size_t i = 1; i < active.size(); ++i) {
      Edge* e = active[i];
      size_t j = i;
      for (; j > 0 && active[j - 1]->ceil > e->ceil; --j) active[j] = active[j - 1];
      active[j] = e;
    }
    int32_t stretchEnd = firstEnd;
    if (next < edges.size()) stretchEnd = std::min(stretchEnd, edges[next].yTop);
    const int32_t taken = rows(y, stretchEnd - y, active);
    if (taken == 0) break;
    y += taken;
  }
  return true;
}

// One row: the even-odd pairs of sorted crossings, then the edges step down.
template <typename Pair>
int32_t OneRow(const std::vector<Edge*>& active, Pair pair) {
  for (size_t k = 0; k + 1 < active.size(); k += 2) pair(active[k]->ceil, active[k + 1]->ceil);
  for (Edge* e : active) e->NextRow();
  return 1;
}

// Whether the exact crossings keep one order over rows 0 .. k - 1 of the
// stretch; sorts order into it. Two edges whose order agrees at the first
// and at the last row keep it in between, and then so do their ceilings.
bool OrderHolds(std::vector<Edge*>& order, int64_t k) {
  auto before = [](const Edge* a, const Edge* b, int64_t row) {
    return static_cast<__int128>(a->ScaledCrossing(row)) * b->dy <
           static_cast<__int128>(b->ScaledCrossing(row)) * a->dy;
  };
  std::sort(order.begin(), order.end(), [&](const Edge* a, const Edge* b) {
    if (before(a, b, 0)) return true;
    if (before(b, a, 0)) return false;
    return before(a, b, k - 1);
  });
  for (size_t i = 1; i < order.size(); ++i)
    if (before(order[i], order[i - 1], k - 1)) return false;
  return true;
}

}  // namespace

Region Region::FromPolygon(const std::vector<IntPoint>& points) {
  Region region;
  std::vector<Span>& spans = region.spans_;
  ScanPolygon(points, [&spans](int32_t y, int32_t, const std::vector<Edge*>& active) {
    // Every closed polygon crosses a row an even number of times under the
    // half-open rule; pair them up and join spans that touch.
    const size_t rowStart = spans.size();
    return OneRow(active, [&](int32_t x0, int32_t x1) {
      if (x0 >= x1) return;
      if (spans.size() > rowStart && spans.back().x1 >= x0) {
        spans.back().x1 = std::max(spans.back().x1, x1);
      } else {
        spans.push_back({y, x0, x1});
      }
    });
  });
  return region;
}

// Below this many rows a stretch is cheaper row by row.
constexpr int32_t kLongStretch = 8;

double Region::PolygonArea(const std::vector<IntPoint>& points) {
  return PolygonArea(points, std::numeric_limits<double>::infinity());
}

double Region::PolygonArea(const std::vector<IntPoint>& points, double stopAt) {
  return PolygonArea(points, stopAt, nullptr);
}

double Region::PolygonArea(const std::vector<IntPoint>& points, double stopAt, int64_t* rows) {
  int64_t cells = 0, counted = 0;
  std::vector<Edge*> order;
  ScanPolygon(points, [&](int32_t, int32_t count, const std::vector<Edge*>& active) -> int32_t {
    // Every row adds cells, never takes them away: a count that has reached
    // stopAt stays there.
    if (static_cast<double>(cells) >= stopAt) return 0;
    // Over a long stretch whose crossings keep their order, every row pairs
    // the same edges: sum each edge's ceilings over the stretch at once.
    if (count >= kLongStretch) {
      order = active;
      if (OrderHolds(order, count)) {
        for (size_t k = 0; k + 1 < order.size(); k += 2) cells += order[k + 1]->CeilSum(count) - order[k]->CeilSum(count);
        for (Edge* e : order) e->Advance(count);
        counted += count;
        return count;
      }
    }
    ++counted;
    return OneRow(active, [&cells](int32_t x0, int32_t x1) { cells += x1 - x0; });
  });
  if (rows) *rows += counted;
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
