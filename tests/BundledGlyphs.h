#pragma once
// The bundled real glyphs and stroke templates, as the tests read them.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

inline std::string BundledGlyphDir() { return std::string(VORLANE_SOURCE_DIR) + "/data/glyphs"; }

inline std::string BundledTemplatePath() {
  return std::string(VORLANE_SOURCE_DIR) + "/data/vorlane/strokeKeyPt_73.txt";
}

// Every bundled glyph file, sorted: directory order is the file system's,
// and shards and printed figures must always see the same files in the
// same order.
inline std::vector<std::string> BundledGlyphFiles() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(BundledGlyphDir()))
    if (entry.path().extension() == ".json") files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The case lines of a data file under tests/data/: blank lines and lines
// starting with '#' are comments. A file that cannot be read gives none, so
// a test's count of its cases shows it.
inline std::vector<std::string> TestDataLines(const std::string& name) {
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/tests/data/" + name);
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') lines.push_back(line);
  return lines;
}
