#pragma once
// Helpers shared by the CurveTool sources only.

#include "kernel/CurveRecord.h"

// Where (x, y) lies along the segment a-b, measured on x, or on y for a
// segment with no width; 0 for a segment that is a point. Never negative.
double ParamOnSegment(Point16 a, Point16 b, double x, double y);
