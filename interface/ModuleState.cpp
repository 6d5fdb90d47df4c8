#include "interface/ModuleState.h"

#include "kernel/CurveTool.h"

namespace {
StrokeKeyPointMap g_keyPointMap;
}  // namespace

StrokeKeyPointMap* ModuleKeyPointMap() { return &g_keyPointMap; }

std::string TemplateFilePath(const std::string& exePath) {
  const size_t slash = exePath.rfind('/');
  // A path without a folder would send the reader to the filesystem root.
  if (slash == std::string::npos) return std::string();
  return exePath.substr(0, slash) + "/vorlane/strokeKeyPt_73.txt";
}

void LoadTemplatesBeside(const std::string& exePath, StrokeKeyPointMap* table) {
  const std::string path = TemplateFilePath(exePath);
  if (!path.empty()) CurveTool::LoadStrokeKeyPoints(path, table);
}
