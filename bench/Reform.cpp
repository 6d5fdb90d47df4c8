// Glyphs reformed per second over the bundled real glyphs: every code of a
// glyph carried from its first stroke (its own parts, flagged) onto all its
// strokes of that code, through the export. The same work with only some
// parts flagged, and the dismantling alone, split the time between
// dismantling, end fitting, turn reform and the rest (conversions, nesting,
// merging and gap closing).

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "analysis/StrokeDismantler.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "interface/ModuleState.h"
#include "kernel/CurveTool.h"
#include "vorlane/vorlane.h"

namespace {

struct BenchGlyph {
  std::string json;                                // the glyph as read, restored before every run
  std::vector<boost::shared_ptr<TS_Stroke>> edits;  // one per code: its first stroke with its parts
};

std::vector<BenchGlyph>& Corpus() {
  static std::vector<BenchGlyph> corpus = [] {
    const std::string root = VORLANE_SOURCE_DIR;
    ModuleKeyPointMap()->clear();
    CurveTool::LoadStrokeKeyPoints(root + "/data/vorlane/strokeKeyPt_73.txt", ModuleKeyPointMap());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/data/glyphs"))
      if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    std::vector<BenchGlyph> out;
    for (const std::string& file : files)
      for (const auto& glyph : glyphfile::ReadGlyphFile(file)) {
        BenchGlyph g;
        g.json = glyphfile::FormatGlyphJson({glyph});
        std::vector<uint32_t> seen;
        for (const auto& stroke : *glyph->Strokes()) {
          const uint32_t code = stroke->Code();
          if (IsWholeReplacementClass(StrokeClassOf(code))) continue;
          if (std::find(seen.begin(), seen.end(), code) != seen.end()) continue;
          seen.push_back(code);
          stroke->Parts()->clear();
          TSS_StrokeDismantling(*stroke->Outline(), stroke->Parts());
          g.edits.push_back(stroke);
        }
        out.push_back(std::move(g));
      }
    return out;
  }();
  return corpus;
}

enum Flagged { kAll = 0, kEnds = 1, kHooks = 2, kTurns = 3 };

void FlagParts(Flagged which) {
  for (BenchGlyph& g : Corpus())
    for (auto& edit : g.edits)
      for (auto& part : *edit->Parts()) {
        const int code = part->Code();
        const bool on = which == kAll || (which == kEnds && code <= 1) || (which == kHooks && code == 2) ||
                        (which == kTurns && code >= 3);
        part->SetFlag(on ? 1 : 0);
      }
}

// TSS_Vorlane for every code of every glyph, the glyph restored from its
// file text (untimed) before each.
void ReformGlyphs(benchmark::State& state) {
  std::vector<BenchGlyph>& corpus = Corpus();
  FlagParts(static_cast<Flagged>(state.range(0)));
  for (auto _ : state) {
    for (const BenchGlyph& g : corpus) {
      state.PauseTiming();
      boost::shared_ptr<TS_Glyph> glyph = glyphfile::ParseGlyphJson(g.json).front();
      state.ResumeTiming();
      for (const auto& edit : g.edits) TSS_Vorlane(glyph, edit, boost::shared_ptr<TS_Stroke>());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * corpus.size()));
  state.counters["glyphs"] = static_cast<double>(corpus.size());
}

// The dismantling that the run does first, for every stroke it reforms.
void DismantleMatching(benchmark::State& state) {
  std::vector<BenchGlyph>& corpus = Corpus();
  std::vector<std::pair<RecordContour, int>> strokes;
  for (const BenchGlyph& g : corpus) {
    boost::shared_ptr<TS_Glyph> glyph = glyphfile::ParseGlyphJson(g.json).front();
    for (const auto& edit : g.edits)
      for (const auto& stroke : *glyph->Strokes())
        if (stroke->Code() == edit->Code()) {
          RecordContour records;
          ContourToRecords(*stroke->Outline(), &records);
          strokes.emplace_back(records, StrokeClassOf(stroke->Code()));
        }
  }
  for (auto _ : state) {
    for (const auto& [records, cls] : strokes) {
      RecordContour outline = records;
      StrokeDismantler d(&outline);
      d.SetStrokeClass(cls);
      d.SetKeyPointMap(ModuleKeyPointMap());
      RecordContourList pieces;
      d.Dismantle(&pieces);
      CurveTool::DeleteOwnedVectors(&pieces);
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * corpus.size()));
  state.counters["strokes"] = static_cast<double>(strokes.size());
}

}  // namespace

// Flagged parts: 0 all, 1 heads and tails, 2 hooks, 3 turns.
BENCHMARK(ReformGlyphs)->ArgName("flagged")->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(DismantleMatching)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
