// The cluster builder: members grouped by label, exemplars chosen, and the
// three files it writes, worked by hand on a three-glyph library.

#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "library/ClusterFixture.h"
#include "library/QrxFixture.h"
#include "library/StrokeClusterBuilder.h"

namespace {

using namespace clusterfix;
using qrxfix::Bytes;
using qrxfix::Cat;
using qrxfix::Polygon;

struct RunResult {
  int result;
  std::string stokeFrom, cluster;
  Bytes library;
};

RunResult RunBuilder(const qrxfix::TempDir& dir, const std::string& labels, const Bytes& library) {
  const std::string lib = dir.File("glyphs.qrx"), txt = dir.File("labels.txt");
  if (!library.empty()) qrxfix::WriteFile(lib, library);
  qrxfix::WriteFile(txt, FromText(labels));
  StrokeClusterBuilder builder;
  builder.SetPaths(txt, lib);
  builder.SetOutputPath(dir.File("labels_cluster.txt"));
  RunResult r;
  r.result = builder.Run();
  r.stokeFrom = Text(qrxfix::ReadFile(dir.File("stokeFrom.txt")));
  r.cluster = Text(qrxfix::ReadFile(dir.File("labels_cluster.txt")));
  r.library = qrxfix::ReadFile(dir.File("strokeCluster.qrx"));
  return r;
}

}  // namespace

// The hand-worked run (ClusterFixture.h), with a first 4e00 line that the
// second replaces (codes in either case) and a comment line skipped.
TEST(StrokeClusterBuilder, ThreeGlyphLibraryGivesTheHandWorkedFiles) {
  qrxfix::TempDir dir;
  const RunResult r = RunBuilder(dir, std::string("4E00 7 7\n# not a glyph\n") + kLabels, ThreeGlyphs());
  EXPECT_EQ(r.result, 1);
  EXPECT_EQ(r.stokeFrom, kStokeFrom);
  EXPECT_EQ(r.cluster, kCluster);
  EXPECT_EQ(r.library, ExemplarLibrary());
}

// Six strokes of one label in two clear kinds (bars of slightly different
// lengths, squares of slightly different sizes): affinity propagation
// chooses one exemplar per kind, and every stroke gets its kind's.
TEST(StrokeClusterBuilder, LargerGroupGetsOneExemplarPerKind) {
  qrxfix::TempDir dir;
  std::vector<std::pair<uint32_t, Bytes>> glyphs;
  for (int k = 0; k < 3; ++k) {
    glyphs.push_back({0x100u + k, Glyph({Polygon({{0, 0}, {0, 40}, {500 + 30 * k, 40}, {500 + 30 * k, 0}})})});
    glyphs.push_back({0x200u + k, Glyph({Polygon({{0, 0}, {0, 200 + 9 * k}, {200 + 9 * k, 200 + 9 * k}, {200 + 9 * k, 0}})})});
  }
  const RunResult r = RunBuilder(dir, "100 2\n101 2\n102 2\n200 2\n201 2\n202 2\n", qrxfix::Library(glyphs));
  EXPECT_EQ(r.result, 1);
  // Two exemplars: one bar (glyphs 0x100..0x102 come first) and one square.
  int bar = -1, square = -1;
  ASSERT_EQ(std::sscanf(r.stokeFrom.c_str(), " 512 %d %*d\n 513 %d", &bar, &square), 2) << r.stokeFrom;
  EXPECT_GE(bar, 0x100);
  EXPECT_LE(bar, 0x102);
  EXPECT_GE(square, 0x200);
  EXPECT_LE(square, 0x202);
  EXPECT_EQ(r.cluster, "256 512 \n257 512 \n258 512 \n512 513 \n513 513 \n514 513 \n");
}

