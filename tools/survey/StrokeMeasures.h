#pragma once
// What the survey and the real-glyph tests measure on one stroke: whether
// its dismantled parts are closed, in the export's order and all there,
// how far a weight change strays from the outline, and what a self-reform
// of its own ends leaves. Both the survey and the tests hold the library to
// these measures, so they live once, here.

#include <list>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kernel/CurveRecord.h"
#include "kernel/StrokeKeyPointMap.h"
#include "vorlane/vorlane.h"

namespace measures {

using PartList = std::list<boost::shared_ptr<TS_Contour>>;

// Every curve starts where the one before it ends, the last wrapping to the
// first; an empty contour is not closed.
bool IsClosed(const TS_Contour& contour);
bool IsClosed(const RecordContour& contour);

// The largest distance (in x or y) between a record's end and the next
// record's start.
int LargestJoinGap(const RecordContour& contour);

// Numbers of each part kind.
struct PartCounts {
  int heads = 0;
  int tails = 0;
  int hooks = 0;
  int turns = 0;  // turn pieces, each with its two copies
  bool operator==(const PartCounts& o) const {
    return heads == o.heads && tails == o.tails && hooks == o.hooks && turns == o.turns;
  }
};

// Whether the codes follow the order of the dismantling export: head 0 and
// tail 1 when cut, turn pieces 3, 4, ..., hooks 2 (tail first, then head),
// then two copies per turn piece coded from the highest piece code upward
// in steps of the number of turn pieces. Sets the counts of each kind.
bool CodesInOrder(const std::vector<int>& codes, PartCounts& counts);

// The parts the class's template asks for; all zero without a template.
PartCounts TemplateCounts(const StrokeKeyPointMap& map, int strokeClass);

// The dismantling export's parts of one stroke, judged.
struct DismantleVerdict {
  std::vector<int> codes;
  PartCounts counts;
  bool placed = false;    // at least one part was cut
  bool complete = false;  // every part the template asks for was cut
  bool closed = true;     // every part is closed
  bool inOrder = true;    // codes as CodesInOrder wants them
};
DismantleVerdict JudgeParts(const PartList& parts, const PartCounts& expected);

// The largest distance from a point of `result` (sampled along its records)
// to the outline `reference` (sampled as a polyline). Stops early, returning
// the first distance found above `enough` when enough > 0.
double FarthestFrom(const RecordContour& result, const RecordContour& reference, double enough = 0);

// How far the records' points (end and control points) reach beyond a box;
// 0 inside it.
double ReachBeyond(const RecordContour& records, const Box16& box);
Box16 BoxOf(const RecordContour& records);
Box16 UnionOf(const Box16& a, const Box16& b);

// A weight change of a whole stroke outline.
struct WeightChange {
  bool closed = false;
  bool linesAndCubics = true;
  double farthest = 0;  // from the input outline (FarthestFrom, stopping past 3 x the distance)
  double area = 0;      // enclosed by the result
};
WeightChange ChangeWeight(const RecordContour& outline, double distance, int bold);

// The enclosed area of an outline, from a fine sampling of its records.
double Area(const RecordContour& contour);

// A stroke's own head or tail piece reformed back onto its own outline by
// the bar end reform.
struct EndReform {
  bool reformed = false;
  double beyond = 0;    // reach beyond the union of the outline's and the piece's boxes
  int largestGap = 0;   // the largest join gap of the result
  size_t records = 0;   // records of the result
};
EndReform ReformOwnEnd(const RecordContour& outline, int strokeClass, const RecordContour& piece, int isHead,
                       Point16 keyPoint);

// A join gap this wide means the splice lost outline records. The splices
// leave small gaps for the reform run to close (over the whole set they
// thin out from 10 to 40 units); a lost record leaves the length of a
// record, 40 units or more.
constexpr int kDroppedRecordGap = 40;
// A reformed end reaching this far beyond both the outline and the part has
// gone wrong.
constexpr double kFarBeyondBoxes = 50;
// A weight change whose result strays farther than this many times the
// distance from the input outline has gone wrong.
constexpr double kFarOffsetFactor = 3;

}  // namespace measures
