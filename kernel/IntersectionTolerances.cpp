#include "kernel/IntersectionTolerances.h"

// The derived tolerances must come out of single-precision arithmetic; a
// compiler that evaluated them wider would shift every threshold slightly.
static_assert(IntersectionTolerances::TolHalfCoord == 0.0002500000118743628f, "TolCoord / 2 in float");
static_assert(static_cast<double>(IntersectionTolerances::TolEpsilonSq) == 9.999999439624929e-11,
              "TolEpsilon squared in float");
static_assert(static_cast<double>(IntersectionTolerances::TolEpsilonCube) == 9.999998977483753e-16,
              "TolEpsilon cubed in float");
static_assert(IntersectionTolerances::TolCoordSqHalf == 1.2500001389526005e-07, "TolCoord^2 / 2 in float");
static_assert(IntersectionTolerances::TolHalfCoordScaled == 0.25, "TolHalfCoord * 1000 in float");
static_assert(IntersectionTolerances::TolCoordScaled == 0.5, "TolCoord * 1000 in float");
static_assert(IntersectionTolerances::ClipProgress == 0.800000011920929, "0.8 as a float");
