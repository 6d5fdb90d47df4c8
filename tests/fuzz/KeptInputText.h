#pragma once
// The text form of kept inputs: one record per line, "kind x0 y0 x1 y1 x2 y2
// x3 y3" (integers), a closed outline. For the weight change a first line
// "distance D" comes before it: the outline made bolder by D. The text reads
// into the target's own input with full-range coding: for the dismantling
// the outline of the first template class, for the weight change the
// distance, bolder and the whole contour.

#include <string>

#include "FuzzSeeds.h"

// True when target has a text form (dismantling, weight-change).
bool HasTextForm(const std::string& target);
// False, out unchanged, for text not of the target's form or a distance the
// weight change cannot express (1 to 40).
bool KeptInputFromText(const std::string& target, const std::string& text, FuzzInputBytes& out);
