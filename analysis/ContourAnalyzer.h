#pragma once
// ContourAnalyzer: a light, non-owning view on one closed contour that
// measures it, searches it, edits it in place and locates a stroke's start,
// end and corners on it from the template key points of its class.
//
// Conventions of every operation:
// - n is the number of records of the bound contour; the record after i is
//   (i + 1) mod n, the one before (i - 1 + n) mod n. Record indices passed in
//   must name records that exist.
// - Searches compare strictly, so on a tie the earlier candidate stays.
//   Their outputs are written only when they succeed unless stated otherwise.
// - Orientation of stroke outlines: every stroke operation here expects the
//   outline to run so that the clockwise normal of its direction of travel
//   (CurveTool::IsClockwise: doubled signed area <= -0.001 with y growing
//   downward) points into the stroke. In y-down numbers the shoelace sum of
//   such an outline is negative: the bar (100,450)-(100,550)-(900,550)-
//   (900,450) runs this way. A cross cut is cast along that normal, so on an
//   outline that runs the other way it points out of the stroke, meets
//   nothing across and the stroke is not located.
// - Operations marked "any instance" read only their arguments and may be
//   called on an unbound view.

#include <cstdint>
#include <map>
#include <vector>

#include "kernel/CurveRecord.h"
#include "kernel/StrokeKeyPointMap.h"
#include "platform/Region.h"
#include "vorlane/Point2d.h"

// What the stroke location measured: the candidate cross cuts it cast and
// the rows of the area counts it took. For tests and benchmarks.
struct SearchWork {
  int64_t cuts = 0;
  int64_t areaRows = 0;
};

class ContourAnalyzer {
 public:
  // The stroke location casts a cut every 45 units of outline and counts
  // the area of each piece row by row, so its work grows with the cube of
  // an outline's size. A stroke fits the em box (1000): an outline whose
  // records' points span more than four times that in x or y is not
  // searched.
  static constexpr int kMaxSearchSpan = 4000;

  ContourAnalyzer() = default;
  explicit ContourAnalyzer(RecordContour* records) : records(records) {}

  ContourAnalyzer& SetRecords(RecordContour* contour) {
    records = contour;
    return *this;
  }
  void SetKeyPointMap(StrokeKeyPointMap* map) { keyPointMap = map; }
  // Adds what the stroke location measures from now on to *work; null
  // stops counting.
  void CountWork(SearchWork* counter) { work = counter; }
  RecordContour* Records() const { return records; }
  StrokeKeyPointMap* KeyPointMap() const { return keyPointMap; }

  // ---- Measures -------------------------------------------------------

  // Appends every record's start, then for cubics and quadratics the nine
  // points at t = 0.1 .. 0.9, for any other kind its P1. Not cleared first.
  void Flatten(std::vector<Point2d>& points) const;
  // The same for records first..last inclusive, no wrapping.
  void FlattenRange(std::vector<Point2d>& points, int first, int last) const;
  // The box of the flattened points; minima start at 10000, maxima at 0,
  // each new value truncated. An empty contour gives the zero rectangle.
  void BoundingBox(platform::Rect& rect) const;
  // The box and the four flattened points that last set each of its sides,
  // appended in the order top, right, bottom, left.
  void ExtremePoints(platform::Rect& rect, std::vector<Point2d>& points) const;
  // As ExtremePoints over the record starts and the exact turning points of
  // the cubics.
  void ExactExtremePoints(platform::Rect& rect, std::vector<Point2d>& points) const;
  // 1 when the shoelace sum of the starts and ten samples of every curve is
  // positive.
  int IsCounterClockwise() const;
  // Twice the signed area of records first..last, flattened, rounded
  // (add one half and truncate) and closed by the chord between the ends.
  double RangeSignedArea(int first, int last) const;
  int IsRangeCounterClockwise(int first, int last) const;
  // The number of unit cells of the even-odd fill of the flattened contour
  // (points rounded by add one half and truncate).
  double PixelArea() const;
  // Any instance. The vertex angle in degrees where a ends and b begins;
  // 0 when they continue straight or fold straight back.
  static double JunctionAngle(CurveRecord a, CurveRecord b);
  // Any instance. Cosine of the arriving direction of a and the leaving
  // direction of b (+1 smooth continuation, -1 straight back); NaN for a
  // zero-length direction.
  static double TangentCosine(CurveRecord a, CurveRecord b);
  // Any instance. The angle of the two chords, 0 when (anti)parallel.
  static double AngleBetweenChords(CurveRecord a, CurveRecord b);
  // Any instance. 1 when the joint from a into b is smooth, 0 at a corner.
  static int IsSmoothJunction(CurveRecord a, CurveRecord b);

