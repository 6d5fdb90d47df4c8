#pragma once
// Shared with the host: a point of two doubles. Layout is part of the
// host interface (x then y, no other members).

class Point2d {
 public:
  Point2d() : x(0.0), y(0.0) {}
  Point2d(double px, double py) : x(px), y(py) {}
  double X() const { return x; }
  double Y() const { return y; }
  Point2d& Set(double px, double py) {
    x = px;
    y = py;
    return *this;
  }
  double x;
  double y;
};
