// Building the clustered stroke library from a glyph library file: the
// strokes are labelled by the classifier, enclosing and enclosed strokes
// marked, and the exemplars of every label chosen and written out. The
// outcome is in the files; the export returns 0 whatever happened.

#include <cstdio>

#include "library/CFontQRX.h"
#include "library/StrokeClusterBuilder.h"
#include "vorlane/vorlane.h"

namespace {

// The label path up to its last '.', then "_cluster.txt"; a dot in a
// folder name counts like any other, and a path without one gives the bare
// name in the current folder.
std::string ClusterOutputPath(const std::string& labelPath) {
  const std::size_t dot = labelPath.rfind('.');
  return (dot == std::string::npos ? std::string() : labelPath.substr(0, dot)) + "_cluster.txt";
}

}  // namespace

extern "C" VORLANE_API int TSS_StrokeClustering(const std::string& qrxPath, const std::string& labelPath) {
  // The classifier writes the label file afresh; a stale one must not be
  // read as its result when it fails.
  if (std::FILE* f = std::fopen(labelPath.c_str(), "w")) std::fclose(f);
  CFontQRX::RecognizeStrokes(qrxPath, labelPath);
  CFontQRX::MarkStrokeGroups(qrxPath, labelPath);
  StrokeClusterBuilder builder;
  builder.SetPaths(labelPath, qrxPath);
  builder.SetOutputPath(ClusterOutputPath(labelPath));
  builder.Run();
  return 0;
}
