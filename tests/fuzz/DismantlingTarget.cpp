// TSS_StrokeDismantling on an outline of any records and any stroke class.
// Input: the coding byte, a class byte, then the outline. Every part handed
// back is closed.

#include <list>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "interface/HostConversion.h"

namespace {
constexpr size_t kMaxRecords = 64;
}  // namespace

VORLANE_FUZZ_TARGET("dismantling") {
  QuietMessages();
  FuzzBytes in(data, size);
  const uint8_t coding = in.Byte();
  const int strokeClass = FuzzStrokeClass(in.Byte());
  const RecordContour outline = ReadContour(in, coding, kMaxRecords);
  BundledModuleTemplates templates;
  std::list<boost::shared_ptr<TS_Contour>> parts;
  TSS_StrokeDismantling(HostContour(outline, strokeClass << 8), &parts);
  for (const auto& part : parts) {
    RecordContour records;
    ContourToRecords(part, &records);
    FUZZ_CHECK(RecordsClosed(records), "part " + std::to_string(part->Code()) + " is open");
  }
  return 0;
}
