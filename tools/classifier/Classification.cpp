// classification SCRATCHFOLDER LABELFILE
// The stroke classifier that a clustering run starts. SCRATCHFOLDER holds
// one folder per glyph (its code in hexadecimal) of stroke bitmaps named by
// contour index (000.bmp, 001.bmp, ...); LABELFILE gets one line per glyph:
// the code in hexadecimal, then the stroke class of every bitmap in index
// order, separated by single blanks. A missing or unreadable bitmap between
// others gets class 0, so every later label keeps its position; names that
// are not an index (or one past a million) are ignored. The model is
// strokeModel.bin beside this program.

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "platform/BmpFile.h"
#include "platform/ModulePath.h"
#include "tools/classifier/StrokeModel.h"

namespace fs = std::filesystem;

namespace {

// A stray file named like a huge index would otherwise make a line of
// millions of gap labels; no glyph has anywhere near this many contours.
constexpr unsigned long kMaxBitmapIndex = 1ul << 20;

// The whole name as a number in the given base, or false.
bool ParseWhole(const std::string& text, int base, unsigned long* value) {
  if (text.empty() || text.size() > 12 || text[0] == '-' || text[0] == '+' || std::isspace(static_cast<unsigned char>(text[0])))
    return false;
  errno = 0;
  char* end = nullptr;
  *value = std::strtoul(text.c_str(), &end, base);
  return errno == 0 && end == text.c_str() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " SCRATCHFOLDER LABELFILE\n";
    return 2;
  }
  const std::string modelPath = platform::FolderOf(platform::ExecutablePath()) + "/strokeModel.bin";
  strokeclass::StrokeModel model;
  std::string error;
  if (!model.Load(modelPath, &error)) {
    std::cerr << error << "\n";
    return 1;
  }

  // Glyph code -> bitmap index -> path.
  std::map<unsigned long, std::map<unsigned long, std::string>> glyphs;
  std::error_code ec;
  for (const fs::directory_entry& folder : fs::directory_iterator(argv[1], ec)) {
    unsigned long code = 0;
    if (!folder.is_directory(ec) || !ParseWhole(folder.path().filename().string(), 16, &code) || code > 0xFFFFFFFFul)
      continue;
    auto& bitmaps = glyphs[code];
    for (const fs::directory_entry& file : fs::directory_iterator(folder.path(), ec)) {
      unsigned long index = 0;
      if (file.path().extension() == ".bmp" && ParseWhole(file.path().stem().string(), 10, &index) &&
          index < kMaxBitmapIndex)
        bitmaps[index] = file.path().string();
    }
  }
  if (ec) std::cerr << argv[1] << ": " << ec.message() << "\n";

  std::FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  platform::GreyImage image;
  uint8_t features[strokeclass::kFeatureCount];
  for (const auto& glyph : glyphs) {
    std::string line;
    char code[16];
    std::snprintf(code, sizeof code, "%lx", glyph.first);
    line = code;
    const unsigned long count = glyph.second.empty() ? 0 : glyph.second.rbegin()->first + 1;
    auto next = glyph.second.begin();
    for (unsigned long i = 0; i < count; ++i) {
      int label = 0;
      if (next != glyph.second.end() && next->first == i) {
        if (platform::ReadGreyBmp(next->second, &image)) {
          strokeclass::InkFeatures(image, features);
          label = model.Classify(features);
        }
        ++next;
      }
      line += ' ';
      line += std::to_string(label);
    }
    line += '\n';
    std::fputs(line.c_str(), out);
  }
  return std::fclose(out) == 0 ? 0 : 1;
}
