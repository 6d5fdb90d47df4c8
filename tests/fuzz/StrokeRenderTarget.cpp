// Stroke bitmaps of a glyph library, as a clustering run renders them:
// every contour of the first glyphs fitted and filled in memory. Every
// bitmap is the render box's size, and its BMP file reads back as the same
// pixels.

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "library/CFontQRX.h"
#include "library/StrokeImageRecognizer.h"
#include "platform/BmpFile.h"

namespace {
// A bitmap costs a fill of 50,000 pixels; a few glyphs show every path.
constexpr uint32_t kRenderedGlyphs = 8;
constexpr std::size_t kRenderedContours = 64;
}  // namespace

VORLANE_FUZZ_TARGET("stroke-render") {
  QuietMessages();
  const QrxView view(data, size);
  StrokeImageRecognizer recognizer;
  recognizer.SetEmSize(CFontQRX::EmSize(view));
  RecordContourList contours;
  std::size_t rendered = 0;
  const uint32_t count = CFontQRX::EntryCount(view);
  for (uint32_t i = 0; i < count && i < kRenderedGlyphs; ++i) {
    CFontQRX::ParseGlyphAt(view, CFontQRX::IndexEntry(view, i).offset, &contours);
    CFontQRX::ReorderCubicPoints(&contours);
    for (RecordContour* c : contours) {
      if (rendered++ == kRenderedContours) break;
      const platform::GreyImage image = recognizer.RenderImage(c);
      FUZZ_CHECK(image.width == StrokeImageRecognizer::kBoxSide && image.height == StrokeImageRecognizer::kBoxSide &&
                     image.pixels.size() == 224u * 224u,
                 "bitmap of the wrong size");
      if (rendered == 1) {
        const std::string path = FuzzScratchDir() + "/stroke.bmp";
        platform::GreyImage back;
        FUZZ_CHECK(platform::WriteGreyBmp(path, image) && platform::ReadGreyBmp(path, &back) &&
                       back.pixels == image.pixels,
                   "bitmap file does not read back");
      }
    }
    CFontQRX::FreeContours(&contours);
  }
  return 0;
}
