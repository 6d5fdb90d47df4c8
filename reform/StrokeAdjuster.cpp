/*
 * Holds the borrowed outline and a private working stroke, and finds records by exact start point
 * for later reform steps. Each lookup returns 0 on failure and leaves its output argument, or the
 * stored end records, as it was. Only the working stroke is freed here.
 */
#include "reform/StrokeAdjuster.h"

#include "analysis/ContourAnalyzer.h"

StrokeAdjuster::StrokeAdjuster(RecordContour* outline) : outline(outline) {}

StrokeAdjuster::~StrokeAdjuster() { delete workingStroke; }

void StrokeAdjuster::SetWorkingStroke(const RecordContour* shape) {
  delete workingStroke;
  workingStroke = shape ? new RecordContour(*shape) : new RecordContour();
}

int StrokeAdjuster::LocateEnds() {
  ContourAnalyzer view(outline);
  view.SetKeyPointMap(keyPointMap);
  int start = 0;
  int end = 0;
  if (!view.LocateStroke(outline, strokeClass, start, end)) return 0;
  headEndRecord = 0;
  tailEndRecord = end;
  return 1;
}

int StrokeAdjuster::FindRecordOfJunction(int k, int* record) {
  // A negative turn index would read before the list.
  if (!outline || k < 0 || k >= static_cast<int>(junctionPoints.size())) return 0;
  const Point16 junction = junctionPoints[k];
  for (size_t i = 0; i < outline->size(); ++i) {
    if ((*outline)[i].P(0) == junction) {
      *record = static_cast<int>(i);
      return 1;
    }
  }
  return 0;
}

int StrokeAdjuster::FindContourIndex(int* index) {
  if (!glyphRecords || !outline) return 0;
  for (size_t c = 0; c < glyphRecords->size(); ++c) {
    const RecordContour* candidate = (*glyphRecords)[c];
    if (!candidate || candidate->size() != outline->size()) continue;
    bool same = true;
    // Order counts: starts A, B, C do not match B, C, A, so rotating the outline alone loses its
    // twin. Control points are not compared.
    for (size_t i = 0; i < outline->size() && same; ++i) same = (*candidate)[i].P(0) == (*outline)[i].P(0);
    if (same) {
      *index = static_cast<int>(c);
      return 1;
    }
  }
  return 0;
}

// A quadratic yields its control point P1 here, whereas SetRecordEnd writes P2, so the two
// functions mirror each other only for lines and cubics.
Point16 CubicOrLineEnd(const CurveRecord& r) { return r.Kind() == kKindCubic ? r.P(3) : r.P(1); }

void SetRecordEnd(CurveRecord& r, Point16 p) {
  if (r.Kind() == kKindCubic)
    r.SetPoint(p, 3);
  else if (r.Kind() == kKindQuadratic)
    r.SetPoint(p, 2);
  else
    r.SetPoint(p, 1);
}