  // ---- Searches -------------------------------------------------------

  // Scans over the record starts; 0 for an empty contour or when no start
  // beats the initial value.
  int FindTopmostRecord() const;
  int FindMaxSumRecord() const;
  int FindMaxDiffRecord() const;
  int FindLeftmostRecord() const;
  int FindMaxYMinusXRecord() const;
  // The start record in the upper part of the contour with the smallest
  // x + y; -1 when none starts there, 0 for an empty contour.
  int FindStartTopThird() const;
  // Walks from record `from` (backward when asked) to the first corner;
  // 1 and found, or 0 with found unchanged.
  int FindCorner(int from, int& found, bool backward) const;
  // The nearest crossing of line, farther than 10 from its start, with any
  // record but `from`: 1 with the record, the point (rounded by add one half
  // and truncate) and the parameter on it.
  int IntersectLine(CurveRecord line, int from, int& hit, Point16& point, double& t) const;
  // The smallest distance from p to a record, with its index, parameter and
  // foot; 100000 and nothing written for an empty contour.
  double NearestRecord(Point16 p, int& index, double& t, Point16& foot) const;
  // Any instance. The first record of contour that starts at p.
  static int FindRecordByStart(const RecordContour* contour, Point16 p, int& index);
  // 1 when every record starts where the one before it ends. An open contour
  // shows "轮廓不闭合" when showMessage is non-zero. An empty contour is
  // closed.
  int IsClosed(int showMessage) const;
  // Where normals cast just after and just before the start of record a meet
  // the other flank (record a - 1 of record 0 is the last record). A normal
  // that crosses nothing leaves its place on record a itself, as a turn
  // measured along its own flank is placed: hit a, and for a bulgy record
  // its largest-bulge parameter and point, otherwise t 1 with a's end for
  // the first place and t 0 with a's start for the second. Never unset.
  int OppositePoints(int a, int& hit1, int& hit2, Point16& point1, Point16& point2, double& t1,
                     double& t2) const;
  // Any instance. Appends a new flattened polygon per contour; the caller
  // owns and deletes them.
  static void FlattenContours(const RecordContourList& contours, std::vector<std::vector<Point2d>*>& polygons);
  // Any instance. 1 when p lies inside exactly one polygon other than skip,
  // or inside several of which none runs counter-clockwise.
  static int PointInsideOthers(Point16 p, const std::vector<std::vector<Point2d>*>& polygons, int skip);
  // The convex hull of the record starts; empty for 2 records or fewer.
  void ConvexHullOfStarts(std::vector<Point2d>& points) const;

  // ---- Edits and part layout -------------------------------------------

  // Record i becomes record 0; nothing for fewer than 2 records.
  void RotateStart(int i);
  // Any instance. The same on the given contour.
  static void RotateRecords(RecordContour* contour, int i);
  // All four points of every record, about centre, by angle in radians;
  // nothing below 0.03 radians. New coordinates add one half and truncate.
  void Rotate(double angle, const platform::IntPoint* centre);
  void Translate(double dx, double dy);
  // About the origin.
  void Scale(double sx, double sy);
  // Moves record a sideways by |distance| (0.7 to 5; side 1 for a positive
  // distance) and reconnects its neighbours; 0 with nothing changed when
  // refused.
  int OffsetRecord(int a, double distance);
  // Clears points and appends every record resampled by arc length.
  void ResampleByLength(std::vector<Point2d>& points, double step) const;
  // Three passes merging consecutive records that continue each other
  // almost straight. Fewer than 3 records are left alone.
  void MergeCollinear();
  // Any instance. A free direction for part a among up (0), right (1), down
  // (2) and left (3), avoiding lastDirection (-1: none), which it updates.
  static int FreeDirection(const std::vector<Point16>& centres, int a, int& lastDirection);
  // Any instance. The displacement that moves a copy of part a (of the given
  // box) clear of the others, in the direction FreeDirection picks.
  static void PartDisplacement(const std::vector<Point16>& centres, int a, platform::Rect box,
                               Point16& displacement, int& lastDirection);

