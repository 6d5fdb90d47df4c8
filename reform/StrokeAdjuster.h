#pragma once
// StrokeAdjuster: reforms one stroke outline of a glyph after the user has
// edited one stroke of the same stroke code. The caller hands it the edited
// stroke's parts (new shapes, flags, the pairs of turn variants), the
// template table and the outlines of all strokes of the glyph; every reform
// step rewrites the bound outline in place and the result is left there.
//
// The class is built on the stack and owns only its working stroke, its
// junction-point list and its copy of the turn pairs. Its members are spread
// over several sources by topic: inputs and small operations
// (StrokeAdjuster.cpp), corner and width adjustment of a turn
// (StrokeAdjusterCorner.cpp), whole-stroke replacement
// (StrokeAdjusterReplace.cpp), the reform run with its end, hook and gap
// operations (StrokeAdjusterRun.cpp); further topics add their own sources.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "analysis/ContourNesting.h"
#include "kernel/CurveRecord.h"
#include "kernel/StrokeKeyPointMap.h"

// Turn index (0 for the first turn piece in key-point order) -> the two
// displaced copies of that turn part, as the host hands them back. The map
// does not own the contours.
using TurnPairMap = std::map<int, std::pair<RecordContour*, RecordContour*>>;

class StrokeAdjuster {
 public:
  explicit StrokeAdjuster(RecordContour* outline);
  ~StrokeAdjuster();
  // The working stroke is owned through a plain pointer: a copy would free
  // it twice.
  StrokeAdjuster(const StrokeAdjuster&) = delete;
  StrokeAdjuster& operator=(const StrokeAdjuster&) = delete;

  // ---- Inputs the caller sets before the run --------------------------
  void SetRecords(RecordContour* contour) { outline = contour; }
  void SetPartRecords(RecordContourList* records) { partRecords = records; }
  void SetPartFlags(std::vector<int>* flags) { partFlags = flags; }
  void SetKeyPointMap(StrokeKeyPointMap* map) { keyPointMap = map; }
  void SetStrokeClass(int cls) { strokeClass = cls; }
  void SetTurnCount(int count) { turnCount = count; }
  void SetPartModes(std::vector<int>* modes) { partModes = modes; }
  void SetTurnPairs(const TurnPairMap& pairs) { turnPairs = pairs; }
  void SetGlyphRecords(RecordContourList* records) { glyphRecords = records; }

  // ---- State of the part being applied --------------------------------
  void SetTurnVariants(RecordContour* a, RecordContour* b) {
    turnVariantA = a;
    turnVariantB = b;
  }
  void SetTurnPiece(RecordContour* piece) { turnPiece = piece; }
  void SetHookPiece(RecordContour* piece) { hookPiece = piece; }
  void SetMode(int mode) { partMode = mode; }
  // Replaces the working stroke by a fresh copy of shape (an empty contour
  // for a null shape); shape itself is never changed.
  void SetWorkingStroke(const RecordContour* shape);

  // Read-only views, for the run and for checks from outside.
  RecordContour* Outline() const { return outline; }
  RecordContour* WorkingStroke() const { return workingStroke; }
  int HeadEndRecord() const { return headEndRecord; }
  int TailEndRecord() const { return tailEndRecord; }
  int WorkingFirstCut() const { return workingFirstCut; }
  int WorkingSecondCut() const { return workingSecondCut; }
  const TurnPairMap& TurnPairs() const { return turnPairs; }
  std::vector<Point16>& JunctionPoints() { return junctionPoints; }

  // The end cuts and the corner flags of the working stroke, as the turn
  // reform leaves them before it adjusts the corner.
  void SetWorkingCuts(int first, int second) {
    workingFirstCut = first;
    workingSecondCut = second;
  }
  void SetWorkingEndsCounterClockwise(int ccw) { workingEndsCounterClockwise = ccw; }
  void SetWorkingCornerSharp(int sharp) { workingCornerSharp = sharp; }
  void SetOutlineJunctionSharp(int sharp) { outlineJunctionSharp = sharp; }

