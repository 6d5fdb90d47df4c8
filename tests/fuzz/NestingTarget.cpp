// Contour nesting of the contours of a glyph. Every index the nesting hands
// back names a contour, no contour is its own member, and each sits in one
// group at most.

#include <vector>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "analysis/ContourNesting.h"

namespace {
constexpr size_t kMaxContours = 12;
constexpr size_t kMaxRecords = 24;

void CheckNesting(const NestingMap& map, int n) {
  std::vector<int> groups(n, 0);
  for (const auto& group : map) {
    FUZZ_CHECK(group.first >= 0 && group.first < n, "outer index " + std::to_string(group.first));
    FUZZ_CHECK(group.second != nullptr, "group without a vector");
    for (int inner : *group.second) {
      FUZZ_CHECK(inner >= 0 && inner < n, "inner index " + std::to_string(inner));
      FUZZ_CHECK(inner != group.first, "contour " + std::to_string(inner) + " inside itself");
      FUZZ_CHECK(++groups[inner] == 1, "contour " + std::to_string(inner) + " in two groups");
    }
  }
}
}  // namespace

VORLANE_FUZZ_TARGET("nesting") {
  QuietMessages();
  FuzzBytes in(data, size);
  const uint8_t coding = in.Byte();
  std::vector<RecordContour> contours = ReadContours(in, coding, kMaxContours, kMaxRecords);
  RecordContourList list;
  for (RecordContour& c : contours) list.push_back(&c);
  const int n = static_cast<int>(list.size());
  NestingMap map;
  ContourNesting::Nest(list, map);
  CheckNesting(map, n);
  ContourNesting::FreeNesting(map);
  ContourNesting::NestHoles(list, map);
  CheckNesting(map, n);
  ContourNesting::FreeNesting(map);
  return 0;
}
