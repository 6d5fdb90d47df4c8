// The survey program on a few bundled glyphs, run as a user runs it.

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestProcess.h"

namespace {

std::string Survey() {
  const std::string lib = VORLANE_LIBRARY_PATH;
  return lib.substr(0, lib.rfind('/')) + "/vorlane_survey";
}

const std::string kGlyphs = std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/";

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

}  // namespace

// 中 (4 strokes), 下 (3, a dot among them) and 水 (4): every stage's table,
// a row per class and one for all, and the same figures whatever the number
// of workers.
TEST(SurveyProgram, TablesOfEveryStageOverGlyphFiles) {
  const std::vector<std::string> files = {kGlyphs + "4e2d.json", kGlyphs + "4e0b.json", kGlyphs + "6c34.json"};
  std::string out, err;
  std::vector<std::string> args = {Survey(), "--jobs", "2"};
  args.insert(args.end(), files.begin(), files.end());
  ASSERT_EQ(testprocess::Run(args, &out, &err), 0) << err;
  EXPECT_NE(out.find("# Survey: 3 glyphs, 11 strokes"), std::string::npos) << out;
  for (const char* title : {"## Dismantling", "## Check after dismantling", "## Weight change",
                            "## Self-reform of heads and tails", "## Worst failures"})
    EXPECT_EQ(Count(out, title), 1u) << title;
  // The dot is its outline as one part, complete.
  EXPECT_NE(out.find("| 5 | 1 | one part | 100% |"), std::string::npos) << out;
  EXPECT_NE(out.find("| 2 | 3 | 0 | 0 | 0 | 0 | 0 |"), std::string::npos) << out;
  EXPECT_NE(err.find("3 of 3 glyphs"), std::string::npos) << err;

  std::string one;
  args[2] = "1";
  ASSERT_EQ(testprocess::Run(args, &one, &err), 0) << err;
  EXPECT_EQ(one, out);
}

TEST(SurveyProgram, OneStrokeInDetailAndStagesChosen) {
  std::string out, err;
  ASSERT_EQ(testprocess::Run({Survey(), "--stroke", "2", "--stages", "dismantle", kGlyphs + "4e0b.json"}, &out, &err),
            0)
      << err;
  EXPECT_NE(out.find("下 stroke 2 (class 5)"), std::string::npos) << out;
  EXPECT_NE(out.find("dismantle: 1 parts, placed 1, complete 1, closed 1"), std::string::npos) << out;

  ASSERT_EQ(testprocess::Run({Survey(), "--stages", "check", kGlyphs + "4e0b.json"}, &out, &err), 0) << err;
  EXPECT_NE(out.find("## Check after dismantling"), std::string::npos);
  EXPECT_EQ(out.find("## Weight change"), std::string::npos);
}

// A glyph file that cannot be read is named and fails the run; the rest is
// still surveyed. Bad arguments say what is wrong.
TEST(SurveyProgram, BadFilesAndArguments) {
  const std::string bad = testing::TempDir() + "survey-bad.json";
  {
    std::ofstream f(bad);
    f << "{ not json";
  }
  std::string out, err;
  EXPECT_EQ(testprocess::Run({Survey(), kGlyphs + "4e2d.json", bad}, &out, &err), 1);
  EXPECT_NE(out.find("1 glyph files not surveyed"), std::string::npos) << out;
  EXPECT_NE(out.find("survey-bad.json"), std::string::npos) << out;
  EXPECT_NE(out.find("# Survey: 1 glyphs, 4 strokes"), std::string::npos) << out;
  std::remove(bad.c_str());

  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{}, "no glyph file or folder given"},
      {{"--jobs", "0", kGlyphs}, "--jobs needs a number"},
      {{"--stages", "paint", kGlyphs}, "unknown stage paint"},
      {{"--templates", testing::TempDir() + "none.txt", kGlyphs}, "no such template file"},
      {{testing::TempDir() + "no-such-folder"}, "no such glyph file or folder"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {Survey()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    EXPECT_EQ(testprocess::Run(args, &out, &err), 2) << c.message;
    EXPECT_NE(err.find(c.message), std::string::npos) << err;
  }
}