  // ---- Small operations (1 done / found, 0 not) -----------------------
  // Locates the stroke on the outline; on success the outline is rotated so
  // that the stroke's start is record 0, the head end record is 0 and the
  // tail end record is the reported end.
  int LocateEnds();
  // The first record of the outline that starts at junction point k.
  int FindRecordOfJunction(int k, int* record);
  // The outline's twin in the glyph's outlines: the first contour with as
  // many records and every record starting where the outline's does.
  int FindContourIndex(int* index);

  // ---- Corner and width adjustment of a turn ---------------------------
  // 1 done (also when nothing needed doing), 0 when the corner blend was
  // needed and failed.
  int AdjustCornerAndWidths();
  // The point before the corner, the corner and the point after it, and the
  // lengths of the two end-cut records and the turning angle in degrees.
  // Runs the end-cut search on shape, which leaves it rotated so that its
  // first cut is record 0.
  int CornerFeatures(RecordContour* shape, std::vector<Point16>* points, std::vector<double>* values);
  // Half the cut-length differences and the turning-angle difference,
  // piece minus shape; left alone when either contour is null.
  void CompareCorners(RecordContour* piece, RecordContour* shape, double* dw1, double* dw2, double* dAngle);
  // The blend of the two turn variants whose corner angle is the piece's.
  int AdjustCorner(RecordContour* out);
  // The blend parameter at which the corner of the interpolated points turns
  // by target degrees; *ok is left alone when a list does not hold 3 points.
  double FindBlendForAngle(const std::vector<Point16>& pointsA, const std::vector<Point16>& pointsB,
                           double target, int* ok);
  // The places along one flank where it turns; 1 when any was found.
  int SelectSegments(std::vector<int>* segments);
  // Makes each arm of the working stroke bolder or thinner by its half
  // difference; the values may be moved toward 0.
  void AdjustArmWidths(double* dw1, double* dw2);

  // ---- Turn reform ----------------------------------------------------
  // Carries the edited turn in the working stroke onto the outline's turn
  // whose junction is at cut: 1 when the outline was rebuilt or the turn
  // was handed to the hook fitter, 0 with the outline untouched otherwise.
  int ReformTurn(Point16 cut);
  // The class the hook fitter gets for this turn, or 0 when the turn is
  // reformed here: hook classes keep theirs (a near-horizontal first record
  // running right makes it the flat hook, 11), and any turn that starts near
  // horizontal is a flat hook.
  int TurnHookClass() const;
  // Sets workingCornerSharp from the bulge of the working stroke's corner.
  void UpdateSharpCornerFlag();
  // Turns the working stroke so that its arm leaves the corner in the
  // direction of the piece's arm, when the two differ by a few degrees.
  void RotateToPiece();
  // The offset between the outer corners of the working stroke and the
  // piece, where both flanks run smooth enough to show one.
  int KeyPointOffset(int* dx, int* dy);
  // Puts the offset on the working corner's apex (a round corner that may
  // stand in for a sharp one) or its start.
  void SmoothCorner(Point16 cut, int* dx, int* dy);
  // The outline record and parameter of every point within 30 of it.
  int CollectNearPoints(std::vector<int>* records, std::vector<double>* params, const std::vector<Point16>& points);
  // Lays the working records at the four anchors onto their outline matches.
  void MoveFourKeyPoints(const std::vector<std::pair<int, double>>& matches, const std::vector<Point16>& anchors);
  void MoveKeyPoint(std::pair<int, double> match, Point16 anchor, int side, int checkSmooth);
  // The outline's record a up to ta, the working flank (side 1: flank 1,
  // side 0: flank 2), and record c from tc on, appended to out.
  void AssemblePiece(int a, int c, double ta, double tc, RecordContour* out, int side);
  // Replaces the outline's two flanks at the turn by the working flanks
  // between the four matches (anchor order: start and end of flank 1, start
  // and end of flank 2). 1 when rebuilt; 0 with the outline untouched when
  // the matches do not come in that cyclic order around the outline or more
  // than 100 outline records would be copied.
  int RebuildAtMatches(const std::vector<std::pair<int, double>>& matches);
  int WorkingCornerSharp() const { return workingCornerSharp; }
  int WorkingEndsCounterClockwise() const { return workingEndsCounterClockwise; }

