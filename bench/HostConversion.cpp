// What every export pays on entry and exit: host contours to records and
// back, and the replacement check of one stroke.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "interface/HostConversion.h"
#include "interface/ReplaceCheck.h"

namespace {

// A stroke-sized outline of n cubics round an ellipse, in a translated frame
// as host contours often are.
boost::shared_ptr<TS_Contour> Outline(int n) {
  auto contour = boost::make_shared<TS_Contour>();
  contour->frame->m[2][0] = 12.5;
  contour->frame->m[2][1] = -7.25;
  // Centre (500, 500), radii 400 and 60: x runs over 100..900 and y over 440..560.
  auto at = [](double a) { return Point2d(500 + 400 * std::cos(a), 500 + 60 * std::sin(a)); };
  for (int i = 0; i < n; ++i) {
    // The end angle of one curve is computed by the same expression as the start angle of the
    // next, so neighbours share their joint exactly.
    const double a0 = 6.283185307179586 * i / n, a1 = 6.283185307179586 * (i + 1) / n;
    auto curve = boost::make_shared<TS_Curve>();
    curve->SetKind(2);
    // The inner controls lie on the ellipse itself, a third and two thirds along the arc, so each
    // cubic runs slightly inside it. With n = 16 an arc spans 22.5 degrees and its controls sit at
    // 7.5 and 15.
    const Point2d p0 = at(a0), p3 = at(a1), c1 = at(a0 + (a1 - a0) / 3), c2 = at(a0 + 2 * (a1 - a0) / 3);
    curve->SetPoint(0, p0.x, p0.y);
    curve->SetPoint(1, c1.x, c1.y);
    curve->SetPoint(2, c2.x, c2.y);
    curve->SetPoint(3, p3.x, p3.y);
    contour->AddCurve(curve);
  }
  return contour;
}

void BM_ContourToRecords(benchmark::State& state) {
  const auto contour = Outline(static_cast<int>(state.range(0)));
  std::vector<CurveRecord> records;
  for (auto _ : state) {
    records.clear();
    ContourToRecords(contour, &records);
    benchmark::DoNotOptimize(records.data());
  }
  // One item is one curve, which makes the rates for 16 and 64 curves comparable.
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ContourToRecords)->Arg(16)->Arg(64);

void BM_RecordsToContour(benchmark::State& state) {
  const auto source = Outline(static_cast<int>(state.range(0)));
  std::vector<CurveRecord> records;
  ContourToRecords(source, &records);
  // One target serves all iterations, so from the second on the conversion meets a contour it has
  // already filled.
  auto target = boost::make_shared<TS_Contour>();
  target->frame->m[2][0] = 3;
  for (auto _ : state) {
    RecordsToContour(&records, target);
    benchmark::DoNotOptimize(target->curves.size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RecordsToContour)->Arg(16)->Arg(64);

void BM_CheckReplaceStroke(benchmark::State& state) {
  StrokeKeyPointMap table;
  table[7] = {Point16(379, 338), Point16(603, 315), Point16(577, 503)};
  auto stroke = boost::make_shared<TS_Stroke>();
  // The class sits above the low eight bits: 7 << 8 is 1792, which shifts back to 7, the key
  // entered in the table.
  stroke->SetCode(7 << 8);
  // Code 2, which bench/Reform.cpp counts as a hook, is left out. The stroke gets seven parts of
  // eight curves, 56 in all.
  for (int code : {0, 1, 3, 4, 5, 6, 7}) {
    auto part = Outline(8);
    part->SetCode(code);
    stroke->Parts()->push_back(part);
  }
  StrokeProblemMap problems;
  for (auto _ : state) {
    benchmark::DoNotOptimize(CheckReplaceStroke(stroke, table, &problems));
  }
}
BENCHMARK(BM_CheckReplaceStroke);

}  // namespace

BENCHMARK_MAIN();
