#pragma once
// Anti-aliased filling of outline paths into a grey image, on FreeType's
// rasteriser: the stand-in for the anti-aliased path fill of the stroke
// bitmaps. Paths are in pixel units with y growing downward, as image rows
// do; pixel (x, y) covers the square [x, x + 1) x [y, y + 1), so a path with
// integer corners along the axes covers whole pixels exactly.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {

// 8-bit grey pixels, rows top first, 0 black and 255 white.
struct GreyImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;

  GreyImage() = default;
  GreyImage(int w, int h, uint8_t value) { Reset(w, h, value); }
  void Reset(int w, int h, uint8_t value);
  uint8_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Closed figures of lines, quadratic and cubic Beziers, in integer pixel
// coordinates. A figure starts with MoveTo; every figure is closed by a line
// back to its start.
class FillPath {
 public:
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void QuadraticTo(int cx, int cy, int x, int y);
  void CubicTo(int c1x, int c1y, int c2x, int c2y, int x, int y);
  bool Empty() const { return points_.empty(); }

 private:
  friend class Rasterizer;
  struct Pt {
    long x, y;
  };
  void Add(int x, int y, char tag);
  std::vector<Pt> points_;
  std::vector<char> tags_;
  std::vector<int> ends_;  // index of the last point of every figure
};

// Holds one FreeType instance and a coverage buffer, so a run of fills
// allocates nothing after the first.
class Rasterizer {
 public:
  Rasterizer();
  ~Rasterizer();
  Rasterizer(const Rasterizer&) = delete;
  Rasterizer& operator=(const Rasterizer&) = delete;

  // Fills the path in opaque black over image, non-zero winding, with
  // anti-aliased edges: a pixel covered to fraction c keeps (1 - c) of its
  // grey. False when the rasteriser is unavailable or refuses the path, or
  // the path has more points than FreeType counts (tens of thousands): the
  // image is then unchanged. An empty path is true and draws nothing.
  bool Fill(const FillPath& path, GreyImage* image);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace platform
