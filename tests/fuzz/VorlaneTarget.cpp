// TSS_Vorlane on a glyph of any strokes with an edited stroke of any parts.
// Input: the coding byte, a class byte, the number of part codes and the
// codes, the number of glyph strokes and, per stroke, whether it shares the
// edited stroke's code; then contours: the edited stroke's outline, its
// parts, the glyph strokes' outlines and the replacement's outline. An
// outline that was closed before the reform is closed after it.

#include <algorithm>

#include <boost/make_shared.hpp>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "interface/HostConversion.h"

namespace {
constexpr size_t kMaxContours = 32;
constexpr size_t kMaxRecords = 32;
}  // namespace

VORLANE_FUZZ_TARGET("vorlane") {
  QuietMessages();
  FuzzBytes in(data, size);
  const uint8_t coding = in.Byte();
  const uint32_t code = static_cast<uint32_t>(FuzzStrokeClass(in.Byte())) << 8;
  std::vector<int> partCodes(in.Byte() % 16);
  for (int& c : partCodes) c = in.Byte();
  std::vector<bool> sameCode(in.Byte() % 8);
  for (size_t i = 0; i < sameCode.size(); ++i) sameCode[i] = (in.Byte() & 1) == 0;
  std::vector<RecordContour> contours = ReadContours(in, coding, kMaxContours, kMaxRecords);
  contours.resize(std::max<size_t>(contours.size(), 1 + partCodes.size() + sameCode.size() + 1));
  size_t next = 0;

  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->SetCode(code);
  *stroke->Outline() = HostContour(contours[next++], static_cast<int>(code));
  for (int c : partCodes) stroke->Parts()->push_back(HostContour(contours[next++], c));
  auto glyph = boost::make_shared<TS_Glyph>();
  std::vector<bool> closedBefore;
  for (bool same : sameCode) {
    auto s = boost::make_shared<TS_Stroke>();
    s->SetCode(same ? code : code + 0x100);
    *s->Outline() = HostContour(contours[next++], static_cast<int>(s->Code()));
    RecordContour before;
    ContourToRecords(*s->Outline(), &before);
    // Tied curves (kinds 12 to 14) end at their start as records but come
    // back from a reform as cubics that end at P3, so only outlines without
    // them can be held to stay closed.
    const bool tied = std::any_of(before.begin(), before.end(), [](const CurveRecord& r) { return IsTiedCurveKind(r.Kind()); });
    closedBefore.push_back(!before.empty() && !tied && RecordsClosed(before));
    glyph->Strokes()->push_back(s);
  }
  auto replacement = boost::make_shared<TS_Stroke>();
  replacement->SetCode(code);
  *replacement->Outline() = HostContour(contours[next++], static_cast<int>(code));

  BundledModuleTemplates templates;
  TSS_Vorlane(glyph, stroke, replacement);
  size_t i = 0;
  for (const auto& s : *glyph->Strokes()) {
    RecordContour after;
    ContourToRecords(*s->Outline(), &after);
    if (closedBefore[i]) FUZZ_CHECK(RecordsClosed(after), "stroke " + std::to_string(i) + " reformed open: " + FirstGap(after));
    ++i;
  }
  return 0;
}
