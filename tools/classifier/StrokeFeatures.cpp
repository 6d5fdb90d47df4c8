/*
 * Reduces a stroke bitmap to a coarse grid of mean ink, block by block in row order, sampling by
 * nearest pixel when the size differs.
 */
#include "tools/classifier/StrokeFeatures.h"

namespace strokeclass {

void InkFeatures(const platform::GreyImage& image, uint8_t out[kFeatureCount]) {
  constexpr int kBlock = kBitmapSide / kFeatureSide;
  const bool native = image.width == kBitmapSide && image.height == kBitmapSide;
  for (int by = 0; by < kFeatureSide; ++by) {
    for (int bx = 0; bx < kFeatureSide; ++bx) {
      unsigned ink = 0;
      for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
        for (int x = bx * kBlock; x < (bx + 1) * kBlock; ++x) {
          unsigned grey = 255;
          if (native) {
            grey = image.pixels[static_cast<std::size_t>(y) * kBitmapSide + x];
          } else if (image.width > 0 && image.height > 0) {
            grey = image.At(x * image.width / kBitmapSide, y * image.height / kBitmapSide);
          }
          ink += 255 - grey;
        }
      }
      // Adding half the block's 16 pixels rounds to nearest: an ink sum of 24 gives (24 + 8) / 16
      // = 2. A fully black block gives 4088 / 16 = 255, which still fits the byte.
      out[by * kFeatureSide + bx] = static_cast<uint8_t>((ink + kBlock * kBlock / 2) / (kBlock * kBlock));
    }
  }
}

}  // namespace strokeclass
