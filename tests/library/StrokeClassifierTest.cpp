// The real stroke classifier, run as a clustering run starts it, on bundled
// glyphs: its labels are the glyphs' own stroke classes for nearly every
// stroke.

#include <cstdio>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledGlyphs.h"
#include "TestProcess.h"
#include "host/GlyphFile.h"
#include "library/CFontQRX.h"
#include "library/QrxFixture.h"
#include "library/StrokeImageRecognizer.h"
#include "tools/qrx/GlyphLibraryBuilder.h"

namespace {

// Every eighth bundled glyph file, about 45 characters.
std::vector<std::string> SomeBundledGlyphs() {
  // Takes indexes 0, 8, 16 and so on, so the sample is spread over the whole list rather than
  // taken from its start.
  std::vector<std::string> files;
  const std::vector<std::string> all = BundledGlyphFiles();
  for (std::size_t i = 0; i < all.size(); i += 8) files.push_back(all[i]);
  return files;
}

}  // namespace

TEST(StrokeClassifier, LabelsBundledStrokesWithTheirClasses) {
  qrxfix::TempDir dir;
  const std::vector<std::string> files = SomeBundledGlyphs();
  std::string error;
  ASSERT_TRUE(qrxbuild::BuildGlyphLibrary(files, dir.File("some.qrx"), &error)) << error;
  // Expected classes by character code, in stroke order. The class is the stroke code without its
  // low byte, so 0x0103 counts as class 1.
  std::map<unsigned long, std::vector<int>> truth;
  for (const std::string& f : files)
    for (const auto& glyph : glyphfile::ReadGlyphFile(f))
      for (const auto& stroke : glyph->strokes) truth[glyph->unicode].push_back(static_cast<int>(stroke->code >> 8));

  // The path is static, so it is set again here in case another test in this process changed it.
  StrokeImageRecognizer::SetClassifierPath("");
  ASSERT_EQ(CFontQRX::RecognizeStrokes(dir.File("some.qrx"), dir.File("labels.txt")), 1);

  std::istringstream lines(testprocess::Slurp(dir.File("labels.txt")));
  std::string line;
  int strokes = 0, right = 0, glyphs = 0;
  while (std::getline(lines, line)) {
    std::istringstream tokens(line);
    std::string code;
    tokens >> code;
    // The first token is the code in hexadecimal: "4e00" is looked up as 19968.
    const auto it = truth.find(std::stoul(code, nullptr, 16));
    ASSERT_NE(it, truth.end()) << line;
    std::vector<int> labels;
    for (int label; tokens >> label;) labels.push_back(label);
    // Labels are matched to strokes by position alone, so the counts must agree before the loop
    // below indexes both lists.
    ASSERT_EQ(labels.size(), it->second.size()) << line;
    for (std::size_t i = 0; i < labels.size(); ++i) right += labels[i] == it->second[i];
    strokes += static_cast<int>(labels.size());
    ++glyphs;
  }
  // The loop checks only lines that are present; this count catches glyphs that got none.
  EXPECT_EQ(glyphs, static_cast<int>(truth.size()));
  // Integer arithmetic rounds the threshold down: of 210 strokes, 199 must be right.
  EXPECT_GE(right, strokes * 95 / 100) << right << " of " << strokes << " strokes";
  EXPECT_FALSE(std::filesystem::exists(dir.File("Temp")));
}

TEST(StrokeClassifier, KeepsLabelPositionsWhereBitmapsAreMissingOrBroken) {
  qrxfix::TempDir dir;
  const std::string scratch = dir.File("Temp");
  std::filesystem::create_directories(scratch + "/4e00");
  std::filesystem::create_directories(scratch + "/5341");       // no bitmaps: a line with the code only
  std::filesystem::create_directories(scratch + "/not-a-code");  // ignored
  StrokeImageRecognizer r;
  // A closed bar 800 units wide and 60 high, each side starting where the one before it ends.
  RecordContour bar;
  for (const auto& seg : {std::pair<Point16, Point16>{{100, 480}, {900, 480}}, {{900, 480}, {900, 540}},
                          {{900, 540}, {100, 540}}, {{100, 540}, {100, 480}}})
    bar.push_back(CurveRecord(kKindLine, seg.first, seg.second));
  // Fitting a contour into the bitmap box rewrites its points in place, so the second render needs
  // an untouched copy.
  RecordContour copy = bar;
  ASSERT_TRUE(r.RenderContour(&bar, scratch + "/4e00/000.bmp"));
  // Number 003 makes the line four labels long. Dropping the unusable 001 and 002 instead of
  // writing 0 would give "4e00 1 1" and shift the last label onto the wrong contour.
  ASSERT_TRUE(r.RenderContour(&copy, scratch + "/4e00/003.bmp"));
  qrxfix::WriteFile(scratch + "/4e00/001.bmp", {'B', 'M', 0});  // unreadable
  qrxfix::WriteFile(scratch + "/4e00/notes.txt", {1});
  qrxfix::WriteFile(scratch + "/5341/99999999.bmp", {1});  // no glyph has that many contours

  StrokeImageRecognizer::SetClassifierPath("");
  std::string out, err;
  // Started directly, because a full clustering run would render bitmaps of its own. Exit status 0
  // is required even with the broken file present.
  ASSERT_EQ(testprocess::Run({StrokeImageRecognizer::ClassifierPath(), scratch, dir.File("labels.txt")}, &out, &err), 0)
      << err;
  // A long horizontal bar is class 1; 001 (broken) and 002 (missing) get 0.
  EXPECT_EQ(testprocess::Slurp(dir.File("labels.txt")), "4e00 1 0 0 1\n5341\n");
}
