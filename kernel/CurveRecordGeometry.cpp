// Evaluation, splitting, lengths and directions of one record.

#include <cmath>

#include "kernel/CurveRecord.h"
#include "kernel/CurveTool.h"

namespace {

// Nodes (positive half) and weights of the 24-point Gauss-Legendre rule on
// [-1, 1]; each node x stands for the pair -x, +x with the same weight.
struct GaussNode {
  double x;
  double w;
};
const GaussNode kGauss24[12] = {
    {0.0640568928626056260850, 0.1279381953467521569740},
    {0.1911188674736163091586, 0.1258374563468282961214},
    {0.3150426796961633743868, 0.1216704729278033912045},
    {0.4337935076260451384871, 0.1155056680537256013533},
    {0.5454214713888395356584, 0.1074442701159656347826},
    {0.6480936519369755692525, 0.0976186521041138882699},
    {0.7401241915785543642438, 0.0861901615319532759172},
    {0.8200019859739029219540, 0.0733464814110803057340},
    {0.8864155270044010342132, 0.0592985849154367807464},
    {0.9382745520027327585237, 0.0442774388174198061686},
    {0.9747285559713094981984, 0.0285313886289336631813},
    {0.9951872199970213601800, 0.0123412297999871995468},
};


// Any axis value other than 1 reads y; nothing is checked.
double Coord(Point16 p, int axis) { return axis == 1 ? p.X() : p.Y(); }

// The cubic that traces the quadratic p0, p1, p2, controls in doubles.
void RaiseQuadratic(Point16 p0, Point16 p1, Point16 p2, Point2d q[4]) {
  // Degree elevation: the ends stay, and each inner control lies two thirds of the way from its
  // end to p1. For x = 0, 30, 60 the controls come out at 0, 20, 40, 60.
  q[0] = Point2d(p0.X(), p0.Y());
  q[1] = Point2d(p0.X() / 3.0 + 2.0 * p1.X() / 3.0, p0.Y() / 3.0 + 2.0 * p1.Y() / 3.0);
  q[2] = Point2d(2.0 * p1.X() / 3.0 + p2.X() / 3.0, 2.0 * p1.Y() / 3.0 + p2.Y() / 3.0);
  q[3] = Point2d(p2.X(), p2.Y());
}

// The Bernstein weights of every record kind at the fine sampling steps
// (t from 0 by repeated addition of 0.008 while below 1.0001), computed
// once as PointAt computes them, so that a fine sampling is four products
// per coordinate and no polynomial.
struct FineSteps {
  // The constructor takes 126 steps, t = 0 to 1 by 0.008, so two rows stay spare. A finer step
  // needs a larger capacity, or the samples stop short of the curve's end.
  static constexpr int kCapacity = 128;
  int count = 0;
  double cubic[kCapacity][4];
  double quadratic[kCapacity][3];
  double line[kCapacity][2];

  FineSteps() {
    // The 1.0001 limit lets in the last step even when repeated addition has drifted a little past
    // 1; a limit of exactly 1 could drop the end point, which ResampleByLength appends last.
    for (double t = 0.0; t < 1.0001 && count < kCapacity; t += 0.008, ++count) {
      const double u = 1.0 - t;
      cubic[count][0] = u * u * u;
      cubic[count][1] = 3.0 * t * u * u;
      cubic[count][2] = 3.0 * t * t * u;
      cubic[count][3] = t * t * t;
      quadratic[count][0] = u * u;
      quadratic[count][1] = 2.0 * t * u;
      quadratic[count][2] = t * t;
      line[count][0] = u;
      line[count][1] = t;
    }
  }
};

// Built on the first call and only read after that; the language runs this construction once even
// when several threads arrive together.
const FineSteps& Fine() {
  static const FineSteps steps;
  return steps;
}

// Sample(out, 0.008) from the weights; out holds Fine().count points.
void SampleFine(const CurveRecord& r, Point2d* out) {
  // out needs room for f.count points. The branches must follow PointAt's choice of kinds and
  // weights, or resampled points would part from those evaluated singly.
  const FineSteps& f = Fine();
  const Point16 p0 = r.P(0), p1 = r.P(1), p2 = r.P(2), p3 = r.P(3);
  if (IsLineKind(r.Kind())) {
    for (int i = 0; i < f.count; ++i) {
      const double* b = f.line[i];
      out[i] = Point2d(b[0] * p0.X() + b[1] * p1.X(), b[0] * p0.Y() + b[1] * p1.Y());
    }
  } else if (r.Kind() == kKindCubic) {
    for (int i = 0; i < f.count; ++i) {
      const double* b = f.cubic[i];
      out[i] = Point2d(b[0] * p0.X() + b[1] * p1.X() + b[2] * p2.X() + b[3] * p3.X(),
                       b[0] * p0.Y() + b[1] * p1.Y() + b[2] * p2.Y() + b[3] * p3.Y());
    }
  } else if (r.Kind() == kKindQuadratic) {
    for (int i = 0; i < f.count; ++i) {
      const double* b = f.quadratic[i];
      out[i] = Point2d(b[0] * p0.X() + b[1] * p1.X() + b[2] * p2.X(), b[0] * p0.Y() + b[1] * p1.Y() + b[2] * p2.Y());
    }
  } else {
    // Matches PointAt for kinds that are not evaluated. ResampleByLength then finds no length and
    // appends (0, 0) twice, as first and last point.
    for (int i = 0; i < f.count; ++i) out[i] = Point2d();
  }
}

}  // namespace

