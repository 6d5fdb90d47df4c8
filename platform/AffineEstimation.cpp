#include "platform/AffineEstimation.h"

#include <algorithm>
#include <cmath>

namespace platform {

void EstimateAffineTransformationParameters(const std::vector<Point2d>* source, const std::vector<Point2d>* target,
                                            std::vector<double>* out) {
  if (!out) return;
  out->assign({1.0, 0.0, 0.0, 0.0, 1.0, 0.0});
  if (!source || !target) return;
  const size_t n = std::min(source->size(), target->size());
  if (n == 0) return;

  // Centred sums keep the normal equations well conditioned at glyph
  // coordinates in the hundreds.
  double sx = 0, sy = 0, tx = 0, ty = 0;
  for (size_t i = 0; i < n; ++i) {
    sx += (*source)[i].x;
    sy += (*source)[i].y;
    tx += (*target)[i].x;
    ty += (*target)[i].y;
  }
  sx /= n;
  sy /= n;
  tx /= n;
  ty /= n;
  double xx = 0, xy = 0, yy = 0, xu = 0, yu = 0, xv = 0, yv = 0;
  for (size_t i = 0; i < n; ++i) {
    const double dx = (*source)[i].x - sx, dy = (*source)[i].y - sy;
    const double du = (*target)[i].x - tx, dv = (*target)[i].y - ty;
    xx += dx * dx;
    xy += dx * dy;
    yy += dy * dy;
    xu += dx * du;
    yu += dy * du;
    xv += dx * dv;
    yv += dy * dv;
  }

  double a = 1, b = 0, c = 0, d = 1;
  const double spread = xx + yy;
  const double det = xx * yy - xy * xy;
  if (spread <= 1e-18) {
    // Every source point in one place: only the translation is known.
  } else if (det > 1e-12 * spread * spread) {
    a = (xu * yy - yu * xy) / det;
    b = (yu * xx - xu * xy) / det;
    c = (xv * yy - yv * xy) / det;
    d = (yv * xx - xv * xy) / det;
  } else {
    // Collinear: nothing fixes the stretch across the line, so keep the
    // shape and fit rotation and scale only.
    const double p = (xu + yv) / spread;
    const double q = (xv - yu) / spread;
    a = p;
    b = -q;
    c = q;
    d = p;
  }
  (*out)[0] = a;
  (*out)[1] = b;
  (*out)[2] = tx - a * sx - b * sy;
  (*out)[3] = c;
  (*out)[4] = d;
  (*out)[5] = ty - c * sx - d * sy;
}

void EstimateAffineMap(const std::vector<Point2d>& source, const std::vector<Point2d>& target, double m[6]) {
  for (int i = 0; i < 6; ++i) m[i] = 0.0;
  std::vector<double> out;
  EstimateAffineTransformationParameters(&source, &target, &out);
  for (size_t i = 0; i < out.size() && i < 6; ++i) m[i] = out[i];
}

}  // namespace platform
