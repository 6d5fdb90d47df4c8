#pragma once
// The two conversions every export uses between a host contour (curves in a
// frame, double coordinates) and a record contour (integer glyph units).

#include <vector>

#include <boost/shared_ptr.hpp>

#include "kernel/CurveRecord.h"
#include "vorlane/vorlane.h"

// Appends one record per curve, in absolute coordinates truncated toward
// zero (each keeps its low 16 bits). A line's end moves to P1, a quadratic's
// to P2. Nothing when out is null or the contour empty.
void ContourToRecords(boost::shared_ptr<TS_Contour> contour, std::vector<CurveRecord>* out);

// Replaces every curve of the contour by curves made from the records; the
// contour's code, flag and frame stay. Lines return as kind 1 (start, start,
// end, end), quadratics as kind 3, everything else as kind 2. Nothing when
// records is null or the contour empty.
void RecordsToContour(std::vector<CurveRecord>* records, boost::shared_ptr<TS_Contour> contour);

// The stroke class of a stroke code: the code shifted right by 8, unsigned.
inline int StrokeClassOf(uint32_t code) { return static_cast<int>(code >> 8); }

// Classes 5, 77 and 78 are replaced as a whole, never cut into parts.
inline bool IsWholeReplacementClass(int cls) { return cls == 5 || cls == 77 || cls == 78; }