// Goes by kind, so the unused points of a record never enter the result. A cubic with x = 0, 0,
// 100, 100 at t = 0.5 has weights 0.125, 0.375, 0.375, 0.125 and gives x = 50.
Point2d CurveRecord::PointAt(double t) const {
  const Point16 p0 = P(0), p1 = P(1), p2 = P(2), p3 = P(3);
  if (IsLineKind(kind_)) {
    const double u = 1.0 - t;
    return Point2d(u * p0.X() + t * p1.X(), u * p0.Y() + t * p1.Y());
  }
  if (kind_ == kKindCubic) {
    const double u = 1.0 - t;
    const double b0 = u * u * u, b1 = 3.0 * t * u * u, b2 = 3.0 * t * t * u, b3 = t * t * t;
    return Point2d(b0 * p0.X() + b1 * p1.X() + b2 * p2.X() + b3 * p3.X(),
                   b0 * p0.Y() + b1 * p1.Y() + b2 * p2.Y() + b3 * p3.Y());
  }
  if (kind_ == kKindQuadratic) {
    const double u = 1.0 - t;
    const double b0 = u * u, b1 = 2.0 * t * u, b2 = t * t;
    return Point2d(b0 * p0.X() + b1 * p1.X() + b2 * p2.X(), b0 * p0.Y() + b1 * p1.Y() + b2 * p2.Y());
  }
  return Point2d();
}

double CurveRecord::Speed(double t) const {
  const Point16 p0 = P(0), p1 = P(1), p2 = P(2), p3 = P(3);
  double dx = 0.0, dy = 0.0;
  if (kind_ == kKindCubic) {
    // The derivative in powers of t, with e standing for P3. Controls at the thirds, such as 0,
    // 10, 20, 30, cancel both t terms and leave a constant 30, the length of that line.
    auto d = [t](double a, double b, double c, double e) {
      return 3.0 * (-a + 3.0 * b - 3.0 * c + e) * t * t + 6.0 * (a - 2.0 * b + c) * t + 3.0 * (b - a);
    };
    dx = d(p0.X(), p1.X(), p2.X(), p3.X());
    dy = d(p0.Y(), p1.Y(), p2.Y(), p3.Y());
  } else if (kind_ == kKindQuadratic) {
    auto d = [t](double a, double b, double c) { return 2.0 * (a + c - 2.0 * b) * t + 2.0 * (b - a); };
    dx = d(p0.X(), p1.X(), p2.X());
    dy = d(p0.Y(), p1.Y(), p2.Y());
  } else {
    // Lines have no speed here: ArcLength measures them by their chord, and
    // nothing else asks.
    return 0.0;
  }
  return std::sqrt(dx * dx + dy * dy);
}

void CurveRecord::CubicCoefficients(double out[4], int axis) const {
  const double c0 = Coord(P(0), axis), c1 = Coord(P(1), axis), c2 = Coord(P(2), axis),
               c3 = Coord(P(3), axis);
  // For coordinates 0, 0, 100, 100 the four values are -200, 300, 0, 0; at t = 0.5 they give -25 +
  // 75 = 50, as PointAt does.
  out[0] = c3 + 3.0 * (c1 - c2) - c0;
  out[1] = 3.0 * (c0 + c2 - 2.0 * c1);
  out[2] = 3.0 * (c1 - c0);
  out[3] = c0;
}

void CurveRecord::QuadraticCoefficients(double out[3], int axis) const {
  const double c0 = Coord(P(0), axis), c1 = Coord(P(1), axis), c2 = Coord(P(2), axis);
  // Evenly spaced coordinates such as 0, 50, 100 make this 0 and leave a linear equation, so code
  // that divides by it has to test it first.
  out[0] = c0 + c2 - 2.0 * c1;
  out[1] = 2.0 * (c1 - c0);
  out[2] = c0;
}

