// Stroke bitmaps per second: every stroke of the bundled glyphs fitted and
// filled as a clustering run renders it, in memory and as BMP files, and
// the classifier's share of the work (read a bitmap, take its features,
// run the model).

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "library/CFontQRX.h"
#include "library/StrokeImageRecognizer.h"
#include "platform/BmpFile.h"
#include "platform/ModulePath.h"
#include "tools/classifier/StrokeModel.h"
#include "tools/qrx/GlyphLibraryBuilder.h"

namespace fs = std::filesystem;

namespace {

// Creates the folder on the first call and returns the same path afterwards. The process id in the
// name keeps simultaneous runs apart; main deletes the folder at the end.
std::string Scratch() {
  static const std::string dir = [] {
    const std::string d = (fs::temp_directory_path() / ("vorlane-bench-render-" + std::to_string(getpid()))).string();
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

// The bundled strokes as a clustering run reads them from a library.
const std::vector<RecordContour>& BundledStrokes() {
  static const std::vector<RecordContour> strokes = [] {
    std::vector<std::string> files;
    for (const auto& e : fs::directory_iterator(std::string(VORLANE_SOURCE_DIR) + "/data/glyphs"))
      if (e.path().extension() == ".json") files.push_back(e.path().string());
    // Directory order is unspecified, so sorting is what fixes the order of the strokes in the
    // library and in the result.
    std::sort(files.begin(), files.end());
    const std::string qrx = Scratch() + "/bundled.qrx";
    std::string error;
    std::vector<RecordContour> out;
    if (!qrxbuild::BuildGlyphLibrary(files, qrx, &error)) return out;
    // The view is made from this mapping, so the mapping has to stay alive until parsing is done.
    platform::FileMapping m = CFontQRX::MapFile(qrx);
    const QrxView view(m);
    RecordContourList list;
    for (uint32_t i = 0; i < CFontQRX::EntryCount(view); ++i)
      CFontQRX::ParseGlyphAt(view, CFontQRX::IndexEntry(view, i).offset, &list);
    // Runs once over the contours of all entries, and before the copies below, which would
    // otherwise keep the stored point order.
    CFontQRX::ReorderCubicPoints(&list);
    // The list holds pointers that FreeContours releases next, so the contours are copied out by
    // value first.
    for (RecordContour* c : list) out.push_back(*c);
    CFontQRX::FreeContours(&list);
    return out;
  }();
  return strokes;
}

void BM_RenderStrokeImage(benchmark::State& state) {
  const std::vector<RecordContour>& strokes = BundledStrokes();
  StrokeImageRecognizer r;
  std::size_t i = 0;
  for (auto _ : state) {
    // The renderer takes a pointer to a mutable contour, so it works on a copy and the shared
    // strokes stay as loaded. The copy is part of the measured time.
    RecordContour c = strokes[i++ % strokes.size()];
    benchmark::DoNotOptimize(r.RenderImage(&c));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderStrokeImage);

void BM_RenderStrokeBitmapFile(benchmark::State& state) {
  const std::vector<RecordContour>& strokes = BundledStrokes();
  StrokeImageRecognizer r;
  // One path for every iteration: each bitmap replaces the last, so disk use does not grow with
  // the iteration count.
  const std::string path = Scratch() + "/000.bmp";
  std::size_t i = 0;
  for (auto _ : state) {
    RecordContour c = strokes[i++ % strokes.size()];
    benchmark::DoNotOptimize(r.RenderContour(&c, path));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RenderStrokeBitmapFile);

void BM_ClassifyStrokeBitmap(benchmark::State& state) {
  strokeclass::StrokeModel model;
  std::string error;
  // The model is looked for beside the executable, not in the source tree. If it cannot be loaded
  // the benchmark reports the error and leaves before any stroke is rendered.
  if (!model.Load(platform::FolderOf(platform::ExecutablePath()) + "/vorlane/RecogStroke/strokeModel.bin", &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const std::vector<RecordContour>& strokes = BundledStrokes();
  StrokeImageRecognizer r;
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < 64 && i < strokes.size(); ++i) {
    // A stride of 7 spreads the sample over the glyphs: 0, 7, 14 and so on up to 441, wrapping
    // round when there are fewer strokes. With 100 strokes, i = 15 takes stroke 5.
    RecordContour c = strokes[i * 7 % strokes.size()];
    paths.push_back(Scratch() + "/" + StrokeImageRecognizer::BitmapName(static_cast<int>(i)));
    // Drawn ahead of the timed loop, so the loop covers reading, features and model but no
    // rendering.
    r.RenderContour(&c, paths.back());
  }
  platform::GreyImage image;
  uint8_t features[strokeclass::kFeatureCount];
  std::size_t i = 0;
  for (auto _ : state) {
    platform::ReadGreyBmp(paths[i++ % paths.size()], &image);
    strokeclass::InkFeatures(image, features);
    benchmark::DoNotOptimize(model.Classify(features));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ClassifyStrokeBitmap);

}  // namespace

// Written out instead of BENCHMARK_MAIN() because the scratch folder must be removed after the
// last benchmark.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ec;
  // With an error code argument a failed removal does not throw, and the exit status stays 0.
  fs::remove_all(Scratch(), ec);
  return 0;
}
