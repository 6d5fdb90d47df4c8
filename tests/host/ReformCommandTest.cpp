/*
 * Runs the reform command on parts that the dismantle command has written, and checks status,
 * messages and the resulting outlines. Host runs either command through a function pointer, with
 * the library initialised around that one call. The fixture first dismantles 一 into a parts file;
 * a test then passes the glyph file to be reformed followed by that parts file. An edited part of
 * the one stroke is carried over to strokes of the same code in the other glyph.
 */
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/DismantleCommand.h"
#include "host/GlyphFile.h"
#include "host/ReformCommand.h"
#include "interface/HostConversion.h"

namespace {

const std::string kOne = std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/4e00.json";
const std::string kThree = std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/4e09.json";
// The head part of 一's stroke as dismantled, made square with a bevel.
const char* const kBevelledHead = "M 252 539 L 246 473 L 135 480 L 103 512 L 103 530 L 180 553 Z";

struct CommandRun {
  int status = 0;
  std::string out, err;
};

CommandRun Host(int (*command)(HostContext&, const CommandArgs&), const std::vector<std::string>& args) {
  // Both exports are set because the same helper serves the dismantling in SetUp and the reforming
  // in the tests.
  VorlaneExports exports;
  exports.strokeDismantling = TSS_StrokeDismantling;
  exports.vorlane = TSS_Vorlane;
  std::ostringstream out, err;
  HostContext context{exports, out, err};
  TSS_InitVorlane();
  CommandRun run;
  run.status = command(context, args);
  TSS_FreeVorlane();
  run.out = out.str();
  run.err = err.str();
  return run;
}

// Outlines as path text, one per stroke across the glyphs of the file, so that two files can be
// compared index by index.
std::vector<std::string> Outlines(const std::string& path) {
  std::vector<std::string> out;
  for (const auto& glyph : glyphfile::ReadGlyphFile(path))
    for (const auto& stroke : *glyph->Strokes()) out.push_back(glyphfile::SvgPathFromContour(**stroke->Outline()));
  return out;
}

// Every stroke outline in whole units, as the library reads it.
std::vector<std::vector<uint32_t>> Starts(const std::string& path) {
  // Keeps the start point of each curve as one number; curve kinds and control points are not
  // compared. Working in whole units makes an outline equal to its rounded copy, which path text
  // would show as different.
  std::vector<std::vector<uint32_t>> out;
  for (const auto& glyph : glyphfile::ReadGlyphFile(path))
    for (const auto& stroke : *glyph->Strokes()) {
      RecordContour records;
      ContourToRecords(*stroke->Outline(), &records);
      out.emplace_back();
      for (const CurveRecord& r : records) out.back().push_back(r.P(0).Word());
    }
  return out;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class ReformCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests of this fixture run side by side: each dismantles into a file
    // of its own.
    parts = testing::TempDir() + "reform-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-parts.json";
    // When this fatal check fails, googletest skips the test body, so no test runs on a parts file
    // that could not be made. The library is freed again by the time the body starts.
    ASSERT_EQ(Host(RunDismantleCommand, {"-o", parts, "--fresh", kOne}).status, 0);
  }
  std::string parts;
};

TEST_F(ReformCommand, CarriesAScriptedEditOverAGlyphAndDrawsIt) {
  const std::string out = testing::TempDir() + "reform-4e09.json";
  const std::string picture = testing::TempDir() + "reform-4e09.svg";
  // The edit option takes two values, a part index and the new outline. The edited stroke and the
  // three strokes of 三 share code 256, so three reformed strokes are expected.
  const CommandRun run = Host(RunReformCommand, {"-o", out, "--svg", picture, "--edit", "0", kBevelledHead, kThree, parts});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "edited stroke 0 of 一 U+4E00 code 256 class 1, 2 parts\n"
            "glyph 三 U+4E09 3 strokes of code 256, 3 reformed\n");
  const std::vector<std::string> before = Outlines(kThree), after = Outlines(out);
  // Has to be fatal, as the loop reads before at the indices of after.
  ASSERT_EQ(after.size(), before.size());
  // Asks just that each outline changed, not what shape it took.
  for (size_t i = 0; i < after.size(); ++i) EXPECT_NE(after[i], before[i]) << "stroke " << i;
  const std::string svg = ReadAll(picture);
  EXPECT_NE(svg.find("U+4E09 before"), std::string::npos);
  EXPECT_NE(svg.find("U+4E09 after"), std::string::npos);
}

TEST_F(ReformCommand, WithoutAFlaggedPartThereIsNothingToCarry) {
  const std::string out = testing::TempDir() + "reform-none.json";
  // The parts come straight from dismantling and no edit is given, so no part is flagged and the
  // command cannot choose a stroke by itself.
  const CommandRun run = Host(RunReformCommand, {"-o", out, kThree, parts});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("no stroke with a flagged part"), std::string::npos) << run.err;
  // Naming the stroke runs it, but with no part flagged nothing changes.
  ASSERT_EQ(Host(RunReformCommand, {"-o", out, "--stroke", "0", kThree, parts}).status, 0);
  // Untouched apart from the one pass through whole units.
  EXPECT_EQ(Starts(out), Starts(kThree));
}

TEST_F(ReformCommand, BadArguments) {
  const std::string out = testing::TempDir() + "reform-bad.json";
  // In the third case the edit option takes 0 and the glyph file as its two values, which leaves
  // one input file and so ends in the usage message. An index that is no number gives status 2,
  // while 7 is a valid number that the stroke has no part for and gives 1. An outline left open is
  // refused with status 1.
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{kThree, parts}, 2, "needs -o OUTFILE"},
      {{"-o", out, kThree}, 2, "needs -o OUTFILE"},
      {{"-o", out, "--edit", "0", kThree, parts}, 2, "needs -o OUTFILE"},
      {{"-o", out, "--edit", "x", "M 0 0 Z", kThree, parts}, 2, "--edit needs"},
      {{"-o", out, "--edit", "7", kBevelledHead, kThree, parts}, 1, "has no part 7"},
      {{"-o", out, "--edit", "0", "M 0 0 L 5 5", kThree, parts}, 1, "--edit"},
      {{"-o", out, "--stroke", "4", kThree, parts}, 1, "has no stroke 4"},
      {{"-o", out, "--bold", kThree, parts}, 2, "unknown option --bold"},
      {{"-o", out, kThree, testing::TempDir() + "missing.json"}, 1, "missing.json"},
  };
  for (const Case& c : cases) {
    const CommandRun run = Host(RunReformCommand, c.args);
    EXPECT_EQ(run.status, c.status) << c.message;
    // The table holds a fragment that tells the errors apart, not the whole message.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
