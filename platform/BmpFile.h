#pragma once
// Grey images as BMP files: 8 bits per pixel with a 256-entry grey palette,
// rows bottom-up as most readers expect. A stroke bitmap is grey by nature,
// so one byte a pixel keeps the file at a third of a 24-bit one (51,254
// bytes for 224 x 224) and the classifier reads the grey values directly.

#include <string>

#include "platform/StrokeRaster.h"

namespace platform {

// Writes image to path (UTF-8). False when the file cannot be written
// whole; a partly written file is removed.
bool WriteGreyBmp(const std::string& path, const GreyImage& image);

// Reads an uncompressed BMP of 8 bits with a palette or of 24 or 32 bits
// into grey values (the mean of the three channels). False, with image
// emptied, for anything else or a truncated file.
bool ReadGreyBmp(const std::string& path, GreyImage* image);

}  // namespace platform