void CurveRecord::SplitLine(double t, Point16 first[4], Point16 second[4]) const {
  // PointAt goes by kind, so this works only on a line kind. Both halves store the same rounded
  // point and therefore meet exactly; entries 2 and 3 stay as the caller set them.
  const Point2d s = PointAt(t);
  const Point16 sp = RoundHalfAwayPoint(s);
  first[0] = P(0);
  first[1] = sp;
  second[0] = sp;
  second[1] = P(1);
}

// De Casteljau's construction: a, m, c lie on the three legs, d and e between those, s on the
// curve. Rounding waits until the end so that errors do not build up from level to level. With x =
// 0, 0, 100, 100 and t = 0.5, d is 25, s is 50 and e is 75, giving halves 0, 0, 25, 50 and 50, 75,
// 100, 100.
void CurveRecord::SplitCubic(double t, Point16 first[4], Point16 second[4]) const {
  const Point16 p0 = P(0), p1 = P(1), p2 = P(2), p3 = P(3);
  auto lerp = [t](double a, double b) { return a + (b - a) * t; };
  const double ax = lerp(p0.X(), p1.X()), ay = lerp(p0.Y(), p1.Y());
  const double cx = lerp(p2.X(), p3.X()), cy = lerp(p2.Y(), p3.Y());
  const double mx = lerp(p1.X(), p2.X()), my = lerp(p1.Y(), p2.Y());
  const double dx = lerp(ax, mx), dy = lerp(ay, my);
  const double ex = lerp(mx, cx), ey = lerp(my, cy);
  const double sx = lerp(dx, ex), sy = lerp(dy, ey);
  const Point16 s = RoundHalfAwayPoint(sx, sy);
  first[0] = p0;
  first[1] = RoundHalfAwayPoint(ax, ay);
  first[2] = RoundHalfAwayPoint(dx, dy);
  first[3] = s;
  second[0] = s;
  second[1] = RoundHalfAwayPoint(ex, ey);
  second[2] = RoundHalfAwayPoint(cx, cy);
  second[3] = p3;
}

void CurveRecord::SplitQuadratic(double t, Point16 first[4], Point16 second[4]) const {
  const Point16 p0 = P(0), p1 = P(1), p2 = P(2);
  auto lerp = [t](double a, double b) { return a + (b - a) * t; };
  const Point16 l0 = RoundHalfAwayPoint(lerp(p0.X(), p1.X()), lerp(p0.Y(), p1.Y()));
  const Point16 l1 = RoundHalfAwayPoint(lerp(p1.X(), p2.X()), lerp(p1.Y(), p2.Y()));
  // The shared point is truncated, unlike the controls.
  const Point2d s = PointAt(t);
  // A split at 12.7 is stored as 12 here, where SplitLine and SplitCubic would store 13. Both
  // halves share the one value, so they still join.
  const Point16 sp = TruncatePoint(s);
  first[0] = p0;
  first[1] = l0;
  first[2] = sp;
  second[0] = sp;
  second[1] = l1;
  second[2] = p2;
}

void CurveRecord::SplitAt(double t, CurveRecord& first, CurveRecord& second) const {
  // The points start at (0, 0), which fills the entries a splitter leaves alone, and all of them
  // for a kind with no splitter. The outputs are written only after the splitting, so either may
  // be this very record.
  Point16 a[4], b[4];
  if (IsLineKind(kind_)) {
    SplitLine(t, a, b);
  } else if (kind_ == kKindCubic) {
    SplitCubic(t, a, b);
  } else if (kind_ == kKindQuadratic) {
    SplitQuadratic(t, a, b);
  }
  first = CurveRecord(kind_, a[0], a[1], a[2], a[3]);
  second = CurveRecord(kind_, b[0], b[1], b[2], b[3]);
}

CurveRecord CurveRecord::QuadraticToCubic() const {
  Point2d q[4];
  // The kind is not consulted: P0, P1, P2 are taken as they stand. Only the inner controls can
  // need rounding, so the ends keep their exact place.
  RaiseQuadratic(P(0), P(1), P(2), q);
  return CurveRecord(kKindCubic, P(0), RoundHalfAwayPoint(q[1]), RoundHalfAwayPoint(q[2]), P(2));
}

