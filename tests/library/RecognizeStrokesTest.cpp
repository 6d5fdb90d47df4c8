// The rendering half of a clustering run, with a stand-in classifier that
// records what it was given and which bitmaps it found.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/CFontQRX.h"
#include "library/QrxFixture.h"
#include "library/StrokeImageRecognizer.h"
#include "MessageCapture.h"
#include "platform/ModulePath.h"
#include "TestProcess.h"

namespace fs = std::filesystem;
using namespace qrxfix;

namespace {

// Splits at line feeds. A final line feed adds no empty last entry, but an empty line in between
// is kept: "a\n\nb\n" gives "a", "", "b". When no line feed is left, nl is npos and substr cuts
// the oversized length to the rest of the text.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t nl = text.find('\n', at);
    out.push_back(text.substr(at, nl - at));
    if (nl == std::string::npos) break;
    at = nl + 1;
  }
  return out;
}

class RecognizeStrokes : public ::testing::Test {
 protected:
  void SetUp() override {
    // A folder name no shell would pass through unquoted.
    folder_ = dir_.File("my glyphs \"v2\" $(x)");
    fs::create_directory(folder_);
    library_ = folder_ + "/lib.qrx";
    labels_ = dir_.File("labels.txt");
    WriteFile(library_, Library({{0x4e00, Cat({Polygon({{100, 100}, {900, 100}, {900, 200}, {100, 200}}),
                                               Polygon({{200, 300}, {300, 300}, {250, 380}}), End()})},
                                 {0x5341, Cat({Polygon({{500, 0}, {560, 0}, {560, 1000}, {500, 1000}}), End()})}}));
    // Records its arguments beside the label file and lists the complete
    // 224 x 224 bitmaps it finds into it.
    const std::string script =
        "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$2.args\"\n"
        "find \"$1\" -type f -name '*.bmp' -size 51254c | sort > \"$2\"\n";
    // The size in the script is 14 + 40 bytes of headers, a 1024-byte palette and 224 * 224
    // pixels, 51254 in all, so a bitmap still incomplete when the classifier starts is not listed.
    // Sorting makes the order independent of the folder's.
    standIn_ = dir_.File("stand-in");
    WriteFile(standIn_, Bytes(script.begin(), script.end()));
    ::chmod(standIn_.c_str(), 0755);
    StrokeImageRecognizer::SetClassifierPath(standIn_);
  }
  void TearDown() override { StrokeImageRecognizer::SetClassifierPath(""); }

  // The bitmaps the stand-in saw, relative to the scratch folder.
  std::vector<std::string> SeenBitmaps(const std::string& scratch) const {
    // Cuts the scratch folder and its slash off each path, leaving for example "4e00/000.bmp". A
    // path from elsewhere stays whole, so it shows up in a failed comparison.
    std::vector<std::string> seen;
    for (const std::string& line : Lines(testprocess::Slurp(labels_)))
      seen.push_back(line.compare(0, scratch.size() + 1, scratch + "/") == 0 ? line.substr(scratch.size() + 1) : line);
    return seen;
  }

  TempDir dir_;
  std::string folder_, library_, labels_, standIn_;
};

}  // namespace

TEST_F(RecognizeStrokes, RendersEveryContourRunsTheClassifierAndCleansUp) {
  ASSERT_EQ(CFontQRX::RecognizeStrokes(library_, labels_), 1);
  const std::string scratch = folder_ + "/Temp";
  EXPECT_EQ(Lines(testprocess::Slurp(labels_ + ".args")), (std::vector<std::string>{scratch, labels_}));
  EXPECT_EQ(SeenBitmaps(scratch), (std::vector<std::string>{"4e00/000.bmp", "4e00/001.bmp", "5341/000.bmp"}));
  EXPECT_FALSE(fs::exists(scratch));
  EXPECT_TRUE(fs::exists(library_));
}

TEST_F(RecognizeStrokes, KeepsWhatTheScratchFolderAlreadyHeld) {
  const std::string scratch = folder_ + "/Temp";
  // 4e00 exists before the run and 5341 does not: the first must survive with its own file and
  // lose only the bitmaps, while the second must go entirely.
  fs::create_directories(scratch + "/4e00");
  WriteFile(scratch + "/notes.txt", {1});
  WriteFile(scratch + "/4e00/keep.txt", {2});
  ASSERT_EQ(CFontQRX::RecognizeStrokes(library_, labels_), 1);
  EXPECT_EQ(SeenBitmaps(scratch).size(), 3u);
  EXPECT_TRUE(fs::exists(scratch + "/notes.txt"));
  EXPECT_TRUE(fs::exists(scratch + "/4e00/keep.txt"));
  EXPECT_FALSE(fs::exists(scratch + "/4e00/000.bmp"));
  EXPECT_FALSE(fs::exists(scratch + "/4e00/001.bmp"));
  EXPECT_FALSE(fs::exists(scratch + "/5341"));
}

TEST_F(RecognizeStrokes, AClassifierThatCannotStartIsReportedAndTheRunGoesOn) {
  StrokeImageRecognizer::SetClassifierPath(dir_.File("no-such-classifier"));
  testmessages::MessageCapture messages;
  EXPECT_EQ(CFontQRX::RecognizeStrokes(library_, labels_), 1);
  // A failed start shows one message, yet the result stays 1 and the scratch folder is still
  // removed.
  EXPECT_EQ(messages.shown, std::vector<std::string>{"识别失败!"});
  EXPECT_FALSE(fs::exists(folder_ + "/Temp"));
}

TEST_F(RecognizeStrokes, ALibraryThatCannotBeMappedRendersNothing) {
  testmessages::MessageCapture messages;
  EXPECT_EQ(CFontQRX::RecognizeStrokes(folder_ + "/missing.qrx", labels_), 0);
  EXPECT_EQ(messages.shown, std::vector<std::string>{"文件加载失败"});
  EXPECT_FALSE(fs::exists(labels_ + ".args"));
  EXPECT_FALSE(fs::exists(folder_ + "/Temp"));
}

TEST_F(RecognizeStrokes, ALibraryPathWithoutAFolderWorksInTheCurrentFolder) {
  // The current folder belongs to the whole process, so results are kept in locals and the folder
  // is restored before anything is checked.
  const fs::path before = fs::current_path();
  fs::current_path(folder_);
  const int result = CFontQRX::RecognizeStrokes("lib.qrx", labels_);
  const bool leftBehind = fs::exists(folder_ + "/Temp");
  fs::current_path(before);
  EXPECT_EQ(result, 1);
  // find prints paths beginning with the argument it was given, so the relative "Temp" is also the
  // prefix to strip below.
  EXPECT_EQ(Lines(testprocess::Slurp(labels_ + ".args")), (std::vector<std::string>{"Temp", labels_}));
  EXPECT_EQ(SeenBitmaps("Temp").size(), 3u);
  EXPECT_FALSE(leftBehind);
}

TEST_F(RecognizeStrokes, TheDefaultClassifierLiesInTheDataFolderBesideTheProgram) {
  StrokeImageRecognizer::SetClassifierPath("");
  EXPECT_EQ(StrokeImageRecognizer::ClassifierPath(),
            platform::FolderOf(platform::ExecutablePath()) + "/vorlane/RecogStroke/classification");
}
