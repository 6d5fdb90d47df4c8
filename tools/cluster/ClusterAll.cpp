// vorlane-cluster-all [-d FOLDER] [--scratch FOLDER] [--classifier PROGRAM]
//                     GLYPHFOLDER|GLYPHFILE...
// Clusters the strokes of a whole glyph collection, as the clustering
// export does, one stage after the other with its progress on the terminal
// (stage, glyphs or labels done, time left) and the time each stage took:
// the glyph library built from the glyph files, every stroke rendered, the
// stroke classifier, the group marks, then the cluster builder's shape
// distances, affinity propagation, nearest exemplars and files. The
// results land in FOLDER (default cluster-all): glyphs.qrx, labels.txt,
// labels_cluster.txt, stokeFrom.txt and strokeCluster.qrx. The bitmaps go
// to Temp beside the glyph library, which is built in the scratch folder
// (default FOLDER): on a memory file system (/dev/shm) the gigabytes of
// bitmaps of a large collection never reach the disk.
//
// The classifier is the one the library starts (vorlane/RecogStroke/
// classification beside this program) unless --classifier names another
// program that takes the same two arguments.

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "library/CFontQRX.h"
#include "library/StrokeClusterBuilder.h"
#include "library/StrokeImageRecognizer.h"
#include "tools/qrx/GlyphLibraryBuilder.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

double Since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// One progress line, rewritten in place on a terminal.
class ProgressLine {
 public:
  ProgressLine() : terminal_(isatty(fileno(stderr)) != 0) {}

  void Start(const char* stage) {
    stage_ = stage;
    start_ = Clock::now();
    last_ = -1;
  }
  void Show(long done, long total, const char* unit) {
    const double elapsed = Since(start_);
    // Four updates a second are plenty (and the last one).
    if (done != total && elapsed - last_ < 0.25) return;
    last_ = elapsed;
    const double left = done > 0 ? elapsed / done * (total - done) : 0;
    std::fprintf(stderr, "%s[%s] %ld/%ld %s, %.0f s, %.0f s left%s", terminal_ ? "\r" : "", stage_, done, total,
                 unit, elapsed, left, terminal_ ? "   " : "\n");
    if (terminal_ && done == total) std::fputc('\n', stderr);
  }

 private:
  bool terminal_;
  const char* stage_ = "";
  Clock::time_point start_;
  double last_ = -1;
};

