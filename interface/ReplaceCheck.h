#pragma once
// Comparing the parts cut from a stroke with what its class template asks
// for: the replacement check reports problems to the host, the reform
// pre-check answers yes or no.

#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "kernel/StrokeKeyPointMap.h"
#include "vorlane/vorlane.h"

// 1 when the reform may go on, 0 when it must not.
int ReformPrecheck(boost::shared_ptr<TS_Stroke> stroke);

// The check behind TSQE_CheckReplaceGlyph, on a given table. problems may be
// null: the result is the same, nothing is recorded.
int CheckReplaceStroke(boost::shared_ptr<TS_Stroke> stroke, const StrokeKeyPointMap& table, StrokeProblemMap* problems);
int ReformPrecheck(boost::shared_ptr<TS_Stroke> stroke, const StrokeKeyPointMap& table);

// Appends the absolute start point of every curve of every part whose code
// equals kind (every part for -1); parts in list order, curves in order.
void CollectPartStartPoints(boost::shared_ptr<TS_Stroke> stroke, std::vector<Point2d>* out, int kind);
