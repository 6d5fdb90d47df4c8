// A glyph library file end to end: mapped from disk, every index entry read,
// every glyph parsed and found again by its code.

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "library/CFontQRX.h"

namespace {
// Finding a code walks the index, so only the first entries are looked up:
// the whole index would make one input quadratic in its length.
constexpr uint32_t kFoundEntries = 64;
}  // namespace

VORLANE_FUZZ_TARGET("qrx-reader") {
  QuietMessages();
  const std::string path = WriteScratchFile("library.qrx", data, size);
  platform::FileMapping mapping = CFontQRX::MapFile(path);
  const QrxView view = mapping.IsMapped() ? QrxView(mapping) : QrxView(data, 0);
  CFontQRX::EmSize(view);
  const uint32_t count = CFontQRX::EntryCount(view);
  FUZZ_CHECK(CFontQRX::kHeaderSize + std::size_t{count} * CFontQRX::kIndexEntrySize <= size || count == 0,
             "more index entries than the file holds");
  RecordContourList contours;
  for (uint32_t i = 0; i < count; ++i) {
    const QrxIndexEntry entry = CFontQRX::IndexEntry(view, i);
    CFontQRX::ParseGlyphAt(view, entry.offset, &contours);
    // A contour ends where it starts (on disk a curve ends at P2); only a
    // lone record before the block end may stand open.
    for (const RecordContour* c : contours) {
      const CurveRecord& last = c->back();
      FUZZ_CHECK(c->size() == 1 || (IsLineKind(last.Kind()) ? last.P(1) : last.P(2)) == c->front().P(0),
                 "glyph " + std::to_string(i) + ": open contour");
    }
    CFontQRX::ReorderCubicPoints(&contours);
    CFontQRX::FreeContours(&contours);
    if (i < kFoundEntries) {
      FUZZ_CHECK(CFontQRX::FindGlyph(view, entry.code, &contours) == 1, "code of entry " + std::to_string(i) + " not found");
      CFontQRX::FreeContours(&contours);
    }
  }
  if (count > 0) {
    FUZZ_CHECK(CFontQRX::LoadGlyph(path, CFontQRX::IndexEntry(view, 0).code, &contours) == 1, "first code not loaded");
    CFontQRX::FreeContours(&contours);
  }
  CFontQRX::UnmapFile(&mapping);
  return 0;
}
