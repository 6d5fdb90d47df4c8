#pragma once
// Edits of part shapes as a user makes them, for the reform tests.

#include "kernel/CurveRecord.h"

// The line contour with its corner cut off: the record ending at corner now
// ends at a, a new line runs from a to b, and the record starting at corner
// starts at b.
inline RecordContour Bevelled(const RecordContour& contour, Point16 corner, Point16 a, Point16 b) {
  RecordContour out;
  for (const CurveRecord& r : contour) {
    if (r.P(1) == corner) {
      out.emplace_back(kKindLine, r.P(0), a);
      out.emplace_back(kKindLine, a, b);
    } else if (r.P(0) == corner) {
      out.emplace_back(kKindLine, b, r.P(1));
    } else {
      out.push_back(r);
    }
  }
  return out;
}
