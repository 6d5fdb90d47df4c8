#pragma once
// The cross split of a stroke outline: from a place on one flank, cast the
// normal across the stroke and hand back the two runs of the outline between
// the cut point and the place the normal meets the other flank. The stroke
// location of ContourAnalyzer and the stroke dismantler both measure
// candidate cuts this way.

#include "kernel/CurveRecord.h"

// Splits record a of outline at t and casts the 300-long clockwise normal
// there; when it meets another record h (ContourAnalyzer::IntersectLine),
// appends to halfA the part of a after t, the records strictly between a and
// h going forward and the part of h before the crossing, and to halfB the
// rest of h, the records strictly between h and a and the part of a before
// t. The halves are open runs: the chord between the two cut points is not
// added. Returns 1 with hit = h; 0 with the halves untouched when a half is
// missing, the outline is null or empty, a is not a record of it, or the
// normal meets nothing. The outline is not changed.
int SplitAtCrossCut(const RecordContour* outline, int a, double t, int& hit, RecordContour* halfA,
                    RecordContour* halfB);

// The crossing alone: 1 with the record hit and the parameter th on it where
// the normal of record a at t meets the outline, as SplitAtCrossCut finds
// it; 0, hit and th untouched, when it finds none.
int CrossCutAt(const RecordContour* outline, int a, double t, int& hit, double& th);
