#pragma once
// Two linear equations in two unknowns, a1 x + b1 y + c1 = 0 and
// a2 x + b2 y + c2 = 0, solved by Cramer's rule.

class CVar2Dim1Equations {
 public:
  CVar2Dim1Equations(double a1, double b1, double c1, double a2, double b2, double c2)
      : a1_(a1), b1_(b1), c1_(c1), a2_(a2), b2_(b2), c2_(c2) {}
  virtual ~CVar2Dim1Equations() {}

  // False, with x and y untouched, when the determinant is below 1e-9 in
  // magnitude.
  bool Solve(double& x, double& y) const;

 private:
  double a1_, b1_, c1_, a2_, b2_, c2_;
};
