#pragma once
// The fixed inputs the benchmarks and the instruction counts share, so a
// figure in one program means the same work as in another.

#include <cmath>
#include <vector>

#include "kernel/CurveRecord.h"

namespace bench {

inline CurveRecord Line(int x0, int y0, int x1, int y1) {
  return CurveRecord(kKindLine, Point16(x0, y0), Point16(x1, y1));
}

inline CurveRecord Cubic(int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  return CurveRecord(kKindCubic, Point16(x0, y0), Point16(x1, y1), Point16(x2, y2), Point16(x3, y3));
}

// One bulging cubic, the shape merging and offsetting refit most.
inline const CurveRecord& FitCurve() {
  static const CurveRecord curve = Cubic(120, 640, 180, 380, 420, 300, 610, 420);
  return curve;
}

// 100 points along FitCurve, evenly in t.
inline std::vector<Point2d> FitPoints100() {
  std::vector<Point2d> pts;
  for (int i = 0; i < 100; ++i) pts.push_back(FitCurve().PointAt(i / 99.0));
  return pts;
}

// The horizontal stroke of the bundled glyph 一 (15 records), its points
// truncated.
inline RecordContour StrokeYi() {
  return {Cubic(505, 505, 541, 503, 575, 501, 608, 499), Cubic(608, 499, 696, 492, 786, 494, 878, 504),
          Cubic(878, 504, 897, 507, 908, 505, 913, 498), Cubic(913, 498, 918, 488, 917, 478, 908, 469),
          Cubic(908, 469, 886, 448, 858, 430, 825, 415), Cubic(825, 415, 814, 410, 799, 411, 779, 416),
          Cubic(779, 416, 730, 425, 626, 438, 468, 455), Cubic(468, 455, 273, 471, 161, 479, 133, 480),
          Line(133, 480, 121, 480),                      Cubic(121, 480, 110, 480, 104, 484, 103, 493),
          Cubic(103, 493, 102, 502, 109, 513, 124, 524), Cubic(124, 524, 136, 534, 154, 543, 178, 552),
          Cubic(178, 552, 186, 555, 197, 554, 210, 548), Cubic(210, 548, 221, 544, 250, 539, 298, 533),
          Cubic(298, 533, 360, 520, 429, 511, 505, 505)};
}

// A wavy horizontal stroke: `pieces` cubics along each flank and a line
// across each end, 2 * pieces + 2 records.
inline RecordContour WavyStroke(int pieces, int x0, int x1, int y) {
  std::vector<Point16> lower, upper;
  for (int i = 0; i <= pieces; ++i) {
    const double x = x0 + (x1 - x0) * static_cast<double>(i) / pieces;
    const int wave = static_cast<int>(12.0 * std::sin(x / 60.0));
    lower.emplace_back(static_cast<int>(x), y + 40 + wave);
    upper.emplace_back(static_cast<int>(x), y - 40 + wave);
  }
  auto at = [](Point16 a, Point16 b, double f, int dy) {
    return Point16(static_cast<int>(a.X() + (b.X() - a.X()) * f), static_cast<int>(a.Y() + (b.Y() - a.Y()) * f) + dy);
  };
  RecordContour c;
  c.emplace_back(kKindLine, upper.front(), lower.front());
  for (int i = 0; i < pieces; ++i)
    c.emplace_back(kKindCubic, lower[i], at(lower[i], lower[i + 1], 1.0 / 3, 4), at(lower[i], lower[i + 1], 2.0 / 3, -4),
                   lower[i + 1]);
  c.emplace_back(kKindLine, lower.back(), upper.back());
  for (int i = pieces; i > 0; --i)
    c.emplace_back(kKindCubic, upper[i], at(upper[i], upper[i - 1], 1.0 / 3, 4), at(upper[i], upper[i - 1], 2.0 / 3, -4),
                   upper[i - 1]);
  return c;
}

// The two outlines of `records` records whose shape distance is timed.
inline RecordContour DistanceStrokeA(int records) { return WavyStroke(records / 2 - 1, 100, 900, 500); }
inline RecordContour DistanceStrokeB(int records) { return WavyStroke(records / 2 - 1, 150, 700, 300); }

}  // namespace bench
