#pragma once
// The stroke template table: stroke class (stroke code >> 8) to the key-point
// polyline of that class. Point 0 is the head end, the last point the tail
// end, the points between are turns. Looking a class up never adds an entry.

#include <map>
#include <vector>

#include "kernel/CurveRecord.h"

using StrokeKeyPointMap = std::map<int, std::vector<Point16>>;
