/*
 * Collects figures as parallel lists of points, tags and figure ends, then has FreeType render
 * them into a coverage buffer that is blended over the grey image. The path is stored with y
 * downward in 1/64 pixel units, and Fill flips it while copying it into the reusable arrays of
 * Impl. Those arrays must stay untouched until rendering is over, as the outline only points into
 * them.
 */
#include "platform/StrokeRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <climits>

namespace platform {

void GreyImage::Reset(int w, int h, uint8_t value) {
  width = w > 0 ? w : 0;
  height = h > 0 ? h : 0;
  // The cast widens width first, so the product is not computed in int.
  pixels.assign(static_cast<std::size_t>(width) * height, value);
}

void FillPath::Add(int x, int y, char tag) {
  // 26.6 fixed point; FreeType's y grows upward, so rows are counted from
  // the top edge of the image when the path is filled.
  points_.push_back(Pt{static_cast<long>(x) * 64, static_cast<long>(y) * 64});
  tags_.push_back(tag);
}

void FillPath::MoveTo(int x, int y) {
  Add(x, y, FT_CURVE_TAG_ON);
  ends_.push_back(static_cast<int>(points_.size()) - 1);
}

void FillPath::LineTo(int x, int y) {
  // With no figure begun, the line's end becomes the start of one and no edge is added.
  if (ends_.empty()) return MoveTo(x, y);
  Add(x, y, FT_CURVE_TAG_ON);
  ends_.back() = static_cast<int>(points_.size()) - 1;
}

void FillPath::QuadraticTo(int cx, int cy, int x, int y) {
  // A curve without a figure starts at its first control point.
  if (ends_.empty()) MoveTo(cx, cy);
  Add(cx, cy, FT_CURVE_TAG_CONIC);
  Add(x, y, FT_CURVE_TAG_ON);
  // The figure's end moves to the new on-curve point: after MoveTo and one quadratic the indices
  // are 0 to 2, so the end is 2.
  ends_.back() = static_cast<int>(points_.size()) - 1;
}

void FillPath::CubicTo(int c1x, int c1y, int c2x, int c2y, int x, int y) {
  if (ends_.empty()) MoveTo(c1x, c1y);
  Add(c1x, c1y, FT_CURVE_TAG_CUBIC);
  Add(c2x, c2y, FT_CURVE_TAG_CUBIC);
  Add(x, y, FT_CURVE_TAG_ON);
  ends_.back() = static_cast<int>(points_.size()) - 1;
}

struct Rasterizer::Impl {
  FT_Library library = nullptr;
  std::vector<unsigned char> coverage;
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  std::vector<short> ends;
};

Rasterizer::Rasterizer() : impl_(new Impl) {
  if (FT_Init_FreeType(&impl_->library) != 0) impl_->library = nullptr;
}

Rasterizer::~Rasterizer() {
  if (impl_->library != nullptr) FT_Done_FreeType(impl_->library);
}

bool Rasterizer::Fill(const FillPath& path, GreyImage* image) {
  if (image == nullptr) return false;
  // Tested before the library, so drawing nothing succeeds even if FreeType did not start.
  if (path.points_.empty() || image->width == 0 || image->height == 0) return true;
  if (impl_->library == nullptr) return false;
  // The outline holds its counts and end indices in 16 bits, so larger paths are refused before
  // the narrowing below.
  if (path.points_.size() > static_cast<std::size_t>(FT_OUTLINE_POINTS_MAX) ||
      path.ends_.size() > static_cast<std::size_t>(FT_OUTLINE_CONTOURS_MAX))
    return false;

  const long top = static_cast<long>(image->height) * 64;
  impl_->points.resize(path.points_.size());
  for (std::size_t i = 0; i < path.points_.size(); ++i) {
    impl_->points[i].x = path.points_[i].x;
    // At height 10, top is 640, and a point at y = 3 (stored as 192) becomes 448, 7 pixels above
    // the bottom.
    impl_->points[i].y = top - path.points_[i].y;
  }
  impl_->tags.assign(path.tags_.begin(), path.tags_.end());
  impl_->ends.assign(path.ends_.begin(), path.ends_.end());

  FT_Outline outline{};
  outline.n_points = static_cast<short>(impl_->points.size());
  outline.n_contours = static_cast<short>(impl_->ends.size());
  outline.points = impl_->points.data();
  outline.tags = impl_->tags.data();
  outline.contours = impl_->ends.data();
  // Non-zero winding is FreeType's default fill; the flipped y reverses the
  // direction of travel, which the winding rule does not mind.
  outline.flags = FT_OUTLINE_NONE;

  const std::size_t n = image->pixels.size();
  // Cleared on each call, or coverage from the previous fill would be blended again.
  impl_->coverage.assign(n, 0);
  FT_Bitmap target{};
  target.rows = static_cast<unsigned>(image->height);
  target.width = static_cast<unsigned>(image->width);
  target.pitch = image->width;  // positive: the first row is the top one
  target.buffer = impl_->coverage.data();
  target.num_grays = 256;
  target.pixel_mode = FT_PIXEL_MODE_GRAY;

  FT_Raster_Params params{};
  params.target = &target;
  params.source = &outline;
  params.flags = FT_RASTER_FLAG_AA;
  // Rendering goes to the separate buffer, so a failure here leaves the image as it was.
  if (FT_Outline_Render(impl_->library, &outline, &params) != 0) return false;

  for (std::size_t i = 0; i < n; ++i) {
    const unsigned c = impl_->coverage[i];
    // Adding 127 rounds to nearest: grey 200 under coverage 128 gives (200 * 127 + 127) / 255 =
    // 100.
    if (c == 0) continue;
    // Opaque black over the pixel: on white this is exactly 255 - c.
    image->pixels[i] = static_cast<uint8_t>((image->pixels[i] * (255u - c) + 127u) / 255u);
  }
  return true;
}

}  // namespace platform
