#pragma once
// Our own estimation of the 2x3 affine map that carries one point list onto
// another, pair by pair in list order: x' = m0 x + m1 y + m2,
// y' = m3 x + m4 y + m5, fitted by least squares.
//
// - Three or more pairs in general position give the exact map through them
//   (up to floating rounding); more pairs give the least-squares map.
// - Collinear sources (at least two distinct points, all on one line) fix no
//   full affine map; they get the least-squares similarity (rotation, uniform
//   scale, translation), which carries the line onto the target line.
// - Coincident sources, or a single pair, get the translation of the source
//   centroid onto the target centroid; no pairs at all give the identity.
// - Lists of unequal length are paired up to the shorter one.
// Callers read the six values straight away, so out always ends up holding
// exactly six, whatever it held on entry.

#include <vector>

#include "vorlane/Point2d.h"

namespace platform {

void EstimateAffineTransformationParameters(const std::vector<Point2d>* source, const std::vector<Point2d>* target,
                                            std::vector<double>* out);

// The call every fit makes: m is zeroed, then receives at most the first six
// estimated values.
void EstimateAffineMap(const std::vector<Point2d>& source, const std::vector<Point2d>& target, double m[6]);

}  // namespace platform