void CurveRecord::EquivalentCubic(Point2d q[4]) const {
  if (IsLineKind(kind_)) {
    const Point16 a = P(0), b = P(1);
    // With the controls at the thirds the cubic moves at constant speed, so a given t marks the
    // same point as on the line.
    const double dx = b.X() - a.X(), dy = b.Y() - a.Y();
    q[0] = Point2d(a.X(), a.Y());
    q[1] = Point2d(a.X() + dx / 3.0, a.Y() + dy / 3.0);
    q[2] = Point2d(a.X() + 2.0 * dx / 3.0, a.Y() + 2.0 * dy / 3.0);
    q[3] = Point2d(b.X(), b.Y());
    return;
  }
  if (kind_ == kKindQuadratic) {
    // Unrounded: QuadraticToCubic's integer controls trace another curve,
    // off by up to half a unit.
    RaiseQuadratic(P(0), P(1), P(2), q);
    return;
  }
  for (int i = 0; i < 4; ++i) q[i] = Point2d(P(i).X(), P(i).Y());
}

void CurveRecord::SubCurve(double t0, double t1, CurveRecord& out) const {
  // The order of t0 and t1 is not checked: t0 = 0.75 with t1 = 0.25 yields the same stretch
  // running backward.
  if (t0 < 0 || t1 > 1) return;
  Point2d q[4];
  EquivalentCubic(q);
  // Row i below mixes i copies of t1 with 3 - i copies of t0, and each row sums to 1. For t0 = 0,
  // t1 = 0.5 row 1 is 0.5, 0.5, 0, 0, the middle of the first leg, and row 3 is the curve point at
  // 0.5.
  const double s = 1.0 - t0, u = 1.0 - t1;
  // Blossom values of the cubic: each new control is a weighted sum of the
  // four old ones.
  const double w[4][4] = {
      {s * s * s, 3.0 * s * s * t0, 3.0 * t0 * t0 * s, t0 * t0 * t0},
      {s * s * u, s * s * t1 + 2.0 * s * t0 * u, t0 * t0 * u + 2.0 * t0 * t1 * s, t0 * t0 * t1},
      {s * u * u, 2.0 * s * u * t1 + t0 * u * u, 2.0 * t0 * u * t1 + s * t1 * t1, t0 * t1 * t1},
      {u * u * u, 3.0 * u * u * t1, 3.0 * t1 * t1 * u, t1 * t1 * t1},
  };
  Point16 r[4];
  for (int i = 0; i < 4; ++i) {
    const double x = w[i][0] * q[0].x + w[i][1] * q[1].x + w[i][2] * q[2].x + w[i][3] * q[3].x;
    const double y = w[i][0] * q[0].y + w[i][1] * q[1].y + w[i][2] * q[2].y + w[i][3] * q[3].y;
    r[i] = TruncatePoint(x, y);
  }
  out = CurveRecord(kKindCubic, r[0], r[1], r[2], r[3]);
}

void CurveRecord::ReverseInto(CurveRecord& target) const {
  // Only the kind comes from this record; the points exchanged are target's own, so target must
  // already hold the curve to be reversed. It may be this record itself.
  auto swap = [&target](int i, int j) {
    const Point16 a = target.P(i);
    target.SetPoint(target.P(j), i);
    target.SetPoint(a, j);
  };
  if (kind_ == kKindCubic) {
    swap(0, 3);
    swap(1, 2);
  } else if (kind_ == kKindQuadratic) {
    swap(0, 2);
  } else {
    swap(0, 1);
  }
}

void CurveRecord::Rotate(double angle, Point16 centre) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double cx = centre.X(), cy = centre.Y();
  for (int i = 0; i < 4; ++i) {
    // Both offsets are taken before SetPoint overwrites the point, since each new coordinate needs
    // the old x and y. With y downward a positive angle turns clockwise on screen: (10, 0) about
    // the origin by a quarter turn goes to (0, 10). Unused points turn too, so they may stop being
    // (0, 0).
    const double dx = P(i).X() - cx, dy = P(i).Y() - cy;
    SetPoint(RoundAddHalfPoint(cx + dx * c - dy * s, cy + dx * s + dy * c), i);
  }
}

double CurveRecord::PolylineLength() const {
  if (IsLineKind(kind_)) return CurveTool::Distance16(P(0), P(1));
  if (kind_ != kKindCubic && kind_ != kKindQuadratic) return 0.0;
  double sum = 0.0;
  Point2d prev = PointAt(0.0);
  // The accumulated t passes 1 just after 0.98: 49 chords, the last piece
  // of the curve left out.
  for (double t = 0.02; t <= 1; t += 0.02) {
    const Point2d cur = PointAt(t);
    sum += CurveTool::PointDistance(prev.x, prev.y, cur.x, cur.y);
    prev = cur;
  }
  return sum;
}

