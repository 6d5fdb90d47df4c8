/*
 * Copies points between host curves and integer records, folding a line's or quadratic's end into
 * a lower slot on the way out and spreading the used slots over four curve points on the way back.
 * Both functions must agree on that slot layout.
 */
#include "interface/HostConversion.h"

#include <boost/make_shared.hpp>

void ContourToRecords(boost::shared_ptr<TS_Contour> contour, std::vector<CurveRecord>* out) {
  if (!out || !contour) return;
  for (const boost::shared_ptr<TS_Curve>& curve : contour->curves) {
    if (!curve) continue;
    Point2d p[4];
    curve->GetPoints(p, false);
    CurveRecord record;
    record.SetKind(static_cast<uint8_t>(curve->Kind() & 0xFF));
    for (int i = 0; i < 4; ++i) record.SetPoint(TruncatePoint(p[i]), i);
    if (IsLineKind(record.Kind())) {
      // P3 already holds the truncated end here, so a line from (0,0) to (9,4) gets P1 = (9,4).
      record.SetPoint(record.P(3), 1);
    } else if (record.Kind() == kKindQuadratic) {
      record.SetPoint(record.P(3), 2);
    }
    out->push_back(record);
  }
}

void RecordsToContour(std::vector<CurveRecord>* records, boost::shared_ptr<TS_Contour> contour) {
  if (!records || !contour) return;
  contour->RemoveCurve(-1);
  for (const CurveRecord& record : *records) {
    auto curve = boost::make_shared<TS_Curve>();
    int from[4] = {0, 1, 2, 3};
    int kind = kKindCubic;
    if (IsLineKind(record.Kind())) {
      from[1] = 0, from[2] = 1, from[3] = 1;
      kind = kKindLine;
    } else if (record.Kind() == kKindQuadratic) {
      // Gives 0, 1, 1, 2: the single control point fills both inner curve points.
      from[2] = 1, from[3] = 2;
      kind = kKindQuadratic;
    }
    // The points go in while the curve has no frame, so they are absolute;
    // AddCurve then re-expresses them in the contour's frame.
    for (int i = 0; i < 4; ++i) {
      const Point16 p = record.P(from[i]);
      curve->SetPoint(i, p.X(), p.Y());
    }
    curve->SetKind(kind);
    contour->AddCurve(curve);
  }
}