std::vector<std::string> GlyphFiles(const std::vector<std::string>& args) {
  std::vector<std::string> files;
  for (const std::string& a : args) {
    if (fs::is_directory(a)) {
      std::vector<std::string> inside;
      for (const auto& e : fs::directory_iterator(a))
        if (e.path().extension() == ".json") inside.push_back(e.path().string());
      std::sort(inside.begin(), inside.end());
      files.insert(files.end(), inside.begin(), inside.end());
    } else {
      files.push_back(a);
    }
  }
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = "cluster-all", scratchFolder;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "-d" && i + 1 < argc)
      folder = argv[++i];
    else if (a == "--scratch" && i + 1 < argc)
      scratchFolder = argv[++i];
    else if (a == "--classifier" && i + 1 < argc)
      StrokeImageRecognizer::SetClassifierPath(argv[++i]);
    else
      args.push_back(a);
  }
  const std::vector<std::string> files = GlyphFiles(args);
  if (files.empty()) {
    std::fprintf(stderr, "usage: %s [-d FOLDER] [--scratch FOLDER] [--classifier PROGRAM] GLYPHFOLDER|GLYPHFILE...\n", argv[0]);
    return 2;
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (scratchFolder.empty()) scratchFolder = folder;
  fs::create_directories(scratchFolder, ec);
  const std::string library = scratchFolder + "/glyphs.qrx", labels = folder + "/labels.txt";
  const Clock::time_point all = Clock::now();
  ProgressLine progress;
  struct Stage {
    const char* name;
    double seconds;
  };
  std::vector<Stage> stages;

  Clock::time_point t = Clock::now();
  // A glyph file the library format cannot hold (an outline that would not
  // read back as itself) is left out with a note rather than stopping the
  // whole collection.
  std::vector<std::string> usable;
  std::string error;
  progress.Start("checking");
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (qrxbuild::BuildGlyphLibrary({files[i]}, library, &error))
      usable.push_back(files[i]);
    else
      std::fprintf(stderr, "left out: %s\n", error.c_str());
    progress.Show(static_cast<long>(i + 1), static_cast<long>(files.size()), "files");
  }
  if (!qrxbuild::BuildGlyphLibrary(usable, library, &error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  stages.push_back({"glyph library", Since(t)});

  // What the export does, stage by stage (CFontQRX::RecognizeStrokes, then
  // the group marks and the builder), so each can be timed and followed.
  if (std::FILE* f = std::fopen(labels.c_str(), "w")) std::fclose(f);
  platform::FileMapping mapping = CFontQRX::MapFile(library);
  if (!mapping.IsMapped()) return 1;
  const QrxView view(mapping);
  const std::string scratch = scratchFolder + "/Temp";
  StrokeImageRecognizer recognizer;
  recognizer.SetOutputPath(labels);
  recognizer.SetEmSize(CFontQRX::EmSize(view));
  recognizer.SetRenderRect(0, 0, StrokeImageRecognizer::kBoxSide, StrokeImageRecognizer::kBoxSide);
  recognizer.SetTempFolder(scratch);
  t = Clock::now();
  progress.Start("rendering");
  const uint32_t count = CFontQRX::EntryCount(view);
  long bitmaps = 0;
  RecordContourList contours;
  for (uint32_t i = 0; i < count; ++i) {
    const QrxIndexEntry entry = CFontQRX::IndexEntry(view, i);
    CFontQRX::FreeContours(&contours);
    CFontQRX::ParseGlyphAt(view, entry.offset, &contours);
    CFontQRX::ReorderCubicPoints(&contours);
    recognizer.SetContours(&contours);
    bitmaps += recognizer.RenderGlyph(entry.code);
    progress.Show(i + 1, count, "glyphs");
  }
  CFontQRX::FreeContours(&contours);
  recognizer.SetContours(nullptr);
  stages.push_back({"rendering", Since(t)});

  std::fprintf(stderr, "[classifier] %ld bitmaps ...\n", bitmaps);
  t = Clock::now();
  recognizer.RunClassifier(scratch);
  stages.push_back({"classifier", Since(t)});
  t = Clock::now();
  for (const std::string& path : recognizer.WrittenBitmaps()) fs::remove(path, ec);
  for (const std::string& f : recognizer.GlyphFolders()) fs::remove(f, ec);
  fs::remove(scratch, ec);
  mapping.Reset();
  stages.push_back({"bitmap clean-up", Since(t)});

  t = Clock::now();
  CFontQRX::MarkStrokeGroups(library, labels);
  stages.push_back({"group marks", Since(t)});

  StrokeClusterBuilder builder;
  builder.SetPaths(labels, library);
  const std::string clusterFile = folder + "/labels_cluster.txt";
  builder.SetOutputPath(clusterFile);
  const char* shown = "";
  builder.SetProgress([&](const StrokeClusterBuilder::Progress& p) {
    if (p.stage != shown) {
      shown = p.stage;
      progress.Start(p.stage);
    }
    progress.Show(p.done, p.total, p.stage == std::string("relabel") ? "glyphs" : "labels");
  });
  builder.Run();
  const StrokeClusterBuilder::StageTimes& times = builder.Times();
  stages.push_back({"shape distances", times.distances});
  stages.push_back({"affinity propagation", times.affinity});
  stages.push_back({"nearest exemplars", times.nearest});
  stages.push_back({"stroke loading", times.loading});
  stages.push_back({"files", times.files});

  if (scratchFolder != folder) {
    fs::copy_file(library, folder + "/glyphs.qrx", fs::copy_options::overwrite_existing, ec);
    fs::remove(library, ec);
  }
  std::printf("%zu glyph files (%zu left out), %u glyphs, %ld bitmaps\n", files.size(), files.size() - usable.size(),
              count, bitmaps);
  for (const Stage& s : stages) std::printf("  %-22s %8.2f s\n", s.name, s.seconds);
  std::printf("  %-22s %8.2f s\n", "all", Since(all));
  std::printf("results in %s: labels.txt, labels_cluster.txt, stokeFrom.txt, strokeCluster.qrx\n", folder.c_str());
  return 0;
}