  // ---- Stroke location --------------------------------------------------
  // contour must be the bound contour (they read and rotate it); a null or
  // different contour gives 0. A class missing from the template table, an
  // empty entry or an empty contour gives 0 before anything changes; so does
  // a template of fewer than two key points for the start, the end and
  // LocateStroke, which judge cuts by the first and the last template
  // segment. An outline beyond kMaxSearchSpan gives 0 before any cut, here
  // and in FindStrokeEnds.

  // The start point of the stroke; rotates the contour so that record 0 is
  // near the start.
  int FindStrokeStart(RecordContour* contour, int strokeClass, Point16& start);
  // Appends one corner point per inner key point that it finds, in key-point
  // order; run after FindStrokeStart on the same contour. 1 with nothing
  // appended for a template without inner key points.
  int FindStrokeCorners(int strokeClass, std::vector<Point16>& points);
  // The end point of the stroke whose start point is start, searching from
  // record `from`. Records that lead back to within a fifth of the smaller
  // box side of start are never taken for the end, in either direction.
  int FindStrokeEnd(RecordContour* contour, int strokeClass, int from, Point16 start, Point16& end);
  // Start and end records; the contour is left rotated so that the start
  // record is record 0 (startIndex 0).
  int LocateStroke(RecordContour* contour, int strokeClass, int& startIndex, int& endIndex);
  // The two end cuts of a piece contour without a template, from its deepest
  // concave corner; rotates so that first is record 0.
  int FindStrokeEnds(int& first, int& second);
  // Any instance. Which start scan suits the template: 0 to 4.
  static int StartRuleFromKeyPoints(const std::vector<Point16>& keyPoints);
  // Makes the record that the rule's scan picks record 0.
  void NormalizeStart(int rule);
  // The record between a and b (b may exceed n - 1) at which a stroke end
  // turns; 0 with index unchanged when b < a.
  int FindSplitIndex(int a, int b, int& index) const;

 private:
  // The key points of a class, or null when the table lacks it.
  const std::vector<Point16>* KeyPoints(int strokeClass) const;
  // Whether contour is the bound, non-empty contour.
  bool Bound(const RecordContour* contour) const;
  // Whether the bound records' points span at most kMaxSearchSpan.
  bool WithinSearchSpan() const;

  RecordContour* records = nullptr;
  StrokeKeyPointMap* keyPointMap = nullptr;
  SearchWork* work = nullptr;
};

// The polygon PixelArea measures, kept record by record, for the searches
// that measure many pieces cut from one outline: a piece is one split
// record, a run of outline records and another split record, so only the
// two split records need flattening per piece. The outline must not change
// while this is in use.
class RecordPolygons {
 public:
  // work, when given, receives the rows of every area count.
  explicit RecordPolygons(const RecordContour& outline, SearchWork* work = nullptr);
  // PixelArea of the whole outline.
  double Area() const;
  // PixelArea of the piece of records head, the outline's records first,
  // first + 1, ... (cyclic) up to, not including, end, and tail. Counting
  // stops at stopAt (platform::Region::PolygonArea): the result is below
  // stopAt exactly when the piece's area is.
  double PieceArea(const CurveRecord& head, int first, int end, const CurveRecord& tail, double stopAt);

 private:
  std::vector<platform::IntPoint> points_;
  // Record i's points are points_[offsets_[i]] up to points_[offsets_[i + 1]].
  std::vector<size_t> offsets_;
  std::vector<platform::IntPoint> scratch_;
  SearchWork* work_;
};

// Record merging tests of MergeCollinear.
int CanMergeTriple(CurveRecord a, CurveRecord b, CurveRecord c);
int CanMergePair(CurveRecord a, CurveRecord b);

// Cosine of p0 -> p1 and q0 -> q1 from the integer differences; NaN when
// either has zero length.
double VectorCosine16(Point16 p0, Point16 p1, Point16 q0, Point16 q1);
// The chords of a and b against the reference directions (-1, 1), (-1, -1).
int EndDirectionsAgree(CurveRecord a, CurveRecord b);
// Cosine of the turn from a into b, judged at a bulge when there is one.
double TurnCosine(CurveRecord a, CurveRecord b);
// The q in [from, to) with the sharpest turn across record q mod n; from
// when none turns. q may run past n - 1; callers reduce it modulo n.
int SharpestTurn(const RecordContour* contour, int from, int to);
// Moves point 0 of four probe points beyond the other three.
void PushProbeOutward(std::vector<Point2d>& points);
