// TSQE_CheckReplaceGlyph on a stroke of any class with any parts. Input: the
// coding byte, a class byte, the number of part codes and the codes, then
// the outline and the parts as contours. The result is 1 or 0, and every
// problem is one of the stroke messages.

#include <boost/make_shared.hpp>

#include "FuzzInput.h"
#include "FuzzTarget.h"

namespace {
constexpr size_t kMaxContours = 16;
constexpr size_t kMaxRecords = 32;
constexpr int kStrokeMessages = 12;
}  // namespace

VORLANE_FUZZ_TARGET("check-replace") {
  QuietMessages();
  FuzzBytes in(data, size);
  const uint8_t coding = in.Byte();
  const int strokeClass = FuzzStrokeClass(in.Byte());
  std::vector<int> codes(in.Byte() % 16);
  for (int& code : codes) code = in.Byte();
  const std::vector<RecordContour> contours = ReadContours(in, coding, kMaxContours, kMaxRecords);

  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->SetCode(static_cast<uint32_t>(strokeClass) << 8);
  for (size_t i = 0; i < contours.size(); ++i) {
    if (i == 0) {
      *stroke->Outline() = HostContour(contours[0], static_cast<int>(stroke->Code()));
      continue;
    }
    const int code = codes.empty() ? static_cast<int>(i - 1) : codes[(i - 1) % codes.size()];
    stroke->Parts()->push_back(HostContour(contours[i], code));
  }
  BundledModuleTemplates templates;
  StrokeProblemMap problems;
  const int result = TSQE_CheckReplaceGlyph(stroke, &problems);
  FUZZ_CHECK(result == 0 || result == 1, "result " + std::to_string(result));
  for (const auto& problem : problems)
    FUZZ_CHECK(problem.first >= 0 && problem.first < kStrokeMessages, "message " + std::to_string(problem.first));
  return 0;
}
