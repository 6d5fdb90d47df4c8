// vorlane-strokeset GLYPHFOLDER OUT.bin
// The training set of the stroke classifier: every stroke of every glyph
// file of the folder (sorted by name), put through a glyph library as a
// clustering run does and rendered by the library's own renderer, as the
// classifier's features. Glyph files the library cannot hold are skipped. OUT.bin holds one row per stroke: glyph code,
// stroke index and class (three little-endian int32), then the features.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "host/GlyphFile.h"
#include "library/CFontQRX.h"
#include "library/StrokeImageRecognizer.h"
#include "tools/classifier/StrokeFeatures.h"
#include "tools/qrx/GlyphLibraryBuilder.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: " << argv[0] << " GLYPHFOLDER OUT.bin\n";
    return 2;
  }
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (const fs::directory_entry& e : fs::directory_iterator(argv[1], ec))
    if (e.path().extension() == ".json") files.push_back(e.path().string());
  if (ec || files.empty()) {
    std::cerr << "no glyph files in " << argv[1] << "\n";
    return 1;
  }
  std::sort(files.begin(), files.end());

  // A glyph file that the library cannot hold (an outline that would not
  // read back as the same contour) is left out, named on stderr.
  const std::string qrx = std::string(argv[2]) + ".qrx";
  std::string error;
  while (!qrxbuild::BuildGlyphLibrary(files, qrx, &error)) {
    const auto bad = std::find_if(files.begin(), files.end(),
                                  [&](const std::string& f) { return error.compare(0, f.size() + 1, f + ":") == 0; });
    std::cerr << error << "\n";
    if (bad == files.end()) return 1;
    files.erase(bad);
  }
  // Classes from the glyph files, in the library's glyph and contour order.
  std::vector<std::vector<int>> classes;
  for (const std::string& f : files) {
    try {
      for (const auto& glyph : glyphfile::ReadGlyphFile(f)) {
        classes.emplace_back();
        for (const auto& stroke : glyph->strokes) classes.back().push_back(static_cast<int>(stroke->code >> 8));
      }
    } catch (const glyphfile::GlyphFileError& e) {
      std::cerr << e.what() << "\n";
      return 1;
    }
  }
  platform::FileMapping mapping = CFontQRX::MapFile(qrx);
  const QrxView view(mapping);
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) {
    std::cerr << "cannot write " << argv[2] << "\n";
    return 1;
  }
  StrokeImageRecognizer recognizer;
  recognizer.SetEmSize(CFontQRX::EmSize(view));
  RecordContourList contours;
  long rows = 0;
  const uint32_t count = CFontQRX::EntryCount(view);
  for (uint32_t g = 0; g < count && g < classes.size(); ++g) {
    const QrxIndexEntry entry = CFontQRX::IndexEntry(view, g);
    CFontQRX::ParseGlyphAt(view, entry.offset, &contours);
    CFontQRX::ReorderCubicPoints(&contours);
    for (std::size_t i = 0; i < contours.size() && i < classes[g].size(); ++i) {
      const platform::GreyImage image = recognizer.RenderImage(contours[i]);
      uint8_t features[strokeclass::kFeatureCount];
      strokeclass::InkFeatures(image, features);
      const int32_t head[3] = {static_cast<int32_t>(entry.code), static_cast<int32_t>(i), classes[g][i]};
      std::fwrite(head, sizeof head, 1, out);
      std::fwrite(features, sizeof features, 1, out);
      ++rows;
    }
    CFontQRX::FreeContours(&contours);
  }
  std::fclose(out);
  mapping.Reset();
  fs::remove(qrx, ec);
  std::cerr << rows << " strokes of " << count << " glyphs\n";
  return 0;
}
