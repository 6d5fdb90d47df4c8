#pragma once
// StrokeEndFitter lays the user's new shape of one stroke end, hook or
// hook-like turn (the template) onto one glyph stroke outline: it finds
// anchor points on the template and the matching points on the outline,
// moves the template by the affine map estimated from them, and records the
// two places (cuts) on the outline between which the template goes.
//
// The template is a closed contour of n records, glyph units, y down.
// Record 0 is the cut line across the stroke (a line, as the dismantler cuts
// it); records 1 .. n-1 run round the end, so record 1 and record n-1 are
// the two flanks that meet the cut line. Template and outline indices are
// taken cyclically.
//
// After a successful fit cuts holds c0 then c1: the stroke body runs forward
// along the outline from c0 to c1 and stays; the old end runs from c1 round
// to c0 and is what the template replaces.
//
// One fitter serves one reform call: built, given its template, outline and
// class, used once. Template and outline belong to the caller and are edited
// in place. A template or outline of fewer than three records is never
// fitted or trimmed: every operation leaves both as they are.

#include <vector>

#include "analysis/StrokeDismantler.h"
#include "kernel/CurveRecord.h"
#include "vorlane/Point2d.h"

class StrokeEndFitter {
 public:
  StrokeEndFitter() = default;
  ~StrokeEndFitter() = default;
  StrokeEndFitter(const StrokeEndFitter&) = delete;
  StrokeEndFitter& operator=(const StrokeEndFitter&) = delete;

  void SetRecords(RecordContour* templateRecords) { this->templateRecords = templateRecords; }
  void SetGlyphAndClass(RecordContour* outline, int strokeClass) {
    this->outline = outline;
    this->strokeClass = strokeClass;
  }
  const std::vector<CutPos>& Cuts() const { return cuts; }

  // Clears out and fills three source anchors on the template: a point on
  // one flank's line below the template's extreme point, then the two ends
  // of the cut line. Nothing for a template of fewer than three records.
  void TemplateAnchors(std::vector<Point2d>* out) const;
  // The place at the given length along the outline from record start,
  // which itself is never measured: 1 with the record and its parameter, or
  // 0 with both left as they were.
  int WalkForward(int start, double length, int* index, double* t) const;
  int WalkBackward(int start, double length, int* index, double* t) const;
  // Appends the outline anchors that match TemplateAnchors: where the walk
  // begins, where it ends, and across the stroke from there along the
  // normal. Only when all three are found are the two cuts appended to
  // cuts (which is not cleared).
  void GlyphAnchors(int forward, int start, double length, std::vector<Point2d>* out);
  // 1 when the template was moved onto the outline end whose record starts
  // at keyPoint; cuts then holds the two cuts. 0 with the template unmoved
  // and cuts empty otherwise.
  int FitByThreePoints(int forward, Point16 keyPoint);
  // Moves the cut line toward the end so that one flank keeps a chord of the
  // given length; leaves the template unchanged when it cannot.
  void TrimCorner(double length);

  // --- Attaching and splicing a fitted end. Each needs exactly two cuts
  // and a template and outline of three records or more; otherwise it
  // leaves both as they are.

  // Replaces the cut list, for callers that found the cuts themselves.
  void SetCuts(const std::vector<CutPos>& newCuts) { cuts = newCuts; }
  // Makes the flanks meet the outline at the cuts: by translation when both
  // cut records run together near the axes, else by a four-point fit.
  void Attach();
  void AttachByTranslation();
  void FitByFourPoints();
  // Replaces each flank by the outline's own piece at its cut when the
  // flank's far end lies on the outline.
  void SnapTemplateEnds();
  // Rebuilds the outline as the body from c0 to c1 plus template records
  // 1 .. n-1.
  void SpliceEnd();
  // As SpliceEnd, but keeps the whole outline record at c0 in place of
  // template record n-1.
  void SpliceEndKeepCut();

  // --- Bar end reform.

  // Carries the template head (isHead 1) or tail onto the outline end whose
  // record starts at keyPoint: 0 when no record starts there or a
  // three-point fit fails, else 1. A result that does not stay in place
  // (ReformStaysInPlace) is undone, outline and template both.
  int ReformBarEnd(int isHead, Point16 keyPoint);
  // Merges the flank records with their neighbours where they run on almost
  // straight.
  void MergeNearlyCollinear();
  // Sets rises or descends (the caller zeroes both) from template record 1;
  // nothing for classes 1 and 2.
  void DirectionFlags(int* rises, int* descends) const;
  // Appends the cut of every point within 10 of the outline; returns 1.
  int CutsFromPoints(const std::vector<Point16>* points);
  // Clears out and fills up to three outline anchors: the middle of record
  // start, a point length farther on, and across the stroke from there.
  void GlyphAnchorsMid(int start, double length, std::vector<Point2d>* out) const;
  // Fits the template by the middle of one of its records and splices it.
  void FitByTopAnchor(int start);
  void FitByLeftAnchor(int start);
  void FitByMaxSumAnchor(int start);

  // --- Hook reform.

