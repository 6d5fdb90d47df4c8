// The flat hook reform: the template hook is fitted against the outline's
// near-horizontal record found by a vertical probe through the key point.

#include <cmath>
#include <vector>

#include "analysis/ContourAnalyzer.h"
#include "kernel/CurveTool.h"
#include "kernel/Numeric.h"
#include "platform/AffineEstimation.h"
#include "reform/StrokeEndFitter.h"

void FlatGlyphAnchors(RecordContour* outline, int start, std::vector<Point2d>* targets,
                      const std::vector<Point2d>* anchors) {
  if (!outline || outline->empty() || !targets || !anchors || anchors->size() != 3) return;
  const RecordContour& g = *outline;
  const int m = static_cast<int>(g.size());
  start = CyclicIndex(start, m);
  const Point16 P = g[start].P(0);
  const CurveRecord probe(kKindLine, Point16(P.X(), P.Y() - 300), Point16(P.X(), P.Y() + 300));
  int k = 0;
  Point16 crossing;
  double tk = 0.0;
  const ContourAnalyzer view(outline);
  if (!view.IntersectLine(probe, start, k, crossing, tk)) return;
  int r = -1;
  for (int j = 0; j < m; ++j) {
    const CurveRecord& rec = g[CyclicIndex(k + j, m)];
    // A record without length has no direction: its angle of 0 does not
    // make it horizontal, and two anchors would land on its one point.
    if (rec.P(0) != rec.EndPoint() && rec.ChordAngle() < 2) {
      r = CyclicIndex(k + j, m);
      break;
    }
  }
  if (r < 0) return;
  const Point16 S = g[r].P(0), E = g[r].EndPoint();
  const double length = std::hypot((*anchors)[0].x - (*anchors)[1].x, (*anchors)[0].y - (*anchors)[1].y);
  targets->clear();
  const Point16 along = CurveTool::PointAlongDirection(S, E, S, length);
  targets->push_back(Point2d(along.X(), along.Y()));
  targets->push_back(Point2d(S.X(), S.Y()));
  targets->push_back(Point2d(S.X(), P.Y()));
}

void SpliceFlat(RecordContour* outline, RecordContour* hookRecords) {
  if (!outline || outline->empty() || !hookRecords || hookRecords->size() < 2) return;
  const RecordContour& g = *outline;
  const int m = static_cast<int>(g.size());
  const ContourAnalyzer view(outline);
  int idx[2] = {0, 0};
  double ts[2] = {0.0, 0.0};
  const Point16 ends[2] = {(*hookRecords)[1].P(0), hookRecords->back().EndPoint()};
  for (int c = 0; c < 2; ++c) {
    Point16 foot;
    if (!(view.NearestRecord(ends[c], idx[c], ts[c], foot) < 10)) return;
  }
  CutPos first{idx[0], ts[0]};
  if (first.t < 0.01) first = CutPos{CyclicIndex(first.record - 1, m), 1.0};
  // The outline keeps its run from the hook's end forward to its start:
  // only the part of the first cut's record before the cut, and all of the
  // outline's other records when both cuts fall on one record.
  SpliceBetweenCuts(outline, *hookRecords, CutPos{idx[1], ts[1]}, first, false,
                    static_cast<int>(hookRecords->size()) - 1);
}

void StrokeEndFitter::FitHookFlat(RecordContour* outline, RecordContour* templateRecords, Point16 keyPoint) {
  if (!outline || !templateRecords || outline->empty() || templateRecords->empty()) return;
  int s = 0;
  if (!ContourAnalyzer::FindRecordByStart(outline, keyPoint, s)) return;
  std::vector<Point2d> anchors;
  RecordContour hook;
  FindHook(templateRecords, &anchors, &hook);
  if (anchors.size() != 3) return;

  const CurveRecord last = templateRecords->back();
  double drop = last.PolylineLength();
  const double angle = last.ChordAngle();
  if (angle < 88 || angle > 92) drop = (*templateRecords)[0].PolylineLength();
  anchors[2] = Point2d(anchors[1].x, anchors[1].y + drop);

  std::vector<Point2d> targets;
  FlatGlyphAnchors(outline, s, &targets, &anchors);
  if (targets.size() != 3) return;

  double map[6];
  platform::EstimateAffineMap(anchors, targets, map);
  if (!FitKeepsScale(map)) return;
  CurveTool::TransformRecords(templateRecords, map);
  CurveTool::TransformRecords(&hook, map);
  SpliceFlat(outline, &hook);

  ContourAnalyzer view(outline);
  view.MergeCollinear();
  if (!view.IsClosed(0)) CloseContourGaps(outline);
}
