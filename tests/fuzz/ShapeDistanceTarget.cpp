// The shape distance of two stroke outlines: finite, never negative, and 0
// between an outline and itself.

#include <cmath>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "library/StrokeShapeDistance.h"

namespace {
constexpr size_t kMaxRecords = 40;
}  // namespace

VORLANE_FUZZ_TARGET("shape-distance") {
  FuzzBytes in(data, size);
  const uint8_t coding = in.Byte();
  std::vector<RecordContour> contours = ReadContours(in, coding, 2, kMaxRecords);
  if (contours.empty()) return 0;
  const RecordContour& a = contours.front();
  const RecordContour& b = contours.back();
  StrokeShapeDistance distance;
  distance.SetStrokes(&a, &b);
  const double d = distance.Distance();
  FUZZ_CHECK(std::isfinite(d) && d >= 0, "distance " + std::to_string(d));
  distance.SetStrokes(&a, &a);
  const double self = distance.Distance();
  FUZZ_CHECK(self == 0, "distance to itself " + std::to_string(self));
  return 0;
}