double CurveRecord::ArcLength() const {
  if (IsLineKind(kind_)) return CurveTool::Distance16(P(0), P(1));
  double sum = 0.0;
  for (const GaussNode& g : kGauss24) {
    // Maps a node from [-1, 1] to [0, 1]: 0.064 becomes 0.468 here and 0.532 on the next line.
    sum += g.w * Speed(0.5 * -g.x + 0.5);
    sum += g.w * Speed(0.5 * g.x + 0.5);
  }
  // Halves the sum because the interval shrank from length 2 to 1. The weights over both signs add
  // up to 2, so a constant speed of 30 gives 0.5 * 60 = 30.
  return 0.5 * sum;
}

void CurveRecord::Sample(std::vector<Point2d>& out, double step) const {
  // Written as a negation so that a NaN step is caught as well.
  if (!(step > 0)) {
    // Would never reach the end; the start is all there is to give.
    out.push_back(PointAt(0.0));
    return;
  }
  // A step of 0.25 gives five points, the last at t = 1. A step that does not divide 1 misses the
  // end: 0.3 stops at 0.9.
  for (double t = 0.0; t < 1.0001; t += step) out.push_back(PointAt(t));
}

void CurveRecord::ResampleByLength(std::vector<Point2d>& out, double step) const {
  // Sample(fine, 0.008), from weights taken once.
  Point2d fine[FineSteps::kCapacity];
  const int count = Fine().count;
  SampleFine(*this, fine);
  out.push_back(fine[0]);
  if (step > 0) {
    // Length walked since the last placed point, kept across chords so that spacing ignores where
    // the fine points fall. With step 10 and two chords of 6, the first leaves 6 carried; the
    // second places a point 4 along it (f = 4/6) and carries 2.
    double carried = 0.0;
    for (int i = 1; i < count; ++i) {
      const Point2d q = fine[i - 1], r = fine[i];
      // CurveTool::PointDistance, inline.
      const double dx = r.x - q.x, dy = r.y - q.y;
      const double len = std::sqrt(dx * dx + dy * dy);
      // Coincident fine points add no length, and skipping them keeps the division by len below
      // away from zero.
      if (!(len > 0)) continue;
      double rest = len;
      // A loop, since one chord may be longer than several steps; each pass uses up what is
      // missing to the next point.
      while (rest >= step - carried) {
        rest -= step - carried;
        const double f = (len - rest) / len;
        out.push_back(Point2d(q.x + f * (r.x - q.x), q.y + f * (r.y - q.y)));
        carried = 0.0;
      }
      carried += rest;
    }
  }
  // However close it lies to the last point placed: callers count on it.
  out.push_back(fine[count - 1]);
}

double CurveRecord::ParamAtChordDistance(double t0, double d, bool backward) const {
  // Beyond this an added 0.01 no longer moves t and the walk would never end.
  if (!(std::fabs(t0) <= 1e6)) return t0;
  const Point2d b0 = PointAt(t0);
  double t = t0;
  // Straight-line distance from the start, not length along the curve. It reads the current t by
  // reference, so the loops below only move t.
  auto reached = [&]() {
    const Point2d b = PointAt(t);
    return CurveTool::PointDistance(b.x, b.y, b0.x, b0.y) >= d;
  };
  if (backward) {
    while (t >= 0) {
      if (reached()) return t;
      t -= 0.01;
    }
  } else {
    while (t <= 1) {
      if (reached()) return t;
      t += 0.01;
    }
  }
  // Reached when no sampled point was far enough: t is then below 0 or above 1, by less than 0.01
  // if the walk began inside the range.
  return t;
}

double CurveRecord::DirectionAt(double t, bool backward) const {
  if (IsLineKind(kind_)) {
    // A line has one direction, so t and backward play no part.
    const Point2d a = PointAt(0.0), b = PointAt(1.0);
    return CurveTool::LineAngle(a.x, a.y, b.x, b.y);
  }
  // Near an end the walk can run out before 15 units; t2 then lies just outside [0, 1], PointAt
  // extrapolates, and the chord is shorter than 15.
  const double t2 = ParamAtChordDistance(t, 15.0, backward);
  const Point2d a = PointAt(t), b = PointAt(t2);
  return CurveTool::LineAngle(a.x, a.y, b.x, b.y);
}

// EndPoint picks the end by kind; a kind it does not know yields P0, a chord of no length.
double CurveRecord::ChordAngle() const { return CurveTool::LineAngle16(P(0), EndPoint()); }

// Reads all four points whatever the kind, so the answer means something only where P2 and P3 are
// in use, as in a cubic.
Point2d CurveRecord::ControlApex() const { return CurveTool::IntersectLines16(P(0), P(1), P(2), P(3)); }
