#pragma once
// The stroke reform behind TSS_Vorlane: the edited stroke's parts put in the
// order the adjuster reads them, the turn copies paired, and the whole
// replacement of the classes that are never cut into parts.

#include <vector>

#include <boost/shared_ptr.hpp>

#include "kernel/CurveRecord.h"
#include "reform/StrokeAdjuster.h"
#include "vorlane/vorlane.h"

// The indices 0 .. n-1 ordered by ascending value; equal values keep their
// index order.
std::vector<int> SortIndicesByValue(const std::vector<double>& values);

// The edited stroke's parts as the reform run reads them: records, flags and
// keys in part order, and the number of turn parts.
struct OrderedParts {
  RecordContourList records;  // owned
  std::vector<int> flags;
  int turnParts = 0;
  OrderedParts() = default;
  OrderedParts(const OrderedParts&) = delete;
  OrderedParts& operator=(const OrderedParts&) = delete;
  ~OrderedParts();
};

// Converts the parts and orders them: ascending codes, the hook moved behind
// the last turn piece; with exactly two hooks the list order stands.
void OrderParts(boost::shared_ptr<TS_Stroke> stroke, OrderedParts* out);

// Turn i gets the ordered parts at positions turns + 2 + 2i and the one
// after; a position past the end of the parts gives an empty member.
TurnPairMap PairTurns(const RecordContourList& parts, int turns);

// 1 when the outlines of the strokes with the edited stroke's code were
// replaced by the edited part mapped onto each, 0 when nothing was done.
int WholeReplace(boost::shared_ptr<TS_Glyph> glyph, boost::shared_ptr<TS_Stroke> stroke,
                 boost::shared_ptr<TS_Stroke> replacement);

// Whether records may go back to the host as a stroke outline: a closed
// chain of at least three records of the kinds an outline holds.
bool IsWholeOutline(const RecordContour& records);
