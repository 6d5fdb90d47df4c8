#pragma once
// The interface the host shares with libvorlane.so: the outline objects both
// sides build (frames, curves, contours, strokes, glyphs) and the six
// exported functions. Host and library compile these very declarations with
// the same compiler, standard library and Boost, since the objects cross the
// boundary inside boost::shared_ptr and standard containers.
//
// Coordinates are glyph units, em 1000, y growing downward.

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "vorlane/Point2d.h"

#define VORLANE_API __attribute__((visibility("default")))

// Codes of the suite-wide error table that the outline objects return.
enum VorlaneErrorCode {
  kErrorSuccess = 0,
  kErrorIndexOutOfRange = 9,
  kErrorCurveIndexOutOfRange = 14,
};

// A frame: 3x3 doubles applied to the row vector [x y 1], so only the first
// two columns take part. A new matrix is the identity.
class VORLANE_API TS_AffineMatrix {
 public:
  TS_AffineMatrix();
  void MakeIdentity(TS_AffineMatrix* out) const;
  void Transform(Point2d& p) const;
  // The inverse, or the identity when |det| < 1e-4 (no report).
  void Inverse(TS_AffineMatrix* out) const;
  void InverseTransform(Point2d& p) const;

  double m[3][3];
};

// One curve of a contour, its points stored relative to the frame it points
// to (null: the identity). The frame belongs to the contour the curve was
// last added to.
class VORLANE_API TS_Curve {
 public:
  TS_Curve();
  int Kind() const { return kind; }
  void SetKind(int k) { kind = k; }
  // Copies P0..P3; unless raw, maps each through the frame (absolute).
  void GetPoints(Point2d out[4], bool raw) const;
  // Stores an absolute point (i = -1: all four). Kinds 3, 12, 13 and 14 keep
  // P1 == P2. Returns kErrorIndexOutOfRange for any other i.
  int SetPoint(int i, double x, double y);
  // Moves the curve into another frame, keeping its absolute positions.
  void SetMatrix(TS_AffineMatrix* newFrame);

  TS_AffineMatrix* frame;
  int32_t hostValue;  // the host's own; the library never reads them
  uint8_t hostByte0;
  uint8_t hostByte1;
  int32_t kind;
  Point2d P[4];
};

// A contour: a stroke code or part code, a flag byte, its own frame and its
// curves in outline order.
class VORLANE_API TS_Contour {
 public:
  TS_Contour();
  // A curve that someone still holds leaves with its absolute positions and
  // no frame, so it never points at this frame once the frame is freed, here
  // or later by whoever else holds it.
  ~TS_Contour();
  TS_Contour(const TS_Contour&) = delete;
  TS_Contour& operator=(const TS_Contour&) = delete;

  int Code() const { return code; }
  void SetCode(int c) { code = c; }
  uint8_t Flag() const { return flag; }
  void SetFlag(uint8_t f) { flag = f; }
  std::list<boost::shared_ptr<TS_Curve>>* Curves() { return &curves; }
  const std::list<boost::shared_ptr<TS_Curve>>* Curves() const { return &curves; }
  // Re-expresses the curve in this contour's frame and appends it. Returns 0.
  int AddCurve(boost::shared_ptr<TS_Curve> curve);
  // i = -1 removes all, 0..n-1 the curve at i; else kErrorCurveIndexOutOfRange
  // and nothing changes. A removed curve keeps its absolute positions.
  int RemoveCurve(int i);

  int32_t code;
  uint8_t flag;
  boost::shared_ptr<TS_AffineMatrix> frame;
  std::list<boost::shared_ptr<TS_Curve>> curves;
};

// The host's stroke: the library reads its code, outline and parts only.
class VORLANE_API TS_Stroke {
 public:
  TS_Stroke();
  uint32_t Code() const { return code; }
  void SetCode(uint32_t c) { code = c; }
  boost::shared_ptr<TS_Contour>* Outline() { return &outline; }
  std::list<boost::shared_ptr<TS_Contour>>* Parts() { return &parts; }

  // Stroke code: class << 8, the low byte numbers the exemplar.
  uint32_t code;
  boost::shared_ptr<TS_Contour> outline;
  std::list<boost::shared_ptr<TS_Contour>> parts;
  // Host-only data carried through glyph files; the library never reads it.
  std::string typeLetter;
  std::vector<Point2d> median;
};

// The host's glyph: the library reads its stroke list only.
class VORLANE_API TS_Glyph {
 public:
  TS_Glyph();
  std::list<boost::shared_ptr<TS_Stroke>>* Strokes() { return &strokes; }

  std::list<boost::shared_ptr<TS_Stroke>> strokes;
  // Host-only: the Unicode code point and its UTF-8 text.
  uint32_t unicode;
  std::string character;
};

using StrokeProblemMap = std::map<int, std::vector<Point2d>>;

extern "C" {
// Reads the stroke template table from vorlane/strokeKeyPt_73.txt beside the
// host executable (merging into what is there). Returns 0.
VORLANE_API int TSS_InitVorlane();
// Empties the template table. Returns 0.
VORLANE_API int TSS_FreeVorlane();
// Appends the parts cut from one stroke outline to the host's list. Returns 0.
VORLANE_API int TSS_StrokeDismantling(boost::shared_ptr<TS_Contour> stroke,
                                      std::list<boost::shared_ptr<TS_Contour>>* parts);
// Checks a stroke's parts against its class template; fills the problem map.
// Returns 1 when no comparison could be made, else 0.
VORLANE_API int TSQE_CheckReplaceGlyph(boost::shared_ptr<TS_Stroke> stroke, StrokeProblemMap* problems);
// Carries the edited stroke's parts onto every stroke of the glyph with its
// code. Returns 0.
VORLANE_API int TSS_Vorlane(boost::shared_ptr<TS_Glyph> glyph, boost::shared_ptr<TS_Stroke> stroke,
                            boost::shared_ptr<TS_Stroke> replacement);
// Builds the clustered stroke library from a glyph library file. Returns 0.
VORLANE_API int TSS_StrokeClustering(const std::string& qrxPath, const std::string& labelPath);
}

// The export types, for a host that resolves them by name.
using TSS_InitVorlaneFn = int (*)();
using TSS_FreeVorlaneFn = int (*)();
using TSS_StrokeDismantlingFn = int (*)(boost::shared_ptr<TS_Contour>, std::list<boost::shared_ptr<TS_Contour>>*);
using TSQE_CheckReplaceGlyphFn = int (*)(boost::shared_ptr<TS_Stroke>, StrokeProblemMap*);
using TSS_VorlaneFn = int (*)(boost::shared_ptr<TS_Glyph>, boost::shared_ptr<TS_Stroke>, boost::shared_ptr<TS_Stroke>);
using TSS_StrokeClusteringFn = int (*)(const std::string&, const std::string&);
