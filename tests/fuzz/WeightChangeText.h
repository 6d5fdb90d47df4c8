#pragma once
// The text form of a kept weight-change input: a first line "distance D",
// then one record per line, "kind x0 y0 x1 y1 x2 y2 x3 y3" (integers), a
// closed contour made bolder by D. It reads into the weight-change target's
// own input: full-range coding, the distance, bolder, the whole contour.

#include <string>

#include "FuzzSeeds.h"

// False, out unchanged, for text that is not of that form or a distance the
// target cannot express (1 to 40).
bool WeightChangeInputFromText(const std::string& text, FuzzInputBytes& out);