// Tokens: a later line for a glyph replaces the earlier one; a token that
// is not a number (an empty one between two blanks included) repeats the
// label before it, 0 at the start; trailing blanks are no tokens.
TEST(StrokeClusterBuilder, ReadsLabelLines) {
  const struct {
    const char* name;
    const char* file;
    std::vector<std::pair<int, std::vector<int>>> labels;
    std::vector<int> labelSet;
  } cases[] = {
      {"plain", "4e00 3 12 1\n", {{0x4e00, {3, 12, 1}}}, {1, 3, 12}},
      {"read twice", "4e00 3 3\n4E00 5\n", {{0x4e00, {5}}}, {3, 5}},
      {"not numbers", "4e00 x 4 y  7 \n", {{0x4e00, {0, 4, 4, 4, 7}}}, {0, 4, 7}},
      {"no labels", "4e01\n", {{0x4e01, {}}}, {}},
      {"skipped lines", "\nzz 1\n-\n", {}, {}},
      {"crlf", "4e00 2 2\r\n", {{0x4e00, {2, 2}}}, {2}},
  };
  for (const auto& c : cases) {
    qrxfix::TempDir dir;
    qrxfix::WriteFile(dir.File("labels.txt"), FromText(c.file));
    StrokeClusterBuilder builder;
    builder.SetPaths(dir.File("labels.txt"), dir.File("none.qrx"));
    builder.ReadLabelFile();
    const std::map<int, std::vector<int>> expected(c.labels.begin(), c.labels.end());
    EXPECT_EQ(builder.Labels(), expected) << c.name;
    EXPECT_EQ(builder.LabelSet(), std::set<int>(c.labelSet.begin(), c.labelSet.end())) << c.name;
  }
}

// A group takes glyphs in ascending code and ends with the whole glyph that
// takes it past 400 members.
TEST(StrokeClusterBuilder, GroupsStopWithTheGlyphPastTheCap) {
  const struct {
    int perGlyph;
    int glyphs;
    std::size_t members;
  } cases[] = {{2, 500, 402}, {1, 1000, 401}, {3, 300, 402}, {4, 300, 404}, {1, 400, 400}, {7, 10, 70}};
  for (const auto& c : cases) {
    qrxfix::TempDir dir;
    // Written in descending code, with a stroke of another label first.
    std::string file;
    for (int g = c.glyphs - 1; g >= 0; --g) {
      char code[16];
      std::snprintf(code, sizeof code, "%x", 0x4e00 + g);
      file += code;
      file += " 1";
      for (int k = 0; k < c.perGlyph; ++k) file += " 6";
      file += "\n";
    }
    qrxfix::WriteFile(dir.File("labels.txt"), FromText(file));
    StrokeClusterBuilder builder;
    builder.SetPaths(dir.File("labels.txt"), dir.File("none.qrx"));
    builder.ReadLabelFile();
    const std::vector<StrokeClusterBuilder::Origin> members = builder.CollectMembers(6);
    ASSERT_EQ(members.size(), c.members) << c.perGlyph << " a glyph";
    EXPECT_EQ(members.front(), StrokeClusterBuilder::Origin(0x4e00, 1));
    EXPECT_EQ(members.back().first, 0x4e00 + static_cast<int>((c.members - 1) / c.perGlyph));
    EXPECT_EQ(members.back().second, c.perGlyph);
  }
}

// Without a label file there is nothing to cluster, yet all three files are
// written: an empty library (the source's header, count 0, 26 bytes) and two
// empty text files. Without a library no member loads: no exemplars, and
// every label is written as read.
TEST(StrokeClusterBuilder, MissingInputsStillGiveTheFiles) {
  {
    qrxfix::TempDir dir;
    const Bytes source = ThreeGlyphs();
    qrxfix::WriteFile(dir.File("glyphs.qrx"), source);
    StrokeClusterBuilder builder;
    builder.SetPaths(dir.File("missing.txt"), dir.File("glyphs.qrx"));
    builder.SetOutputPath(dir.File("missing_cluster.txt"));
    EXPECT_EQ(builder.Run(), 1);
    EXPECT_EQ(qrxfix::ReadFile(dir.File("strokeCluster.qrx")), WrittenLibrary(source, {}));
    EXPECT_EQ(qrxfix::ReadFile(dir.File("stokeFrom.txt")), Bytes());
    EXPECT_EQ(qrxfix::ReadFile(dir.File("missing_cluster.txt")), Bytes());
  }
  {
    qrxfix::TempDir dir;
    testmessages::MessageCapture messages;
    const RunResult r = RunBuilder(dir, "4e00 3 3\n4e01 1\n", Bytes());
    EXPECT_EQ(r.result, 0);  // no library written
    EXPECT_EQ(r.stokeFrom, "");
    EXPECT_EQ(r.cluster, "19968 3 3 \n19969 1 \n");
    EXPECT_TRUE(r.library.empty());
    // Once for the strokes read, once for the library written, not once a
    // stroke.
    EXPECT_EQ(messages.shown, (std::vector<std::string>{"文件加载失败", "文件加载失败"}));
  }
}

