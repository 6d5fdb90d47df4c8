/*
 * Finds where the normal from one outline record crosses the outline, then splits both records
 * there and deals the contour into two runs. The crossing is settled before anything is appended.
 * Both runs keep the outline's direction.
 */
#include "analysis/CrossSplit.h"

#include "analysis/ContourAnalyzer.h"

int SplitAtCrossCut(const RecordContour* outline, int a, double t, int& hit, RecordContour* halfA,
                    RecordContour* halfB) {
  if (!halfA || !halfB) return 0;
  int h = 0;
  double th = 0;
  // Also rejects a null outline or bad index, so it must precede the dereferences below.
  if (!CrossCutAt(outline, a, t, h, th)) return 0;
  const int n = static_cast<int>(outline->size());
  CurveRecord a1, a2;
  (*outline)[a].SplitAt(t, a1, a2);
  CurveRecord h1, h2;
  (*outline)[h].SplitAt(th, h1, h2);

  halfA->push_back(a2);
  // Wraps past the last record: with n = 6, a = 4, h = 1 this appends 5 and 0, and halfB's loop 2
  // and 3.
  for (int i = CyclicIndex(a + 1, n); i != h; i = CyclicIndex(i + 1, n)) halfA->push_back((*outline)[i]);
  halfA->push_back(h1);
  halfB->push_back(h2);
  for (int i = CyclicIndex(h + 1, n); i != a; i = CyclicIndex(i + 1, n)) halfB->push_back((*outline)[i]);
  halfB->push_back(a1);
  hit = h;
  return 1;
}

int CrossCutAt(const RecordContour* outline, int a, double t, int& hit, double& th) {
  if (!outline || outline->empty()) return 0;
  const int n = static_cast<int>(outline->size());
  if (a < 0 || a >= n) return 0;
  CurveRecord normal;
  (*outline)[a].NormalLineAt(t, 300, normal);
  // IntersectLine only reads the contour; the view is const-correct in use.
  ContourAnalyzer view(const_cast<RecordContour*>(outline));
  // Locals keep the caller's hit and th unchanged on a miss.
  int h = 0;
  Point16 crossing;
  double param = 0;
  if (!view.IntersectLine(normal, a, h, crossing, param)) return 0;
  hit = h;
  th = param;
  return 1;
}
