#pragma once
// Every bundled real stroke dismantled with the bundled templates, for the
// tests that carry real pieces through a later step.

#include <string>
#include <vector>

#include "BundledGlyphs.h"
#include "analysis/StrokeDismantler.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"

struct DismantledStroke {
  const std::string& file;
  const RecordContour& outline;
  int strokeClass;
  const RecordContourList& pieces;
  const std::vector<int>& kinds;
  const std::vector<Point16>& keys;
  const std::vector<Point16>& junctions;  // one per turn piece, in key-point order
};

// Calls fn for every bundled stroke that dismantles; strokes that do not are
// passed over. The pieces are freed after fn returns.
template <typename Fn>
void ForEachDismantledBundledStroke(StrokeKeyPointMap* map, Fn fn) {
  for (const std::string& file : BundledGlyphFiles()) {
    for (auto& glyph : glyphfile::ReadGlyphFile(file)) {
      for (auto& stroke : *glyph->Strokes()) {
        RecordContour outline;
        ContourToRecords(*stroke->Outline(), &outline);
        const int cls = StrokeClassOf(stroke->Code());
        StrokeDismantler dismantler(&outline);
        dismantler.SetStrokeClass(cls);
        dismantler.SetKeyPointMap(map);
        RecordContourList pieces;
        if (dismantler.Dismantle(&pieces)) {
          std::vector<int> kinds;
          dismantler.GetPieceKinds(kinds);
          std::vector<Point16> junctions;
          dismantler.GetJunctionPoints(junctions);
          fn(DismantledStroke{file, outline, cls, pieces, kinds, dismantler.MatchedKeyPoints(), junctions});
        }
        CurveTool::DeleteOwnedVectors(&pieces);
      }
    }
  }
}
