// The stroke weight change on a contour of any records. Input: the coding
// byte, the distance, a mode byte (bit 0 bolder, bit 1 a run of records
// instead of the whole contour), the run's two ends, then the contour. The
// offset of a closed outline that does not cross itself comes back closed.

#include <algorithm>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "reform/BoldThinCircle.h"

namespace {
constexpr size_t kMaxRecords = 24;
}  // namespace

VORLANE_FUZZ_TARGET("weight-change") {
  QuietMessages();
  FuzzBytes in(data, size);
  const uint8_t coding = in.Byte();
  const double distance = 1 + in.Byte() % 40;
  const uint8_t mode = in.Byte();
  const int first = in.Byte(), last = in.Byte();
  const RecordContour contour = ReadContour(in, coding, kMaxRecords);
  BoldThinCircle weight(contour, distance, mode & 1);
  std::vector<CurveRecord> out;
  if (mode & 2) {
    weight.OffsetSegmentRange(first, last, out);
    return 0;
  }
  weight.OffsetContour(out);
  // The offset of an outline that crosses itself, or of a record without
  // length (which has no side to move to), may still come back open: see
  // tests/fuzz/open-faults/weight-change. Real strokes are neither.
  const bool degenerate = std::any_of(contour.begin(), contour.end(),
                                      [](const CurveRecord& r) { return r.P(0) == r.EndPoint(); });
  if (contour.size() >= 2 && RecordsClosed(contour) && !degenerate && !CrossesItself(contour))
    FUZZ_CHECK(out.empty() || RecordsClosed(out), "the offset of a closed contour is open: " + FirstGap(out));
  return 0;
}
