#pragma once
// Every stroke of the bundled real glyphs with the bundled templates, read
// once per program.

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"
#include "kernel/StrokeKeyPointMap.h"

namespace bench {

struct BenchStroke {
  RecordContour records;
  int strokeClass;
};

struct Corpus {
  StrokeKeyPointMap templates;
  std::vector<BenchStroke> strokes;
};

// Glyph files sorted: every run sees the same strokes in the same order.
inline const Corpus& LoadCorpus() {
  static const Corpus corpus = [] {
    Corpus c;
    const std::string root = VORLANE_SOURCE_DIR;
    CurveTool::LoadStrokeKeyPoints(root + "/data/vorlane/strokeKeyPt_73.txt", &c.templates);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(root + "/data/glyphs"))
      if (entry.path().extension() == ".json") files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string& file : files)
      for (const auto& glyph : glyphfile::ReadGlyphFile(file))
        for (const auto& stroke : *glyph->Strokes()) {
          BenchStroke s;
          ContourToRecords(*stroke->Outline(), &s.records);
          s.strokeClass = StrokeClassOf(stroke->Code());
          c.strokes.push_back(std::move(s));
        }
    return c;
  }();
  return corpus;
}

}  // namespace bench
