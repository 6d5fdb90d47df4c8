// The fixed inputs of the hot paths, one workload each, for instruction
// counts: `bench_Workloads --once NAME` runs workload NAME once to warm up
// and once more inside MeasuredWorkload, the one function that
// bench/callgrind.sh counts. Without --once the workloads are timed as
// benchmarks. `--report` prints what each peer's result is beside ours.
//
// Peers, where their Debian packages are installed: lib2geom's
// least-squares cubic fit on the same 100 points, FreeType's emboldening
// and stroker on the same stroke outline, OpenCV's shape context distance
// on the same sample points.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "BenchInputs.h"
#include "BundledCorpus.h"
#include "analysis/StrokeDismantler.h"
#include "kernel/CurveTool.h"
#include "kernel/FitbezierCurve.h"
#include "library/StrokeShapeDistance.h"
#include "analysis/ContourAnalyzer.h"
#include "reform/BoldThinCircle.h"

#ifdef VORLANE_HAVE_2GEOM
#include <2geom/bezier-utils.h>
#include <2geom/point.h>
#endif
#ifdef VORLANE_HAVE_FREETYPE
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#endif
#ifdef VORLANE_HAVE_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/shape.hpp>
#endif

namespace {

double Fit100() {
  const std::vector<Point2d> pts = bench::FitPoints100();
  CurveRecordD out;
  FitbezierCurve(&pts).Fit(out, 0.1);
  return out.p[1].x;
}

double Merge() {
  CurveRecord a, b, out;
  bench::FitCurve().SplitAt(0.4, a, b);
  return MergeRecords(a, b, &out) + out.P(1).X();
}

double WeightChangeYi(int bold) {
  RecordContour out;
  BoldThinCircle(bench::StrokeYi(), 5, bold).OffsetContour(out);
  return static_cast<double>(out.size());
}

double DismantleBundled() {
  const bench::Corpus& corpus = bench::LoadCorpus();
  StrokeKeyPointMap templates = corpus.templates;
  size_t pieces = 0;
  for (const bench::BenchStroke& s : corpus.strokes) {
    RecordContour outline = s.records;
    StrokeDismantler d(&outline);
    d.SetStrokeClass(s.strokeClass);
    d.SetKeyPointMap(&templates);
    RecordContourList out;
    d.Dismantle(&out);
    pieces += out.size();
    CurveTool::DeleteOwnedVectors(&out);
  }
  return static_cast<double>(pieces);
}

double Distance40() {
  const RecordContour a = bench::DistanceStrokeA(40), b = bench::DistanceStrokeB(40);
  StrokeShapeDistance d;
  d.SetStrokes(&a, &b);
  return d.Distance();
}

// ---- Peers ------------------------------------------------------------

// The largest distance from a point to the cubic c, the curve sampled
// every 1e-5 in t.
double WorstDeviation(const std::vector<Point2d>& points, const Point2d c[4]) {
  std::vector<Point2d> curve;
  for (int i = 0; i <= 100000; ++i) {
    const double t = i / 100000.0, u = 1 - t;
    curve.emplace_back(u * u * u * c[0].x + 3 * t * u * u * c[1].x + 3 * t * t * u * c[2].x + t * t * t * c[3].x,
                       u * u * u * c[0].y + 3 * t * u * u * c[1].y + 3 * t * t * u * c[2].y + t * t * t * c[3].y);
  }
  double worst = 0;
  for (const Point2d& p : points) {
    double best = 1e300;
    for (const Point2d& q : curve) best = std::min(best, (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
    worst = std::max(worst, std::sqrt(best));
  }
  return worst;
}

CurveRecordD OurFit() {
  const std::vector<Point2d> pts = bench::FitPoints100();
  CurveRecordD out;
  FitbezierCurve(&pts).Fit(out, 0.1);
  return out;
}

#ifdef VORLANE_HAVE_2GEOM
// lib2geom's fit of one cubic. Its error bound is 4, the deviation a merge
// accepts: below what one cubic can reach it gives up (returns -1) and
// leaves a worse curve.
std::vector<Point2d> PeerFit2geom() {
  const std::vector<Point2d> pts = bench::FitPoints100();
  std::vector<Geom::Point> data;
  for (const Point2d& p : pts) data.emplace_back(p.x, p.y);
  Geom::Point bezier[4];
  Geom::bezier_fit_cubic(bezier, data.data(), static_cast<int>(data.size()), 4.0);
  std::vector<Point2d> c;
  for (const Geom::Point& p : bezier) c.emplace_back(p[Geom::X], p[Geom::Y]);
  return c;
}
double Fit2geom() { return PeerFit2geom()[1].x; }
#endif

#ifdef VORLANE_HAVE_FREETYPE
// The stroke as a FreeType outline in 26.6 units: on-curve starts, cubic
// controls tagged as such.
struct FtStroke {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  short end = 0;
  FT_Outline outline{};

  FtStroke() {
    for (const CurveRecord& r : bench::StrokeYi()) {
      auto add = [&](Point16 p, char tag) {
        points.push_back({static_cast<FT_Pos>(p.X()) * 64, static_cast<FT_Pos>(p.Y()) * 64});
        tags.push_back(tag);
      };
      add(r.P(0), FT_CURVE_TAG_ON);
      if (r.Kind() == kKindCubic) {
        add(r.P(1), FT_CURVE_TAG_CUBIC);
        add(r.P(2), FT_CURVE_TAG_CUBIC);
      }
    }
    end = static_cast<short>(points.size() - 1);
    outline.n_points = static_cast<short>(points.size());
    outline.n_contours = 1;
    outline.points = points.data();
    outline.tags = tags.data();
    outline.contours = &end;
  }
};

// Every point moved out by 5 units on each side (10 wider and higher).
int EmboldenFreeType() {
  FtStroke s;
  FT_Outline_EmboldenXY(&s.outline, 10 * 64, 10 * 64);
  return s.outline.n_points;
}

// The outside border of a 5-unit stroke along the outline, mitred joins.
int StrokeFreeType(int* contours = nullptr) {
  static FT_Library library = [] {
    FT_Library l = nullptr;
    FT_Init_FreeType(&l);
    return l;
  }();
  FtStroke s;
  FT_Stroker stroker = nullptr;
  FT_Stroker_New(library, &stroker);
  FT_Stroker_Set(stroker, 5 * 64, FT_STROKER_LINECAP_BUTT, FT_STROKER_LINEJOIN_MITER_FIXED, 4 << 16);
  FT_Stroker_ParseOutline(stroker, &s.outline, 0);
  const FT_StrokerBorder border = FT_Outline_GetOutsideBorder(&s.outline);
  FT_UInt points = 0, borders = 0;
  FT_Stroker_GetBorderCounts(stroker, border, &points, &borders);
  std::vector<FT_Vector> outPoints(points);
  std::vector<char> outTags(points);
  std::vector<short> outEnds(borders);
  FT_Outline out{};
  out.points = outPoints.data();
  out.tags = outTags.data();
  out.contours = outEnds.data();
  FT_Stroker_ExportBorder(stroker, border, &out);
  FT_Stroker_Done(stroker);
  if (contours) *contours = out.n_contours;
  return out.n_points;
}
#endif

#ifdef VORLANE_HAVE_OPENCV
// The shape context distance of the two outlines' own samples (every 10
// units of arc length, as our distance takes them).
double DistanceOpenCv() {
  const RecordContour a = bench::DistanceStrokeA(40), b = bench::DistanceStrokeB(40);
  std::vector<Point2d> sa, sb;
  ContourAnalyzer(const_cast<RecordContour*>(&a)).ResampleByLength(sa, StrokeShapeDistance::kSampleStep);
  ContourAnalyzer(const_cast<RecordContour*>(&b)).ResampleByLength(sb, StrokeShapeDistance::kSampleStep);
  std::vector<cv::Point2f> pa, pb;
  for (const Point2d& p : sa) pa.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
  for (const Point2d& p : sb) pb.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y));
  cv::Ptr<cv::ShapeContextDistanceExtractor> extractor = cv::createShapeContextDistanceExtractor();
  // Its random subsampling of the points, fixed so runs repeat.
  cv::theRNG().state = 20240601;
  return extractor->computeDistance(pa, pb);
}
#endif

void Report() {
  const std::vector<Point2d> pts = bench::FitPoints100();
  const CurveRecordD ours = OurFit();
  std::printf("fit100: ours worst deviation %.3f\n", WorstDeviation(pts, ours.p));
#ifdef VORLANE_HAVE_2GEOM
  const std::vector<Point2d> peer = PeerFit2geom();
  std::printf("fit100-2geom: worst deviation %.3f\n", WorstDeviation(pts, peer.data()));
#endif
  RecordContour bolder;
  BoldThinCircle(bench::StrokeYi(), 5, 1).OffsetContour(bolder);
  std::printf("bolder-yi: ours %zu records from 15\n", bolder.size());
#ifdef VORLANE_HAVE_FREETYPE
  std::printf("embolden-freetype-yi: the outline's own %d points moved\n", EmboldenFreeType());
  int borders = 0;
  const int points = StrokeFreeType(&borders);
  std::printf("stroker-freetype-yi: outside border of %d contour(s), %d points\n", borders, points);
#endif
  StrokeShapeDistance d;
  const RecordContour a = bench::DistanceStrokeA(40), b = bench::DistanceStrokeB(40);
  d.SetStrokes(&a, &b);
  std::printf("distance40: ours %.4f\n", d.Distance());
#ifdef VORLANE_HAVE_OPENCV
  std::printf("distance40-opencv: shape context distance %.4f\n", DistanceOpenCv());
#endif
}

struct Workload {
  const char* name;
  double (*run)();
};

const Workload kWorkloads[] = {
    {"fit100", Fit100},
    {"merge", Merge},
    {"bolder-yi", [] { return WeightChangeYi(1); }},
    {"thinner-yi", [] { return WeightChangeYi(0); }},
    {"dismantle-bundled", DismantleBundled},
    {"distance40", Distance40},
#ifdef VORLANE_HAVE_2GEOM
    {"fit100-2geom", Fit2geom},
#endif
#ifdef VORLANE_HAVE_FREETYPE
    {"embolden-freetype-yi", [] { return static_cast<double>(EmboldenFreeType()); }},
    {"stroker-freetype-yi", [] { return static_cast<double>(StrokeFreeType()); }},
#endif
#ifdef VORLANE_HAVE_OPENCV
    {"distance40-opencv", DistanceOpenCv},
#endif
};

const Workload* Find(const char* name) {
  for (const Workload& w : kWorkloads)
    if (std::strcmp(w.name, name) == 0) return &w;
  return nullptr;
}

}  // namespace

// Kept out of line and outside any namespace so that callgrind's
// --toggle-collect=MeasuredWorkload* finds it by name.
__attribute__((noinline)) double MeasuredWorkload(const Workload& w) { return w.run(); }

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], "--report") == 0) {
    Report();
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--once") == 0) {
    const Workload* w = Find(argv[2]);
    if (w == nullptr) {
      std::fprintf(stderr, "unknown workload %s\n", argv[2]);
      return 2;
    }
    // The first run fills what is read once (the corpus, lazy tables).
    const double warm = w->run();
    const double measured = MeasuredWorkload(*w);
    std::printf("%s %.17g %.17g\n", w->name, warm, measured);
    return warm == measured ? 0 : 1;
  }
  for (const Workload& w : kWorkloads)
    benchmark::RegisterBenchmark(w.name, [&w](benchmark::State& state) {
      for (auto _ : state) benchmark::DoNotOptimize(w.run());
    });
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
