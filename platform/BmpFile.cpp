/*
 * Converts between a GreyImage and an uncompressed BMP file, building or parsing the whole file in
 * one byte vector. Writing always gives 8 bits per pixel with a grey palette; reading also takes
 * 24 and 32 bits and averages the colours to grey. Both directions share the row padding rule and
 * the little-endian helpers, and both turn the file's bottom-up rows into the image's top-down
 * ones. The reader checks sizes and offsets against the bytes really read before it touches
 * palette or pixels.
 */
#include "platform/BmpFile.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace platform {
namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kPaletteSize = 256 * 4;
// Larger images are not stroke bitmaps; refusing them keeps a corrupt header
// from asking for gigabytes.
constexpr int32_t kMaxSide = 16384;

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFFu);
  Put16(b, v >> 16);
}
uint32_t Get16(const uint8_t* p) { return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8); }
uint32_t Get32(const uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Rows are padded to a multiple of four bytes: 5 pixels of 8 bits give (40 + 31) / 32 = 2 words,
// so 8 bytes.
uint32_t RowStride(uint32_t width, uint32_t bits) { return ((width * bits + 31) / 32) * 4; }

}  // namespace

bool WriteGreyBmp(const std::string& path, const GreyImage& image) {
  // The exact size match keeps the row copies below inside the pixel vector.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<std::size_t>(image.width) * image.height)
    return false;
  const uint32_t w = static_cast<uint32_t>(image.width), h = static_cast<uint32_t>(image.height);
  const uint32_t stride = RowStride(w, 8);
  // 14 + 40 + 1024 = 1078, where the pixel rows start.
  const uint32_t dataAt = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
  std::vector<uint8_t> bytes;
  bytes.reserve(dataAt + stride * h);
  bytes.push_back('B');
  bytes.push_back('M');
  Put32(bytes, dataAt + stride * h);
  Put32(bytes, 0);
  Put32(bytes, dataAt);
  Put32(bytes, kInfoHeaderSize);
  Put32(bytes, w);
  Put32(bytes, h);  // positive: bottom-up rows
  Put16(bytes, 1);
  Put16(bytes, 8);
  Put32(bytes, 0);  // no compression
  Put32(bytes, stride * h);
  Put32(bytes, 2835);  // 72 dpi
  Put32(bytes, 2835);
  Put32(bytes, 256);
  Put32(bytes, 0);
  for (uint32_t g = 0; g < 256; ++g) {
    bytes.push_back(static_cast<uint8_t>(g));
    bytes.push_back(static_cast<uint8_t>(g));
    bytes.push_back(static_cast<uint8_t>(g));
    bytes.push_back(0);
  }
  for (uint32_t row = h; row-- > 0;) {
    const uint8_t* src = image.pixels.data() + static_cast<std::size_t>(row) * w;
    bytes.insert(bytes.end(), src, src + w);
    bytes.insert(bytes.end(), stride - w, 0);
  }
  bool ok = false;
  {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    ok = std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
    // Buffered bytes may fail to reach the disk until the close, so its result counts too.
    // release() keeps File from closing the handle a second time.
    ok = (std::fclose(f.release()) == 0) && ok;
  }
  if (!ok) std::remove(path.c_str());
  return ok;
}

// Once past the null check, a failed read leaves an empty image, not the caller's old one.
bool ReadGreyBmp(const std::string& path, GreyImage* image) {
  if (image == nullptr) return false;
  *image = GreyImage();
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) return false;
  std::vector<uint8_t> bytes;
  uint8_t buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f.get())) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  if (bytes.size() < kFileHeaderSize + kInfoHeaderSize || bytes[0] != 'B' || bytes[1] != 'M') return false;
  const uint8_t* info = bytes.data() + kFileHeaderSize;
  const uint32_t infoSize = Get32(info);
  const int32_t width = static_cast<int32_t>(Get32(info + 4));
  const int32_t rawHeight = static_cast<int32_t>(Get32(info + 8));
  const uint32_t bits = Get16(info + 14);
  const uint32_t compression = Get32(info + 16);
  const uint32_t dataAt = Get32(bytes.data() + 10);
  // The height is bounded before its sign is dropped below, so the negation cannot overflow.
  if (infoSize < kInfoHeaderSize || compression != 0 || width <= 0 || width > kMaxSide || rawHeight == 0 ||
      rawHeight < -kMaxSide || rawHeight > kMaxSide || (bits != 8 && bits != 24 && bits != 32))
    return false;
  const bool bottomUp = rawHeight > 0;
  const uint32_t height = static_cast<uint32_t>(bottomUp ? rawHeight : -rawHeight);
  const uint32_t stride = RowStride(static_cast<uint32_t>(width), bits);
  // Testing dataAt first keeps the unsigned subtraction from wrapping.
  if (dataAt > bytes.size() || static_cast<uint64_t>(stride) * height > bytes.size() - dataAt) return false;

  // Indices beyond the stored colours stay 0 and read as black.
  uint8_t palette[256] = {};
  if (bits == 8) {
    uint32_t colours = Get32(info + 32);
    if (colours == 0 || colours > 256) colours = 256;
    const uint64_t paletteAt = kFileHeaderSize + static_cast<uint64_t>(infoSize);
    // Since dataAt lies within the file, a palette ending by there does too.
    if (paletteAt + colours * 4ull > dataAt) return false;
    for (uint32_t i = 0; i < colours; ++i) {
      const uint8_t* e = bytes.data() + paletteAt + i * 4;  // blue, green, red, reserved
      palette[i] = static_cast<uint8_t>((e[0] + e[1] + e[2]) / 3);
    }
  }
  image->Reset(width, static_cast<int>(height), 255);
  const uint32_t step = bits / 8;
  for (uint32_t row = 0; row < height; ++row) {
    // With 3 bottom-up rows, image row 0 comes from stored row 2.
    const uint8_t* src = bytes.data() + dataAt + static_cast<std::size_t>(bottomUp ? height - 1 - row : row) * stride;
    uint8_t* dst = image->pixels.data() + static_cast<std::size_t>(row) * width;
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = src + static_cast<std::size_t>(x) * step;
      // The fourth byte of a 32-bit pixel is ignored.
      dst[x] = bits == 8 ? palette[p[0]] : static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3);
    }
  }
  return true;
}

}  // namespace platform
