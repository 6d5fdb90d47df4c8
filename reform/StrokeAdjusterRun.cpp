// The reform run: the outline is dismantled again, each piece is paired with
// the part in the same position, and every flagged part is carried onto its
// piece (ends and hooks by the end fitter, turns by the turn reform); then
// near-collinear records are merged and small gaps closed.

#include <cmath>

#include "analysis/ContourAnalyzer.h"
#include "analysis/StrokeDismantler.h"
#include "kernel/CurveTool.h"
#include "reform/StrokeAdjuster.h"
#include "reform/StrokeEndFitter.h"

namespace {

// The end fitter and the turn reform read the cut line and both flanks of a
// part: a part of fewer records cannot be carried anywhere.
constexpr size_t kMinPartRecords = 3;
// A junction record that bulges more than this is a rounded turn: the turn
// is cut at the meeting point of its control legs, not at its start.
constexpr double kRoundTurnBulge = 0.15;
// A hook whose first flank lies within this many degrees of the horizontal
// is fitted as a flat hook.
constexpr double kFlatHookDegrees = 2.0;

bool IsRecordOf(const RecordContour* contour, int index) {
  return contour && index >= 0 && index < static_cast<int>(contour->size());
}

}  // namespace

void StrokeAdjuster::Run() {
  // 1. Inputs.
  if (!outline || !partRecords || !partFlags || partRecords->size() != partFlags->size()) return;
  if (!keyPointMap || keyPointMap->empty()) return;
  auto entry = keyPointMap->find(strokeClass);
  if (entry == keyPointMap->end() || entry->second.empty()) return;
  classKeyPoints = &entry->second;

  // 2. Modes, and a part flagged for the reform: the host marks an edited
  // part with exactly 1.
  const size_t partCount = partFlags->size();
  if (partModes && partModes->size() != partCount) partModes->assign(partCount, 0);
  bool anyFlagged = false;
  for (int flag : *partFlags) anyFlagged = anyFlagged || flag == 1;
  if (!anyFlagged) return;

  // 3. Strokes nested in others are left alone.
  int twin = -1;
  const bool hasTwin = FindContourIndex(&twin) == 1;
  if (hasTwin && SkipContour(twin)) return;

  // 4, 5. The pieces of this outline.
  StrokeDismantler dismantler;
  dismantler.SetRecords(outline);
  dismantler.SetKeyPointMap(keyPointMap);
  dismantler.SetStrokeClass(strokeClass);
  RecordContourList pieces;
  const int placed = dismantler.Dismantle(&pieces);
  auto finish = [&]() {
    CurveTool::DeleteOwnedVectors(&pieces);
    firstPiece = secondPiece = turnPiece = hookPiece = nullptr;
  };
  if (!placed || pieces.size() < 2) return finish();
  std::vector<int> kinds;
  dismantler.GetPieceKinds(kinds);
  dismantler.GetJunctionPoints(junctionPoints);

  // 6, 7. The two end records and their points, taken once.
  int head = 0;
  int tail = 0;
  if (dismantler.FindEndKeyPointRecords(head, tail)) {
    headEndRecord = head;
    tailEndRecord = tail;
  } else if (!LocateEnds()) {
    return finish();
  }
  if (!IsRecordOf(outline, headEndRecord) || !IsRecordOf(outline, tailEndRecord)) return finish();
  headEndPoint = (*outline)[headEndRecord].P(0);
  tailEndPoint = (*outline)[tailEndRecord].P(0);

  // 8. An end lying inside another stroke belongs to a join: it stays.
  int headInside = 0;
  int tailInside = 0;
  if (hasTwin) EndsInsideOthers(headEndRecord, tailEndRecord, twin, &headInside, &tailInside);

  // 9. Pieces pair with parts position by position.
  const size_t pieceCount = pieces.size();
  if (kinds.size() != pieceCount || pieceCount + 2 * static_cast<size_t>(turnCount) != partCount) return finish();
  int hooks = 0;
  for (int kind : kinds) hooks += kind == kPieceHook ? 1 : 0;
  // A stroke has two ends, so two hooks at most; more would put the first
  // turn before the pieces.
  if (hooks > 2) return finish();
  const int ends = 2 - hooks;
  firstPiece = pieces[0];
  secondPiece = pieces[1];

  auto usable = [&](size_t b) {
    const RecordContour* part = (*partRecords)[b];
    return (*partFlags)[b] != 0 && part && part->size() >= kMinPartRecords;
  };
  auto take = [&](size_t b) {
    SetWorkingStroke((*partRecords)[b]);
    SetMode(partModes && b < partModes->size() ? (*partModes)[b] : 0);
  };

  // 10. Ends, each at its own end: with a hook at the head the first piece
  // is the tail's, so the first part goes to the tail end point.
  for (int b = 0; b < ends && b < static_cast<int>(pieceCount); ++b) {
    if (!usable(b)) continue;
    if (kinds[b] == kPieceStart && !headInside) {
      take(b);
      ReformEnd(1);
    } else if (kinds[b] == kPieceEnd && !tailInside) {
      take(b);
      ReformEnd(0);
    }
  }

  // 11, 12.
  LocateEnds();
  ContourAnalyzer(outline).MergeCollinear();

  // 13. Hooks and turns, in piece order.
  for (int b = ends; b < static_cast<int>(pieceCount); ++b) {
    if (!usable(b)) continue;
    if (kinds[b] == kPieceHook) {
      SetHookPiece(pieces[b]);
      take(b);
      ReformHook();
    } else if (kinds[b] == kPieceMiddle) {
      const int k = b - ends;
      SetTurnPiece(pieces[b]);
      take(b);
      auto pair = turnPairs.find(k);
      if (pair != turnPairs.end()) {
        SetTurnVariants(pair->second.first, pair->second.second);
      } else {
        SetTurnVariants(nullptr, nullptr);
      }
      int r = 0;
      if (!FindRecordOfJunction(k, &r)) continue;
      const int n = static_cast<int>(outline->size());
      const CurveRecord& at = (*outline)[r];
      const CurveRecord& before = (*outline)[CyclicIndex(r - 1, n)];
      Point16 cut = at.P(0);
      outlineJunctionSharp = 1;
      double t = 0.0;
      if (ContourAnalyzer::IsSmoothJunction(before, at) && !IsLineKind(at.Kind()) &&
          at.MaxBulge(t) > kRoundTurnBulge) {
        cut = TruncatePoint(at.ControlApex());
        outlineJunctionSharp = 0;
      }
      ReformTurn(cut);
    }
  }

  // 14 to 16.
  finish();
  ContourAnalyzer(outline).MergeCollinear();
  CloseGaps(outline);
}

