// The stroke weight change on a contour of any records. Input: the coding
// byte, the distance, a mode byte (bit 0 bolder, bit 1 a run of records
// instead of the whole contour), the run's two ends, then the contour. The
// offset of a closed outline comes back closed.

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
  // Outlines that cross themselves and records without length are checked
  // too: the joining keeps every join line after the record it starts from,
  // whatever the shape.
  if (contour.size() >= 2 && RecordsClosed(contour))
    FUZZ_CHECK(out.empty() || RecordsClosed(out), "the offset of a closed contour is open: " + FirstGap(out));
  return 0;
}