  // Carries the hook of templateRecords onto the outline's hook: moves the
  // template and its four hook records by the map of three anchor pairs and
  // splices the hook records into the outline. Leaves both as they are when
  // the template has no hook or the outline no place matching the class's
  // entry directions, or when the result does not stay in place (both
  // hook reforms). keyPoint is not used by these classes.
  void ReformHook(RecordContour* outline, RecordContour* templateRecords, int strokeClass, Point16 keyPoint);
  // The flat hook (classes 8 and 11): fits the template hook against the
  // near-horizontal outline record that a vertical probe through keyPoint
  // finds, and splices it between two cuts on the outline.
  void ReformHookFlat(RecordContour* outline, RecordContour* templateRecords, Point16 keyPoint);

  // The walk of WalkForward and WalkBackward on any contour.
  static int WalkContour(const RecordContour* contour, int start, double length, bool backward, int* index,
                         double* t);

 private:
  // The reforms themselves; the public ones above undo a result that does
  // not stay in place (ReformStaysInPlace).
  int FitBarEnd(int isHead, Point16 keyPoint);
  static void FitHook(RecordContour* outline, RecordContour* templateRecords, int strokeClass, Point16 keyPoint);
  static void FitHookFlat(RecordContour* outline, RecordContour* templateRecords, Point16 keyPoint);

  // The shared steps of the anchor fits: moves the template by its anchors
  // (the middle of midRecord and the cut line's ends) onto GlyphAnchorsMid,
  // then takes the cuts of the moved cut line; 1 when both lie on the
  // outline.
  int AnchorFit(int start, int midRecord, double length);

  RecordContour* templateRecords = nullptr;
  RecordContour* outline = nullptr;
  std::vector<CutPos> cuts;
  int strokeClass = 0;
};

// True when the affine map m0..m5 of an anchor fit neither stretches nor
// squeezes the part tenfold in any direction. The ends that a reform
// carries over belong to strokes of one code in one glyph and differ in
// size by far less; such a map comes from anchors that fix none (two of
// them nearly together, or all three nearly on a line).
bool FitKeepsScale(const double m[6]);

// True when the outline a reform left (after) stays in place: no end or
// control point lies more than 50 units outside the box of the old outline
// (before) and the part handed in together, no join gap is 40 wide (the
// splice lost records there), and the outline has lost no more than the
// end the part replaces could have held. Given the end's key point, the
// old outline farther from it than the part's diagonal plus 50 must also
// still lie within 3 units of the result.
bool ReformStaysInPlace(const RecordContour& before, const RecordContour& part, const RecordContour& after,
                        const Point16* keyPoint = nullptr);

// Rebuilds outline as its run forward from cut `from` to cut `to` (the
// whole record at `from` when keepFrom), followed by records 1 .. last of
// end: the splice of a fitted end, hook or flat hook.
void SpliceBetweenCuts(RecordContour* outline, const RecordContour& end, CutPos from, CutPos to, bool keepFrom,
                       int last);

// --- Hook reform helpers, free functions on any contour.

// Fills anchors with three points and hookRecords with four records (entry,
// the two curved records, the first piece of the record after them) from
// the first hook found scanning backward from record 0; both are cleared,
// and stay empty when there is no hook.
void FindHook(const RecordContour* templateRecords, std::vector<Point2d>* anchors, RecordContour* hookRecords);
// 1 when records i-1, i against patternA and i, i+1 against patternB have
// agreeing chord directions.
int MatchDirectionPattern(const RecordContour* outline, int i, const std::vector<Point16>* patternA,
                          const std::vector<Point16>* patternB);
// The forward walk of StrokeEndFitter::WalkForward on contour.
int WalkAlongContour(const RecordContour* contour, int start, double length, int* index, double* t);
// Appends the place length along from record i, then the end and start of
// record i; nothing when the walk runs out.
void HookGlyphAnchors(const RecordContour* outline, int i, double length, std::vector<Point2d>* out);
// The nearest of records i+1 .. i+3 to point: its index and parameter; a
// record nearer than 1 ends the search. Returns the distance, 1e10 (nothing
// written) when no record is nearer.
double NearestInNext3(const RecordContour* contour, int i, Point16 point, int* index, double* t);
// Lays the hook's first record onto outline record i and its last onto the
// outline where it runs on; needs three hook records or more.
void AdjustHookEnds(const RecordContour* outline, int i, RecordContour* hookRecords);
// Replaces the outline's hook after record i by the hook records.
void SpliceHook(RecordContour* outline, int i, RecordContour* hookRecords);
// Makes every record start where the one before it ends.
void CloseContourGaps(RecordContour* contour);

// --- Flat hook helpers.

// With three anchors: clears targets and fills three, from the first
// near-horizontal record after the crossing of a vertical probe through the
// start of record start; leaves targets empty when there is none.
void FlatGlyphAnchors(RecordContour* outline, int start, std::vector<Point2d>* targets,
                      const std::vector<Point2d>* anchors);
// Splices hook records 1 .. last between the outline places nearest the
// start of hook record 1 and the end of the last; nothing unless both lie
// within 10 of the outline.
void SpliceFlat(RecordContour* outline, RecordContour* hookRecords);