int StrokeAdjuster::SkipContour(int index) {
  if (!glyphRecords) return 0;
  NestingMap own;
  const NestingMap* nesting = glyphNesting;
  if (!nesting) {
    ContourNesting::Nest(*glyphRecords, own);
    nesting = &own;
  }
  bool anyEncloses = false;
  bool twinEncloses = false;
  for (const auto& group : *nesting) {
    if (!group.second || group.second->empty()) continue;
    anyEncloses = true;
    if (group.first == index) twinEncloses = true;
  }
  int skip = 0;
  if (anyEncloses) {
    // Once any outline encloses another, counter-clockwise strokes are left
    // alone too, enclosed or not.
    skip = twinEncloses ? 1 : 0;
    if (!skip && index >= 0 && index < static_cast<int>(glyphRecords->size()) && (*glyphRecords)[index])
      skip = ContourAnalyzer((*glyphRecords)[index]).IsCounterClockwise();
  }
  ContourNesting::FreeNesting(own);
  return skip;
}

int StrokeAdjuster::EndsInsideOthers(int head, int tail, int index, int* headInside, int* tailInside) {
  if (!glyphRecords || !IsRecordOf(outline, head) || !IsRecordOf(outline, tail)) return 1;
  std::vector<std::vector<Point2d>*> polygons;
  ContourAnalyzer::FlattenContours(*glyphRecords, polygons);
  auto inside = [&](int record) {
    const CurveRecord& r = (*outline)[record];
    return ContourAnalyzer::PointInsideOthers(r.P(0), polygons, index) ||
           ContourAnalyzer::PointInsideOthers(r.EndPoint(), polygons, index);
  };
  if (headInside && inside(head)) *headInside = 1;
  if (tailInside && inside(tail)) *tailInside = 1;
  for (std::vector<Point2d>* polygon : polygons) delete polygon;
  return 1;
}

int StrokeAdjuster::ReformEnd(int isHead) {
  StrokeEndFitter fitter;
  fitter.SetRecords(workingStroke);
  fitter.SetGlyphAndClass(outline, strokeClass);
  fitter.ReformBarEnd(isHead, isHead ? headEndPoint : tailEndPoint);
  return 1;
}

int StrokeAdjuster::ReformHook() {
  if (!workingStroke || workingStroke->size() < 2 || !outline || outline->empty()) return 1;
  // Taken the short way round: a chord that reads 179 lies 1 from the horizontal.
  const bool flat = std::fabs(ChordAngleDifference((*workingStroke)[1].ChordAngle(), 0.0)) < kFlatHookDegrees;
  const int cls = flat ? 11 : strokeClass;
  // The flat hook probes from the record before the tail end; without one,
  // the last junction. With neither, the tail end point itself: no record
  // ends there, so the flat hook leaves the outline alone.
  Point16 point = tailEndPoint;
  int at = 0;
  if (ContourAnalyzer::FindRecordByStart(outline, tailEndPoint, at)) {
    point = (*outline)[CyclicIndex(at - 1, static_cast<int>(outline->size()))].P(0);
  } else if (!junctionPoints.empty()) {
    point = junctionPoints.back();
  }
  StrokeEndFitter fitter;
  fitter.ReformHook(outline, workingStroke, cls, point);
  return 1;
}

void StrokeAdjuster::CloseGaps(RecordContour* contour) { CloseContourGaps(contour); }
