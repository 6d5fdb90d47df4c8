#pragma once
// Contour fixtures that read as the outline they stand for.

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "kernel/CurveRecord.h"
#include "kernel/StrokeKeyPointMap.h"

// A closed contour of kind-1 lines through the points, the last joining the
// first.
inline RecordContour Lines(std::initializer_list<std::pair<int, int>> pts) {
  std::vector<Point16> p;
  for (const auto& xy : pts) p.emplace_back(xy.first, xy.second);
  RecordContour c;
  for (size_t i = 0; i < p.size(); ++i) c.emplace_back(kKindLine, p[i], p[(i + 1) % p.size()]);
  return c;
}

// The same outline with record k first.
inline RecordContour Rotated(RecordContour c, int k) {
  std::rotate(c.begin(), c.begin() + k, c.end());
  return c;
}

// The same line outline traced the other way round.
inline RecordContour Reversed(const RecordContour& c) {
  RecordContour r;
  for (auto it = c.rbegin(); it != c.rend(); ++it) r.emplace_back(kKindLine, it->P(1), it->P(0));
  return r;
}

inline std::vector<Point16> Points(std::initializer_list<std::pair<int, int>> pts) {
  std::vector<Point16> p;
  for (const auto& xy : pts) p.emplace_back(xy.first, xy.second);
  return p;
}

// A horizontal bar, 800 x 100, its outline running so that the clockwise
// normal points into the stroke: left cap down, lower flank right, right cap
// up, upper flank left.
inline RecordContour Bar() { return Lines({{100, 450}, {100, 550}, {900, 550}, {900, 450}}); }

// A turning stroke: right along y = 150..250, then down x = 750..850, with
// its inner corner at (750, 250).
inline RecordContour TurnL() {
  return Lines({{100, 150}, {100, 250}, {750, 250}, {750, 900}, {850, 900}, {850, 150}});
}

constexpr int kBarClass = 1;
constexpr int kTurnClass = 9;
constexpr int kHookClass = 10;

inline StrokeKeyPointMap Templates() {
  StrokeKeyPointMap map;
  map[kBarClass] = Points({{100, 500}, {900, 500}});
  map[kTurnClass] = Points({{100, 200}, {800, 200}, {800, 900}});
  map[kHookClass] = Points({{500, 100}, {500, 780}, {400, 700}});
  return map;
}

// Same kinds and the same points each kind uses, record by record (the
// unused points of lines are not compared: whole-contour moves carry them
// along).
inline bool SameShape(const RecordContour& a, const RecordContour& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i].Kind() != b[i].Kind()) return false;
    const int used = a[i].Kind() == kKindCubic ? 4 : a[i].Kind() == kKindQuadratic ? 3 : 2;
    for (int k = 0; k < used; ++k)
      if (a[i].P(k) != b[i].P(k)) return false;
  }
  return true;
}