// A label path without a folder puts the files beside it in the current
// folder; one whose folder is the root keeps them there.
TEST(StrokeClusterBuilder, FilesBesideTheLabelFile) {
  const struct {
    const char* label;
    const char* beside;
  } cases[] = {
      {"labels.txt", "stokeFrom.txt"},
      {"/labels.txt", "/stokeFrom.txt"},
      {"out/labels.txt", "out/stokeFrom.txt"},
      {"a.b/labels", "a.b/stokeFrom.txt"},
      {"", "stokeFrom.txt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(StrokeClusterBuilder::BesideLabelFile(c.label, "stokeFrom.txt"), c.beside) << c.label;

  qrxfix::TempDir dir;
  qrxfix::WriteFile(dir.File("glyphs.qrx"), ThreeGlyphs());
  qrxfix::WriteFile(dir.File("labels.txt"), FromText("4e02 1\n"));
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(dir.File("").c_str()), 0);
  StrokeClusterBuilder builder;
  builder.SetPaths("labels.txt", "glyphs.qrx");
  builder.SetOutputPath("labels_cluster.txt");
  const int result = builder.Run();
  ASSERT_EQ(chdir(previous), 0);
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Text(qrxfix::ReadFile(dir.File("stokeFrom.txt"))), " 256 19970    0\n");
  EXPECT_EQ(Text(qrxfix::ReadFile(dir.File("labels_cluster.txt"))), "19970 256 \n");
  EXPECT_EQ(qrxfix::ReadFile(dir.File("strokeCluster.qrx")).size(), 26u + 12u + 17u * 4u);
}

// A label whose exemplars were never built keeps its code as read: label
// << 8 would name exemplar 0 of a library that has none.
TEST(StrokeClusterBuilder, LabelWithoutExemplarsKeepsItsCode) {
  qrxfix::TempDir dir;
  qrxfix::WriteFile(dir.File("glyphs.qrx"), ThreeGlyphs());
  qrxfix::WriteFile(dir.File("labels.txt"), FromText("4e00 3 4\n"));
  StrokeClusterBuilder builder;
  builder.SetPaths(dir.File("labels.txt"), dir.File("glyphs.qrx"));
  builder.SetOutputPath(dir.File("out.txt"));
  builder.ReadLabelFile();
  builder.BuildExemplars(4);
  EXPECT_EQ(builder.RelabelAndWrite(), 1);
  EXPECT_EQ(Text(qrxfix::ReadFile(dir.File("out.txt"))), "19968 3 1024 \n");
  RecordContour none;
  EXPECT_EQ(builder.NearestExemplar(nullptr, 4), 0);
  EXPECT_EQ(builder.NearestExemplar(&none, 3), 0);
}

TEST(StrokeClusterBuilder, SmallGroupRule) {
  const struct {
    const char* name;
    std::vector<int> result, exemplars;
    int n;
    std::vector<int> fixedResult, fixedExemplars;
  } cases[] = {
      {"one member, no result", {}, {}, 1, {0}, {0}},
      {"two members, no result", {}, {}, 2, {0, 1}, {0, 1}},
      {"no members", {}, {}, 0, {}, {}},
      {"three, a value outside", {0, 0, 3}, {0}, 3, {0, 1, 2}, {0, 1, 2}},
      {"three, a usable result", {1, 1, 1}, {1}, 3, {1, 1, 1}, {1}},
      {"four, left alone", {}, {}, 4, {}, {}},
  };
  for (const auto& c : cases) {
    std::vector<int> result = c.result, exemplars = c.exemplars;
    StrokeClusterBuilder::FixExemplarResult(&result, &exemplars, c.n);
    EXPECT_EQ(result, c.fixedResult) << c.name;
    EXPECT_EQ(exemplars, c.fixedExemplars) << c.name;
  }
}
