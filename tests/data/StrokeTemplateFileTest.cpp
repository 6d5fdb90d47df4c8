// The bundled stroke template file, read the way the host starts the module.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "data/StrokeClassTable.h"
#include "interface/ModuleState.h"
#include "kernel/CurveTool.h"
#include "vorlane/vorlane.h"

namespace {

TEST_F(BundledTemplatesTest, InitLoadsOneTemplatePerClassWithItsKeyPointsAndHooks) {
  const std::map<int, StrokeClassRow> classes = LoadStrokeClassTable();
  ASSERT_FALSE(classes.empty());
  const StrokeKeyPointMap& table = *ModuleKeyPointMap();

  std::map<int, int> loaded;
  for (const auto& entry : table) loaded[entry.first] = static_cast<int>(entry.second.size());
  std::map<int, int> expected;
  for (const auto& entry : classes) expected[entry.first] = entry.second.points;
  // Same classes, each with all its points: a missing final comma would drop
  // the last point, a blank line would add class 0.
  EXPECT_EQ(loaded, expected);

  for (const auto& entry : classes) {
    const StrokeClassRow& row = entry.second;
    auto it = table.find(row.cls);
    if (it == table.end()) continue;
    SCOPED_TRACE("class " + std::to_string(row.cls) + " (" + row.letter + ")");
    const std::vector<Point16>& kp = it->second;
    // Coinciding neighbours would give the stroke search cosines of no
    // direction.
    for (size_t i = 0; i + 1 < kp.size(); ++i) EXPECT_FALSE(kp[i] == kp[i + 1]) << "key point " << i;
    // A hook is a short end segment; the replacement check must see exactly
    // the type's hooks and turns.
    std::map<int, int> counts;
    CurveTool::PartCountsFromKeyPoints(&kp, &counts);
    std::map<int, int> want = {{0, 1}, {1, 1}, {2, 0}, {3, 0}};  // two points: head and tail
    if (row.points >= 3) {
      want = {{0, 1}, {3, row.points - 2}};
      if (row.tailHook) {
        want[2] = 1;
        want[3] -= 1;
      } else {
        want[1] = 1;
      }
    }
    EXPECT_EQ(counts, want);
  }
}

TEST_F(BundledTemplatesTest, EveryLineNamesADifferentClass) {
  // A later line for the same class replaces the earlier one without a word.
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/data/vorlane/strokeKeyPt_73.txt");
  ASSERT_TRUE(in);
  int lines = 0;
  std::string line;
  while (std::getline(in, line)) ++lines;
  EXPECT_EQ(lines, static_cast<int>(ModuleKeyPointMap()->size()));
}

}  // namespace
