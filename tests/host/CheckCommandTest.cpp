/*
 * Holds the check command to its exact text and exit status in two ways: RunCheckCommand called in
 * this process with string streams, and the built host program started through RunHost. Both are
 * compared with the same text from Expected, so a difference between the command and the program
 * around it shows. The in-process tests that check glyphs put TSS_InitVorlane before the call and
 * TSS_FreeVorlane after it themselves.
 */
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestProcess.h"
#include "host/CheckCommand.h"

namespace {

const std::string kSample = std::string(VORLANE_SOURCE_DIR) + "/data/samples/sample-glyphs.json";

// The class printed is the stroke code without its low byte: 2304 is 9 * 256, hence class 9. The
// path is repeated as the command received it, so a test must pass the same spelling to both.
std::string Expected(const std::string& path) {
  return "glyph U+5341 十 (" + path + ")\n" +
         "  stroke 0 code 256 class 1: 2 parts, result 0, no problems\n"
         "  stroke 1 code 512 class 2: 3 parts, result 0\n"
         "    problem 0 笔头个数多，可能原始轮廓没删除 (450, 100) (550, 100) (550, 200) (450, 200) (450, 120) (550, 120) "
         "(550, 220) (450, 220)\n"
         "glyph U+4E01 丁 (" + path + ")\n" +
         "  stroke 0 code 256 class 1: 2 parts, result 0, no problems\n"
         "  stroke 1 code 2304 class 9: 2 parts, result 0, no problems\n"
         "glyph U+53E3 口 (" + path + ")\n" +
         "  stroke 0 code 1792 class 7: 4 parts, result 0\n"
         "    problem 7 转折个数少\n"
         "    problem 8 转折个数不正确，应该为3的倍数 (700, 200) (800, 200) (810, 330) (730, 330)\n";
}

VorlaneExports EngineExports() {
  VorlaneExports e;
  e.initVorlane = TSS_InitVorlane;
  e.freeVorlane = TSS_FreeVorlane;
  e.strokeDismantling = TSS_StrokeDismantling;
  e.checkReplaceGlyph = TSQE_CheckReplaceGlyph;
  e.vorlane = TSS_Vorlane;
  e.strokeClustering = TSS_StrokeClustering;
  return e;
}

// The program is looked for in the library's own folder: /build/lib.so leads to
// /build/vorlane_host. A build that puts the two in different folders breaks the tests that use
// this.
int RunHost(const std::vector<std::string>& args, std::string* out, std::string* err) {
  const std::string lib = VORLANE_LIBRARY_PATH;
  std::vector<std::string> all = {lib.substr(0, lib.rfind('/')) + "/vorlane_host"};
  all.insert(all.end(), args.begin(), args.end());
  return testprocess::Run(all, out, err);
}

}  // namespace

TEST(CheckCommand, PrintsEveryProblemOfTheSampleGlyphs) {
  const VorlaneExports exports = EngineExports();
  std::ostringstream out, err;
  HostContext context{exports, out, err};
  TSS_InitVorlane();
  // Problems found in a glyph do not change the status: the sample has three and still gives 0.
  EXPECT_EQ(RunCheckCommand(context, {kSample}), 0);
  TSS_FreeVorlane();
  EXPECT_EQ(out.str(), Expected(kSample));
  EXPECT_EQ(err.str(), "");
}

// Imported glyphs carry no parts: the check says so and how to get them,
// rather than reporting a missing contour for every stroke.
TEST(CheckCommand, StrokesWithoutPartsAreNotComparedAndSayWhy) {
  const std::string glyph = std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/4e2d.json";
  const VorlaneExports exports = EngineExports();
  std::ostringstream out, err;
  HostContext context{exports, out, err};
  TSS_InitVorlane();
  EXPECT_EQ(RunCheckCommand(context, {glyph}), 0);
  TSS_FreeVorlane();
  EXPECT_EQ(out.str(), "glyph U+4E2D 中 (" + glyph + ")\n" +
                           "  stroke 0 code 512 class 2: no parts to compare\n"
                           "  stroke 1 code 1792 class 7: no parts to compare\n"
                           "  stroke 2 code 256 class 1: no parts to compare\n"
                           "  stroke 3 code 512 class 2: no parts to compare\n"
                           "4 strokes have no parts to compare: dismantle them first, then check the result "
                           "(vorlane_host dismantle -o parts.json GLYPHFILE...; vorlane_host check parts.json)\n");
}

// Both calls write to one error stream, so the message is searched for rather than compared whole.
// The engine is not initialised here, as neither call gets as far as a glyph.
TEST(CheckCommand, BadArgumentsAndFiles) {
  const VorlaneExports exports = EngineExports();
  std::ostringstream out, err;
  HostContext context{exports, out, err};
  EXPECT_EQ(RunCheckCommand(context, {}), 2);
  EXPECT_EQ(RunCheckCommand(context, {testing::TempDir() + "missing.json"}), 1);
  EXPECT_NE(err.str().find("missing.json: cannot open"), std::string::npos);
  EXPECT_EQ(out.str(), "");
}

TEST(HostProgram, LoadsTheLibraryAndChecksTheSample) {
  std::string out, err;
  EXPECT_EQ(RunHost({"check", kSample}, &out, &err), 0) << err;
  EXPECT_EQ(out, Expected(kSample));
  EXPECT_EQ(err, "");
}

TEST(HostProgram, ReportsUsageAndLoadFailures) {
  std::string out, err;
  EXPECT_EQ(RunHost({}, &out, &err), 2);
  EXPECT_NE(err.find("usage: vorlane_host"), std::string::npos);
  EXPECT_EQ(RunHost({"no-such-command"}, &out, &err), 2);
  EXPECT_NE(err.find("unknown command no-such-command"), std::string::npos);
  EXPECT_EQ(RunHost({"--library", testing::TempDir() + "none.so", "check", kSample}, &out, &err), 2);
  EXPECT_NE(err.find("cannot load"), std::string::npos);
  // Help that was asked for goes to the output with status 0, while the call without arguments
  // above puts the usage text on the error stream with status 2.
  EXPECT_EQ(RunHost({"--help"}, &out, &err), 0);
  EXPECT_NE(out.find("  check GLYPHFILE..."), std::string::npos);
}
