/*
 * Cross products of coefficients give x and y, written only once det passes.
 */
#include "kernel/CVar2Dim1Equations.h"

#include <cmath>

bool CVar2Dim1Equations::Solve(double& x, double& y) const {
  const double det = a1_ * b2_ - a2_ * b1_;
  if (std::fabs(det) < 1e-9) return false;
  x = (b1_ * c2_ - b2_ * c1_) / det;
  y = (a2_ * c1_ - a1_ * c2_) / det;
  return true;
}
