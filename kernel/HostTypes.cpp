// The out-of-line members of the host-shared outline objects. Both the
// library and the host program compile this one source, as both sides of the
// real interface own these types.

#include <cmath>

#include <boost/make_shared.hpp>

#include "vorlane/vorlane.h"

namespace {
// Where a point of a frame lands: [x y 1] times the matrix.
void MapThrough(const double m[3][3], Point2d& p) {
  const double x = p.x;
  const double y = p.y;
  p.x = x * m[0][0] + y * m[1][0] + m[2][0];
  p.y = x * m[0][1] + y * m[1][1] + m[2][1];
}

// The curve leaves its frame: points become absolute, the frame pointer null.
void DetachFromFrame(TS_Curve& curve) {
  Point2d abs[4];
  curve.GetPoints(abs, false);
  curve.frame = nullptr;
  for (int i = 0; i < 4; ++i) curve.P[i] = abs[i];
}
}  // namespace

TS_AffineMatrix::TS_AffineMatrix() { MakeIdentity(this); }

void TS_AffineMatrix::MakeIdentity(TS_AffineMatrix* out) const {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out->m[r][c] = 0.0;
  out->m[0][0] = 1.0;
  out->m[1][1] = 1.0;
  out->m[2][2] = 1.0;
}

void TS_AffineMatrix::Transform(Point2d& p) const { MapThrough(m, p); }

void TS_AffineMatrix::Inverse(TS_AffineMatrix* out) const {
  MakeIdentity(out);
  const double a = m[0][0], b = m[0][1], c = m[0][2];
  const double d = m[1][0], e = m[1][1], f = m[1][2];
  const double g = m[2][0], h = m[2][1], l = m[2][2];
  const double det = a * (e * l - f * h) - d * (b * l - c * h) + g * (b * f - c * e);
  if (std::fabs(det) < 1e-4) return;
  const double adj[3][3] = {{e * l - f * h, c * h - b * l, b * f - c * e},
                            {f * g - d * l, a * l - c * g, c * d - a * f},
                            {d * h - e * g, b * g - a * h, a * e - b * d}};
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) out->m[r][col] = adj[r][col] / det;
}

void TS_AffineMatrix::InverseTransform(Point2d& p) const {
  TS_AffineMatrix inv;
  Inverse(&inv);
  MapThrough(inv.m, p);
}

TS_Curve::TS_Curve() : frame(nullptr), hostValue(0), hostByte0(0), hostByte1(0), kind(1) {}

void TS_Curve::GetPoints(Point2d out[4], bool raw) const {
  for (int i = 0; i < 4; ++i) {
    out[i] = P[i];
    if (!raw && frame) frame->Transform(out[i]);
  }
}

namespace {
bool TiesMiddlePoints(int kind) { return kind == 3 || kind == 12 || kind == 13 || kind == 14; }

// Stores v (already relative to the frame) as point i, keeping the tie.
void StoreRelative(TS_Curve& curve, int i, const Point2d& v) {
  curve.P[i] = v;
  if (TiesMiddlePoints(curve.kind) && (i == 1 || i == 2)) curve.P[3 - i] = v;
}
}  // namespace

int TS_Curve::SetPoint(int i, double x, double y) {
  Point2d v(x, y);
  if (frame) frame->InverseTransform(v);
  if (i == -1) {
    for (int k = 0; k < 4; ++k) P[k] = v;
    return kErrorSuccess;
  }
  if (i < 0 || i > 3) return kErrorIndexOutOfRange;
  StoreRelative(*this, i, v);
  return kErrorSuccess;
}

void TS_Curve::SetMatrix(TS_AffineMatrix* newFrame) {
  Point2d abs[4];
  GetPoints(abs, false);
  frame = newFrame;
  // As SetPoint(0) to SetPoint(3) in this order, with the inverse computed
  // once rather than per point.
  TS_AffineMatrix inverse;
  if (frame) frame->Inverse(&inverse);
  for (int i = 0; i < 4; ++i) {
    if (frame) MapThrough(inverse.m, abs[i]);
    StoreRelative(*this, i, abs[i]);
  }
}

TS_Contour::TS_Contour() : code(0), flag(0), frame(boost::make_shared<TS_AffineMatrix>()) {}

TS_Contour::~TS_Contour() {
  // Whoever else holds the frame may drop it at any time after this, so a
  // curve that outlives the contour never keeps pointing at it.
  for (const boost::shared_ptr<TS_Curve>& c : curves)
    if (c && c.use_count() > 1 && frame && c->frame == frame.get()) DetachFromFrame(*c);
  curves.clear();
  frame.reset();
}

int TS_Contour::AddCurve(boost::shared_ptr<TS_Curve> curve) {
  if (!curve) return kErrorSuccess;
  curve->SetMatrix(frame.get());
  curves.push_back(curve);
  return kErrorSuccess;
}

int TS_Contour::RemoveCurve(int i) {
  const int n = static_cast<int>(curves.size());
  if (i == -1) {
    for (const boost::shared_ptr<TS_Curve>& c : curves)
      if (c && c.use_count() > 1 && c->frame == frame.get()) DetachFromFrame(*c);
    curves.clear();
    return kErrorSuccess;
  }
  if (i < 0 || i >= n) return kErrorCurveIndexOutOfRange;
  auto it = curves.begin();
  for (int k = 0; k < i; ++k) ++it;
  if (*it && it->use_count() > 1 && (*it)->frame == frame.get()) DetachFromFrame(**it);
  curves.erase(it);
  return kErrorSuccess;
}

TS_Stroke::TS_Stroke() : code(0) {}

TS_Glyph::TS_Glyph() : unicode(0) {}
