// The clustering export end to end, with a stand-in classifier (started by
// argument vector like the real one) that notes the bitmaps it finds and
// writes a chosen label file; and where the export puts its output files.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TestProcess.h"
#include "library/ClusterFixture.h"
#include "library/StrokeImageRecognizer.h"
#include "vorlane/vorlane.h"

namespace fs = std::filesystem;
using namespace clusterfix;

namespace {

class StrokeClusteringExport : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = dir_.File("");
    qrxfix::WriteFile(dir_.File("chosen.txt"), FromText(kLabels));
    // "$1" is the scratch folder, "$2" the label file.
    const std::string script = "#!/bin/sh\nfind \"$1\" -type f -name '*.bmp' | sort > '" + dir_.File("seen.txt") +
                               "'\ncp '" + dir_.File("chosen.txt") + "' \"$2\" 2>/dev/null\n";
    const std::string standIn = dir_.File("stand-in");
    qrxfix::WriteFile(standIn, FromText(script));
    ::chmod(standIn.c_str(), 0755);
    StrokeImageRecognizer::SetClassifierPath(standIn);
  }
  void TearDown() override { StrokeImageRecognizer::SetClassifierPath(""); }

  std::string Read(const std::string& path) const { return Text(qrxfix::ReadFile(path)); }

  qrxfix::TempDir dir_;
  std::string root_;
};

}  // namespace

// The library in one folder, the label file in another that does not hold
// the library. The scratch folder beside the library already held a file:
// it stays with that file, while every bitmap of the run is gone.
TEST_F(StrokeClusteringExport, ThreeGlyphLibraryGivesTheHandWorkedFiles) {
  fs::create_directories(root_ + "lib/Temp");
  fs::create_directories(root_ + "out");
  const std::string library = root_ + "lib/glyphs.qrx", labels = root_ + "out/labels.txt";
  qrxfix::WriteFile(library, ThreeGlyphs());
  qrxfix::WriteFile(root_ + "lib/Temp/notes.txt", FromText("mine"));
  // A label file from an earlier run is emptied before the classifier runs.
  qrxfix::WriteFile(labels, FromText("4e00 9 9\n"));

  EXPECT_EQ(TSS_StrokeClustering(library, labels), 0);

  const std::string scratch = root_ + "lib/Temp/";
  EXPECT_EQ(Read(dir_.File("seen.txt")),
            scratch + "4e00/000.bmp\n" + scratch + "4e00/001.bmp\n" + scratch + "4e01/000.bmp\n" + scratch +
                "4e01/001.bmp\n" + scratch + "4e02/000.bmp\n");
  EXPECT_EQ(Read(root_ + "out/stokeFrom.txt"), kStokeFrom);
  EXPECT_EQ(Read(root_ + "out/labels_cluster.txt"), kCluster);
  EXPECT_EQ(qrxfix::ReadFile(root_ + "out/strokeCluster.qrx"), ExemplarLibrary());
  // The label file as the group marks rewrote it, in index order.
  EXPECT_EQ(Read(labels), "4e00 3 3\n4e01 1 5\n4e02 1 9\n");
  std::vector<std::string> left;
  for (const auto& e : fs::recursive_directory_iterator(root_ + "lib")) left.push_back(e.path().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{root_ + "lib/Temp", root_ + "lib/Temp/notes.txt", library}));
}

// The scratch folder this run made is removed whole.
TEST_F(StrokeClusteringExport, RemovesTheScratchFolderItMade) {
  const std::string library = root_ + "glyphs.qrx", labels = root_ + "labels.txt";
  qrxfix::WriteFile(library, ThreeGlyphs());
  EXPECT_EQ(TSS_StrokeClustering(library, labels), 0);
  EXPECT_FALSE(fs::exists(root_ + "Temp"));
  EXPECT_EQ(Read(root_ + "labels_cluster.txt"), kCluster);
}

// The cluster file is the label path up to its last '.' with
// "_cluster.txt"; a dot in a folder name counts like any other, and a path
// without a dot gives the bare name in the current folder. The two other
// files go beside the label file, in the current folder when its path has
// no folder.
TEST_F(StrokeClusteringExport, OutputPaths) {
  const struct {
    const char* name;
    const char* labels;    // relative to the current folder, the test's own
    const char* cluster;   // where the cluster file lands
    const char* beside;    // where stokeFrom.txt lands
  } cases[] = {
      {"an extension", "run/labels.txt", "run/labels_cluster.txt", "run/stokeFrom.txt"},
      {"a dot in a folder name", "run.1/labels", "run_cluster.txt", "run.1/stokeFrom.txt"},
      {"no dot", "run/labels", "_cluster.txt", "run/stokeFrom.txt"},
      {"no folder", "labels.txt", "labels_cluster.txt", "stokeFrom.txt"},
      {"no folder, no dot", "labels", "_cluster.txt", "stokeFrom.txt"},
  };
  char previous[4096];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  for (const auto& c : cases) {
    qrxfix::TempDir here;
    const std::string base = here.File("");
    fs::create_directories(base + "run");
    fs::create_directories(base + "run.1");
    qrxfix::WriteFile(base + "glyphs.qrx", ThreeGlyphs());
    ASSERT_EQ(chdir(base.c_str()), 0);
    const int result = TSS_StrokeClustering("glyphs.qrx", c.labels);
    ASSERT_EQ(chdir(previous), 0);
    EXPECT_EQ(result, 0) << c.name;
    EXPECT_EQ(Read(base + c.cluster), kCluster) << c.name;
    EXPECT_EQ(Read(base + c.beside), kStokeFrom) << c.name;
    EXPECT_FALSE(fs::exists(base + "Temp")) << c.name;
  }
}

// A label file in a folder that does not exist cannot be written, by the
// classifier or anyone: the run ends with nothing written and returns 0.
TEST_F(StrokeClusteringExport, LabelFolderThatDoesNotExist) {
  const std::string library = root_ + "glyphs.qrx";
  qrxfix::WriteFile(library, ThreeGlyphs());
  EXPECT_EQ(TSS_StrokeClustering(library, root_ + "missing/labels.txt"), 0);
  EXPECT_FALSE(fs::exists(root_ + "missing"));
  EXPECT_FALSE(fs::exists(root_ + "Temp"));
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(root_)) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"chosen.txt", "glyphs.qrx", "seen.txt", "stand-in"}));
}
