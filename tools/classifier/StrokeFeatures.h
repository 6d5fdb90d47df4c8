#pragma once
// What the stroke classifier sees of a bitmap: its ink (255 minus the grey)
// averaged over 4 x 4 blocks of the 224 x 224 stroke bitmap, 56 x 56 bytes.
// Training and classification both call this, so the model is trained on
// exactly the values it is later given.

#include <cstdint>
#include <vector>

#include "platform/StrokeRaster.h"

namespace strokeclass {

constexpr int kBitmapSide = 224;
constexpr int kFeatureSide = 56;
constexpr int kFeatureCount = kFeatureSide * kFeatureSide;

// A bitmap of another size is first read at 224 x 224 by nearest pixel.
void InkFeatures(const platform::GreyImage& image, uint8_t out[kFeatureCount]);

}  // namespace strokeclass
