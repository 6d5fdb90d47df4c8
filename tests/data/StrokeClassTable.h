#pragma once
// The stroke class table the bundled data must follow (stroke-classes.txt
// beside this file): type letter, class, number of key points, hook ends;
// and a fixture whose tests run with the bundled template file loaded.

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "vorlane/vorlane.h"

struct StrokeClassRow {
  std::string letter;
  int cls = 0;
  int points = 0;
  bool tailHook = false;
  bool bundled = true;  // some bundled character has a stroke of the class
};

// Keyed by class.
inline std::map<int, StrokeClassRow> LoadStrokeClassTable() {
  std::map<int, StrokeClassRow> table;
  std::ifstream in(std::string(VORLANE_SOURCE_DIR) + "/tests/data/stroke-classes.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    StrokeClassRow row;
    std::string hooks, unbundled;
    fields >> row.letter >> row.cls >> row.points >> hooks >> unbundled;
    row.tailHook = hooks == "tail";
    row.bundled = unbundled != "unbundled";
    table[row.cls] = row;
  }
  return table;
}

// Tests that run with the bundled template file loaded, as the host starts
// the module, and leave the table empty behind them.
class BundledTemplatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TSS_FreeVorlane();
    TSS_InitVorlane();
  }
  void TearDown() override { TSS_FreeVorlane(); }
};
