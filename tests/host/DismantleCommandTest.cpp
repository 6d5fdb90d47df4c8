/*
 * Runs the dismantle command in process and checks its exit status, its text output and the glyph
 * files and pictures it writes. Dismantle connects the export and two string streams to the
 * command, keeps the library initialised just for that call, and returns status and text; the
 * written files are then read back from disk. Outputs go to the test temp folder, and later steps
 * of the first test take the file of its first run as input, so their order matters.
 */
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/DismantleCommand.h"
#include "host/GlyphFile.h"

namespace {

// 中: two vertical strokes, the turn of the box and the bar across.
const std::string kGlyph = std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/4e2d.json";

struct CommandRun {
  int status = 0;
  std::string out, err;
};

CommandRun Dismantle(const std::vector<std::string>& args) {
  // The dismantling export is the one entry these runs need set.
  VorlaneExports exports;
  exports.strokeDismantling = TSS_StrokeDismantling;
  std::ostringstream out, err;
  // Streams cannot be copied, so the command writes into these two objects; their text is
  // collected once it has returned.
  HostContext context{exports, out, err};
  TSS_InitVorlane();
  CommandRun run;
  run.status = RunDismantleCommand(context, args);
  TSS_FreeVorlane();
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Gives one list of part codes per stroke, in file order across glyphs. Glyph borders are lost:
// after a glyph of four strokes, index 4 is the first stroke of the next glyph.
std::vector<std::vector<int>> PartCodes(const std::string& path) {
  std::vector<std::vector<int>> codes;
  for (const auto& glyph : glyphfile::ReadGlyphFile(path))
    for (const auto& stroke : *glyph->Strokes()) {
      // Pushed before the parts are read, so a stroke without parts still takes its place and
      // later indices stay right.
      codes.emplace_back();
      for (const auto& part : *stroke->Parts()) codes.back().push_back(part->Code());
    }
  return codes;
}

// A file that cannot be opened gives an empty string, so a search in it fails the test in the
// normal way.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

TEST(DismantleCommand, WritesThePartsAndAPicture) {
  const std::string out = testing::TempDir() + "dismantle-4e2d.json";
  const std::string picture = testing::TempDir() + "dismantle-4e2d.svg";
  const CommandRun run = Dismantle({"-o", out, "--svg", picture, kGlyph});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "glyph 中 U+4E2D\n"
            "  stroke 0 code 512 class 2: 2 parts 0 1\n"
            "  stroke 1 code 1792 class 7: 5 parts 0 1 3 4 5\n"
            "  stroke 2 code 256 class 1: 2 parts 0 1\n"
            "  stroke 3 code 512 class 2: 2 parts 0 1\n");
  // The file must hold the same part codes as the printed listing.
  EXPECT_EQ(PartCodes(out), (std::vector<std::vector<int>>{{0, 1}, {0, 1, 3, 4, 5}, {0, 1}, {0, 1}}));
  const std::string svg = ReadAll(picture);
  EXPECT_NE(svg.find("3 turn"), std::string::npos);
  EXPECT_NE(svg.find("1 tail"), std::string::npos);

  // Run again on its own output: parts are appended unless --fresh drops the
  // old ones first.
  const std::string again = testing::TempDir() + "dismantle-again.json";
  // The input already has five parts on stroke 1, so five more make 10. Stroke 0 is not selected
  // and keeps its 2.
  ASSERT_EQ(Dismantle({"-o", again, "--stroke", "1", out}).status, 0);
  EXPECT_EQ(PartCodes(again)[1].size(), 10u);
  EXPECT_EQ(PartCodes(again)[0].size(), 2u);
  // Reads the first output again, not the ten-part file, so --fresh drops five parts and leaves
  // five new ones.
  ASSERT_EQ(Dismantle({"-o", again, "--stroke", "1", "--fresh", out}).status, 0);
  EXPECT_EQ(PartCodes(again)[1], (std::vector<int>{0, 1, 3, 4, 5}));

  // Several files go into one output, glyph after glyph.
  const std::string both = testing::TempDir() + "dismantle-both.json";
  const std::string second = std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/4e00.json";
  // Four strokes of the first glyph and one of the second make 5 entries, the last at index 4.
  ASSERT_EQ(Dismantle({"-o", both, kGlyph, second}).status, 0);
  EXPECT_EQ(PartCodes(both).size(), 5u);
  EXPECT_EQ(PartCodes(both)[4], (std::vector<int>{0, 1}));
}

// 下: a bar, a vertical and a dot. The dot is replaced as a whole, so the
// host hands it its own outline as its one part, which the check accepts,
// while the export alone would cut it into a head and a tail.
TEST(DismantleCommand, WholeReplacementStrokeGetsItsOutlineAsOnePart) {
  const std::string glyph = std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/4e0b.json";
  const std::string out = testing::TempDir() + "dismantle-4e0b.json";
  const CommandRun run = Dismantle({"-o", out, glyph});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("  stroke 2 code 1280 class 5: 1 parts 0\n"), std::string::npos) << run.out;
  const auto glyphs = glyphfile::ReadGlyphFile(out);
  ASSERT_EQ(glyphs.size(), 1u);
  auto strokes = *glyphs[0]->Strokes();
  const boost::shared_ptr<TS_Stroke> dot = strokes.back();
  ASSERT_EQ(dot->Parts()->size(), 1u);
  EXPECT_EQ(glyphfile::SvgPathFromContour(*dot->Parts()->front()), glyphfile::SvgPathFromContour(**dot->Outline()));

  // Dismantle has already freed the library, so the direct calls below need an init and free of
  // their own.
  TSS_InitVorlane();
  StrokeProblemMap problems;
  EXPECT_EQ(TSQE_CheckReplaceGlyph(dot, &problems), 0);
  EXPECT_TRUE(problems.empty());
  std::list<boost::shared_ptr<TS_Contour>> cut;
  TSS_StrokeDismantling(*dot->Outline(), &cut);
  EXPECT_EQ(cut.size(), 2u);
  TSS_FreeVorlane();
}

TEST(DismantleCommand, BadArgumentsAndFiles) {
  const std::string out = testing::TempDir() + "dismantle-bad.json";
  // Status 2 stands for a command line that cannot be used, 1 for a well-formed one that fails on
  // its files or their content, such as stroke 9 of a glyph whose strokes run from 0 to 3.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{}, 2, "no glyph file given"},
      {{"-o", out}, 2, "no glyph file given"},
      {{kGlyph, "-o"}, 2, "-o needs a file name"},
      {{kGlyph, "--stroke"}, 2, "--stroke needs"},
      {{kGlyph, "--stroke", "-1"}, 2, "--stroke needs"},
      {{kGlyph, "--sharp"}, 2, "unknown option --sharp"},
      {{kGlyph, "--stroke", "9"}, 1, "has a stroke 9"},
      {{"-o", out, kGlyph, testing::TempDir() + "missing.json"}, 1, "missing.json"},
      {{"-o", testing::TempDir() + "no-such-folder/out.json", kGlyph}, 1, "no-such-folder"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Dismantle(c.args);
    EXPECT_EQ(run.status, c.status) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
  // A missing file among several stops before anything is written.
  std::remove(out.c_str());
  // The good glyph comes first, so an output file here would show that writing began before the
  // inputs were all read.
  Dismantle({"-o", out, kGlyph, testing::TempDir() + "missing.json"});
  EXPECT_FALSE(std::ifstream(out).good());
}
