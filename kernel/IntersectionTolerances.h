#pragma once
// The tolerances shared by the line, cubic and clipping intersections. Three
// are single-precision literals; the rest are derived from them in single
// precision and, where a distance is compared in double, widened afterwards.
// The derived values are therefore not the decimal numbers they suggest
// (TolEpsilonSq is 9.999999439624929e-11, not 1e-10), and every comparison
// that uses them depends on that.

struct IntersectionTolerances {
  // Scale of glyph units against the unit tolerances below.
  static constexpr float TolScale = 1000.0f;
  // Degenerate differences: vertical chords, parallel directions, vanishing
  // coefficients, fat-line margins.
  static constexpr float TolEpsilon = 1e-5f;
  // Coincident coordinates and ends.
  static constexpr float TolCoord = 0.0005f;
  // Snapping a crossing onto a segment end.
  static constexpr float TolHalfCoord = TolCoord / 2.0f;
  // Zero tests of the line-cubic root finder.
  static constexpr float TolEpsilonSq = TolEpsilon * TolEpsilon;
  static constexpr float TolEpsilonCube = TolEpsilon * TolEpsilonSq;
  static constexpr double TolCoordSqHalf = static_cast<double>(TolCoord * TolCoord / 2.0f);
  // Flatness, point coincidence and acceptance distances of the clipping.
  static constexpr double TolHalfCoordScaled = static_cast<double>(TolHalfCoord * TolScale);
  static constexpr double TolCoordScaled = static_cast<double>(TolCoord * TolScale);
  // The clipping counts a clip as progress below this fraction of the
  // interval; a single-precision literal compared in double.
  static constexpr double ClipProgress = static_cast<double>(0.8f);
};
