#pragma once
// The numeric rules that recur across the library: the three ways a double
// becomes an integer coordinate, the cyclic index over a contour and the
// clamped arc cosine. Every conversion of a double to a coordinate goes
// through one of these, so NaN and out-of-range values are defined
// everywhere (a plain cast of either is undefined behaviour).

#include <cmath>
#include <cstdint>

namespace detail {
// Truncation toward zero with NaN mapped to 0 and the int32 range saturated.
inline int SaturatingTruncate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return 2147483647;
  if (v <= -2147483648.0) return -2147483647 - 1;
  return static_cast<int>(v);
}
}  // namespace detail

// Rule 1, record geometry: half away from zero (2.5 -> 3, -2.5 -> -3).
inline int RoundHalfAway(double v) {
  return detail::SaturatingTruncate(v + (v > 0 ? 0.5 : -0.5));
}

// Rule 2, contour rotation/translation/scaling and offsets: add one half and
// truncate toward zero, so values below -0.5 move toward zero (-1.2 -> 0).
inline int RoundAddHalf(double v) { return detail::SaturatingTruncate(v + 0.5); }

// Rule 3, host coordinates and sub-curves: truncate toward zero.
inline int TruncateTowardZero(double v) { return detail::SaturatingTruncate(v); }

// A coordinate field is 16 bits wide: it keeps the low 16 bits of the int.
inline int16_t LowBits16(int v) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFFFu));
}

// Index i wrapped onto [0, n); n must be positive. Works for any negative i.
inline int CyclicIndex(int i, int n) {
  int r = i % n;
  return r < 0 ? r + n : r;
}

// Arc cosine of a cosine that rounding may have pushed past +-1. NaN (from a
// zero-length vector) reads as aligned.
inline double ClampedAcos(double c) {
  if (std::isnan(c)) return 0.0;
  if (c > 1.0) c = 1.0;
  if (c < -1.0) c = -1.0;
  return std::acos(c);
}