  // ---- Further end operations ------------------------------------------
  // Direct measures that fit the working stroke to a stroke end: `head` 1
  // works against the head-side piece (firstPiece), 0 against secondPiece.
  void SetEndPieces(RecordContour* first, RecordContour* second) {
    firstPiece = first;
    secondPiece = second;
  }
  void SetClassKeyPoints(std::vector<Point16>* keyPoints) { classKeyPoints = keyPoints; }
  void SetEndRecords(int head, int tail) {
    headEndRecord = head;
    tailEndRecord = tail;
  }
  // The two cut records of a stroke contour, both as record indices: the
  // shortest record and the one opposite for 4 records, else the two places
  // whose neighbours run (anti)parallel closest together. 0 without two.
  static int FindEndRecords(const RecordContour* c, int* a, int* b);
  // The chord angles of record 1 of the working stroke and of the piece, or
  // 0 and 0 when either does not start with a straight cut between
  // straight-on flanks.
  void EndAngles(double* workingAngle, double* pieceAngle, int head);
  // 1 for an end whose template segment runs diagonally (15 to 75 degrees).
  void TemplateEndFlags(int* first, int* last);
  // Half the difference of the cut lengths (a - b) and the angle of b's
  // first flank against a's, the short way round.
  int CompareFirstRecords(const RecordContour* a, const RecordContour* b, double* dAngle, double* dWidth);
  // The offset that lays the working flank onto the piece's flank line,
  // with the component along the flank taken from the boxes.
  void EndOffset(double* dx, double* dy, int head);
  // Moves the working stroke onto the piece by their boxes and reports the
  // further offset to where its cut meets the outline (0 beyond 30).
  void EndTranslation(double* dx, double* dy, int head);
  int ReformEndByBoxes(int head);
  // Turns the working stroke so that its first flank leaves in the piece's
  // direction.
  void AlignEndDirection(int head);
  // Scales the working stroke about the origin so that its cut is as long
  // as the piece's: along the axis the cut runs on, else both ways.
  int AxisScale(int head);
  int RotateAndScaleEnd(int head);
  // Offsets the flank records on one side of the working stroke (partMode
  // 1: before the record across from the cut, else after it).
  int OffsetFlankRecords(double distance);
  // The offset from the working stroke's corner to the hook piece's.
  int CornerTranslation(double* dx, double* dy);
  int MoveByCorners();
  // Turns the working stroke to the outline's directions at two matches and
  // moves its cut onto them.
  void CompareEndTangents(std::vector<int>* records, std::vector<double>* params);
  // Moves the working stroke by the offset of its point farthest from the
  // outline onto the outline.
  void MoveByFarthestPoint(const std::vector<Point16>& points);
  // Turns c toward the direction the outline takes at (record, t).
  void RotateToSplitDirection(int record, double t, RecordContour* c);
  // Appends working records 1 .. last to c, joined at both ends.
  void SpliceAtEnds(RecordContour* c);

  // ---- Whole-stroke replacement by reference ----------------------------
  // Fits the reference's key points onto the outline's and carries the shape
  // onto the outline by the same map; when they do not pair, the shape goes
  // in, moved to the outline's box centre, only if it is already close to
  // the outline in shape. Null contours change nothing; the shape may be
  // left translated.
  void ReplaceByReference(RecordContour* reference, RecordContour* shape);
  // 1 with target moved by the map that carries the reference's key points
  // onto the outline's, 0 when the key points do not pair.
  int AffineFromKeyPoints(const RecordContour* reference, RecordContour* target);
  // Rotates the second list cyclically so that its point whose edges look
  // most like those at point 0 of fixed comes first; nothing unless both
  // hold the same, non-zero number of points.
  static void AlignStart(const std::vector<Point2d>& fixed, std::vector<Point2d>* rotated);

