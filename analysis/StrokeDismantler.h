#pragma once
// Cuts one stroke outline into the pieces the host edits: a start piece and
// an end piece at the two ends, a middle piece around every turn, and a hook
// piece at an end whose template segment is short. The template key points
// of the stroke's class guide every cut.
//
// The outline is a closed contour of one stroke, glyph units, y down, running
// so that the clockwise normal of its direction of travel points into the
// stroke: along one flank, round one end, back along the other flank, round
// the other end. A cross cut starts on one flank and runs along that normal
// until it meets the other flank.
//
// One object serves one Dismantle call (the matched key points are never
// reset, so a second call fails at the key-point count). The outline, the
// template table and the pieces belong to the caller; matching rotates the
// outline in place so that record 0 starts at the start key point, and the
// rotation stays.

#include <vector>

#include "analysis/ContourAnalyzer.h"
#include "kernel/CurveRecord.h"
#include "kernel/StrokeKeyPointMap.h"
#include "platform/Region.h"

// A place on a contour: a record index and a curve parameter on it.
struct CutPos {
  int32_t record = 0;
  double t = 0.0;
};

// What a piece is.
enum PieceKind : int {
  kPieceStart = 0,
  kPieceEnd = 1,
  kPieceMiddle = 2,
  kPieceHook = 3,
};

// The near and far flank around one turn, as CutMiddlePiece reads it.
struct JunctionCut {
  int j = 0;                      // record at which the key point lies
  CurveRecord a;                  // record ending at the junction
  CurveRecord b;                  // record starting there
  RecordContour* piece = nullptr; // filled on success
  int hit = 0;                    // written: where the first cross line lands
  int smooth = 0;                 // the junction is smooth (no corner)
};

// Removes every record whose start equals its end, whatever its controls.
void DropZeroLengthRecords(RecordContour* piece);

class StrokeDismantler {
 public:
  StrokeDismantler();
  explicit StrokeDismantler(RecordContour* outline);

  void SetRecords(RecordContour* outline) { outline_ = outline; }
  void SetStrokeClass(int strokeClass) { strokeClass_ = strokeClass; }
  void SetKeyPointMap(StrokeKeyPointMap* map) { keyPointMap_ = map; }

  // 1 when the key points were placed (whatever the number of pieces cut),
  // 0 when they were not (nothing appended). Appends new pieces that the
  // caller owns.
  int Dismantle(RecordContourList* pieces);

  // Appends one PieceKind per piece cut (the vector is not cleared first).
  void GetPieceKinds(std::vector<int>& kinds) const;
  // Replaces points with one junction point per middle piece.
  void GetJunctionPoints(std::vector<Point16>& points) const;
  // 1 and the records starting at the first and the last matched key point.
  int FindEndKeyPointRecords(int& first, int& last) const;

  // --- Key-point matching and measures.
  // Places the class's key points on the outline (start, turns, end, each
  // the start of a record), rotating it to begin at the start, and measures
  // the arcs between them. 1 when every key point was placed.
  int MatchKeyPoints(int strokeClass);
  // One length along the outline per pair of consecutive key points; a turn
  // on the far flank is measured where its normals land on the near one.
  void KeyPointArcLengths(std::vector<double>& out) const;
  // The length from a to b along the outline, without wrapping.
  static double ArcLengthBetween(const RecordContour* outline, CutPos a, CutPos b);
  // 1 and the parameter of largest bulge for a bulgy curve, else 0.
  static int BulgeSplitParam(CurveRecord record, double& t);
  // The length of an end cut from the arc length of its end segment.
  static double SizeFormula(double arcLength);
  // An end segment under a quarter of the longest segment marks a hook.
  static void EndSegmentFlags(const std::vector<Point16>& points, int& head, int& tail);
  // 1 when every joint is closed or was off by less than 2 and is now
  // closed; 0 at the first wider gap (the piece is left as it then stands).
  static int CloseSmallGaps(RecordContour* piece);

  // --- Cutting. Pieces that are cut go to the caller's vector with their
  // kind; one that cannot be cut or closed is freed and leaves no trace.
  // The start piece and the end piece, unless that end is a hook.
  void CutEndPieces(RecordContourList* pieces);
  // A turn piece per inner key point not next to a hook end, then the hooks.
  void CutMiddlePieces(RecordContourList* pieces);
  void CutHookPiece(RecordContourList* pieces, int isTail);
  // The place `length` along the outline from the start of record `from`,
  // forward without wrapping, or backward from it (record `from` itself not
  // walked). 0 with record and t untouched when the outline ends first.
  int FindCutForward(int from, double length, int& record, double& t) const;
  int FindCutBackward(int from, double length, int& record, double& t) const;
  // The end piece cut across the stroke at (a, t): from the crossing forward
  // to the cut point for a head, from the cut point to the crossing for a
  // tail, closed by the cross line.
  int CutPiece(int a, double t, RecordContour* piece, int isHead) const;
  // The turn piece between two cross cuts, one behind and one ahead of the
  // junction; the piece is untouched on failure.
  int CutMiddlePiece(JunctionCut& junction) const;
  // The two cut points on the near flank with their cross lines (far ends
  // not yet found) and the run of the outline between them.
  void CutAtJunction(CurveRecord a, CurveRecord b, CurveRecord& lineA, CurveRecord& lineB, int j,
                     RecordContour& run, int smooth) const;

  // Read access for callers that reuse the measures.
  const std::vector<Point16>& MatchedKeyPoints() const { return matchedKeyPoints_; }
  const std::vector<double>& ArcLengths() const { return arcLengths_; }
  double CutWidth() const { return cutWidth_; }
  // 0: no end is treated as a hook.
  void SetEndCheck(int endCheck) { endCheck_ = endCheck; }

 private:
  int RecordCount() const { return outline_ ? static_cast<int>(outline_->size()) : 0; }
  const CurveRecord& Record(int i) const { return (*outline_)[static_cast<size_t>(i)]; }
  // The first record starting at p, or -1.
  int RecordStartingAt(Point16 p) const;
  void HookFlags(int& head, int& tail) const;
  // Cleans a freshly cut piece and hands it over with its kind when it is
  // closed; frees it otherwise, so nothing open ever leaves the dismantler.
  bool KeepPiece(RecordContour* piece, int kind, RecordContourList* pieces);
  // The parameter on record index at straight distance d from its start
  // (from its end when asked); each further try stretches d (by 1.1, then
  // 1.2, ...) until the normal there meets a record running back against it.
  double StretchedCutParam(int index, double d, int tries, bool fromEnd) const;
  // CutPiece into a new piece, kept as KeepPiece keeps it.
  bool CutAndKeepPiece(int record, double t, int isHead, int kind, RecordContourList* pieces);
  // The records strictly between from and to, walking forward cyclically.
  void AppendRun(int from, int to, RecordContour& out) const;

  RecordContour* outline_;
  double cutWidth_;
  double hookCutLength_;
  int endCheck_;
  std::vector<int> pieceKinds_;
  std::vector<Point16> junctionPoints_;
  std::vector<Point16> matchedKeyPoints_;
  StrokeKeyPointMap* keyPointMap_;
  const std::vector<Point16>* templateKeyPoints_;
  std::vector<double> arcLengths_;
  int strokeClass_;
  platform::Rect box_;
};