  // ---- The reform run -----------------------------------------------------
  // Dismantles the outline and carries every flagged part onto its piece:
  // ends and hooks through the end fitter, turns through ReformTurn, then
  // merges near-collinear records and closes gaps. Any failed check ends it
  // quietly.
  void Run();
  // The nesting of the glyph's outlines, when the caller has it already: the
  // outlines do not change during one reform call, so every adjuster of the
  // call can share one. Not owned; null makes SkipContour nest by itself.
  void SetGlyphNesting(const NestingMap* nesting) { glyphNesting = nesting; }
  // 1 when the stroke whose twin is glyph outline index must be left alone:
  // some outline of the glyph encloses another, and this one is enclosing
  // or runs counter-clockwise.
  int SkipContour(int index);
  // Sets each flag to 1 when its end record starts or ends inside another
  // stroke of the glyph; flags not set keep the caller's value. Returns 1.
  int EndsInsideOthers(int head, int tail, int index, int* headInside, int* tailInside);
  // Fits the working stroke onto the head (1) or tail (0) end; always 1.
  int ReformEnd(int isHead);
  // Fits the working stroke as the hook; always 1.
  int ReformHook();
  // Snaps every record's start onto the end of the record before it.
  static void CloseGaps(RecordContour* contour);

 private:
  RecordContour* outline = nullptr;
  int32_t headEndRecord = 0;
  int32_t tailEndRecord = 0;
  int32_t strokeClass = 0;
  int32_t outlineJunctionSharp = 0;
  int32_t workingCornerSharp = 0;
  int32_t workingEndsCounterClockwise = 0;
  RecordContour* turnVariantA = nullptr;
  RecordContour* turnVariantB = nullptr;
  RecordContour* turnPiece = nullptr;
  RecordContour* firstPiece = nullptr;
  RecordContour* secondPiece = nullptr;
  int32_t workingFirstCut = 0;
  int32_t workingSecondCut = 0;
  RecordContour* workingStroke = nullptr;
  std::vector<int>* partFlags = nullptr;
  RecordContourList* partRecords = nullptr;
  std::vector<Point16> junctionPoints;
  RecordContour* hookPiece = nullptr;
  TurnPairMap turnPairs;
  StrokeKeyPointMap* keyPointMap = nullptr;
  std::vector<Point16>* classKeyPoints = nullptr;
  RecordContourList* glyphRecords = nullptr;
  int32_t turnCount = 0;
  std::vector<int>* partModes = nullptr;
  int32_t partMode = 0;
  Point16 headEndPoint;
  Point16 tailEndPoint;
  const NestingMap* glyphNesting = nullptr;
};

// ---- Turn reform helpers, free functions on any contour -----------------

// Where a record read as a line unless it is a cubic ends (P3 or P1): the
// records that offsetting and fitting make are lines and cubics.
Point16 CubicOrLineEnd(const CurveRecord& r);
// Makes r end at p in the point that holds its end for its kind.
void SetRecordEnd(CurveRecord& r, Point16 p);

// a - b for two chord angles (degrees, folded into [0, 180)), the short way
// round, in [-90, 90): lines that read 179 and 1 are 2 apart, not 178.
double ChordAngleDifference(double a, double b);
// Where the two arm directions of a turn shape meet (its outer corner): the
// normals of the cut chords at the outer ends of the two cuts. 0 when the
// cuts are not found or a flank turns sharply.
int IntersectKeyDirections(RecordContour* shape, int* firstCut, int* secondCut, Point2d* meet);
// Carries a move of record k's end (side 0, forward) or start (side 1,
// backward) along the contour until a record can absorb it.
void MoveStrokeEnd(RecordContour* contour, int k, double dx, double dy, int side);
// Pulls P1 of a cubic onto its chord when the controls straddle the chord.
void FixControlSide(CurveRecord* record);
// Turns a whole contour by degrees (pi as 3.1415926) about the centre of its
// box, or about `centre`; turns of 0.01 radians or less are not made.
void RotateByDegrees(RecordContour* contour, double degrees);
void RotateByDegreesAbout(RecordContour* contour, double degrees, Point16 centre);

// ---- Further end operation helpers --------------------------------------

// The sort order of the end-record candidates: the smaller distance first.
bool CompareValueAscending(const std::pair<int, double>& a, const std::pair<int, double>& b);
// Joins the end of a to the start of b, bending b (bendSecond 1) or a
// toward the other first when their directions differ moderately.
void JoinRecordEnds(CurveRecord* a, CurveRecord* b, int bendSecond);
