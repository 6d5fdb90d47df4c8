#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "host/GlyphFile.h"
#include "interface/ModuleState.h"
#include "interface/ModuleTemplates.h"
#include "vorlane/vorlane.h"

namespace {

using PartList = std::list<boost::shared_ptr<TS_Contour>>;

// The hand-worked strokes, as a host hands them over.
const char* const kBar = "M 100 450 L 100 550 L 900 550 L 900 450 Z";
const char* const kReversedBar = "M 100 450 L 900 450 L 900 550 L 100 550 Z";
const char* const kLTurn = "M 100 150 L 100 250 L 750 250 L 750 900 L 850 900 L 850 150 Z";
const char* const kTailHook = "M 550 100 L 450 100 L 450 700 L 340 640 L 330 680 L 450 800 L 550 800 Z";
const char* const kTwoTurns =
    "M 100 150 L 100 250 L 550 250 L 550 750 L 900 750 L 900 650 L 650 650 L 650 150 Z";

// Installs the hand-made templates in the module table for one test and puts
// back what was there.
class ExportStrokeDismantling : public ModuleTemplatesTest {
 protected:
  void SetUp() override {
    ModuleTemplatesTest::SetUp();
    StrokeKeyPointMap& map = *ModuleKeyPointMap();
    map.clear();
    map[30] = {Point16(100, 500), Point16(900, 500)};
    map[31] = {Point16(100, 200), Point16(800, 200), Point16(800, 900)};
    map[32] = {Point16(500, 100), Point16(500, 800), Point16(380, 700)};
    map[33] = {Point16(100, 200), Point16(600, 200), Point16(600, 700), Point16(900, 700)};
  }

  static boost::shared_ptr<TS_Contour> Stroke(const char* path, int strokeClass) {
    return glyphfile::ContourFromSvgPath(path, strokeClass << 8);
  }
};

std::vector<int> Codes(const PartList& parts) {
  std::vector<int> codes;
  for (const auto& c : parts) codes.push_back(c->Code());
  return codes;
}

std::vector<Point2d> Corners(const TS_Contour& contour) {
  std::vector<Point2d> out;
  for (const auto& curve : *contour.Curves()) {
    Point2d p[4];
    curve->GetPoints(p, false);
    out.push_back(p[0]);
  }
  return out;
}

// Every curve starts where the one before it ends (host curves keep their
// end in P3 whatever their kind).
bool IsClosed(const TS_Contour& contour) {
  std::vector<std::pair<Point2d, Point2d>> ends;
  for (const auto& curve : *contour.Curves()) {
    Point2d p[4];
    curve->GetPoints(p, false);
    ends.push_back({p[0], p[3]});
  }
  if (ends.empty()) return false;
  for (size_t i = 0; i < ends.size(); ++i) {
    const Point2d& prevEnd = ends[(i + ends.size() - 1) % ends.size()].second;
    if (ends[i].first.x != prevEnd.x || ends[i].first.y != prevEnd.y) return false;
  }
  return true;
}

}  // namespace

TEST_F(ExportStrokeDismantling, PartCodesByStroke) {
  struct Case {
    const char* name;
    const char* path;
    int strokeClass;
    std::vector<int> codes;
  } cases[] = {
      {"bar", kBar, 30, {0, 1}},
      {"reversed bar", kReversedBar, 30, {}},
      {"no template", kBar, 99, {}},
      // One turn: its copies follow at H + 1 and H + 2.
      {"L turn", kLTurn, 31, {0, 1, 3, 4, 5}},
      // The tail is a hook: no end piece.
      {"tail hook", kTailHook, 32, {0, 2}},
      // Two turns: copies climb by the number of turns.
      {"two turns", kTwoTurns, 33, {0, 1, 3, 4, 6, 8, 10, 12}},
  };
  for (const Case& c : cases) {
    PartList parts;
    EXPECT_EQ(TSS_StrokeDismantling(Stroke(c.path, c.strokeClass), &parts), 0);
    EXPECT_EQ(Codes(parts), c.codes) << c.name;
    for (const auto& part : parts) {
      EXPECT_EQ(part->Flag(), 0) << c.name;
      EXPECT_TRUE(IsClosed(*part)) << c.name << ": " << glyphfile::SvgPathFromContour(*part);
    }
  }
}

TEST_F(ExportStrokeDismantling, TurnCopiesLieOnceAndTwiceTheDisplacementAway) {
  PartList parts;
  TSS_StrokeDismantling(Stroke(kLTurn, 31), &parts);
  ASSERT_EQ(parts.size(), 5u);
  std::vector<boost::shared_ptr<TS_Contour>> v(parts.begin(), parts.end());
  const std::vector<Point2d> piece = Corners(*v[2]);
  const std::vector<Point2d> first = Corners(*v[3]);
  const std::vector<Point2d> second = Corners(*v[4]);
  ASSERT_EQ(first.size(), piece.size());
  ASSERT_EQ(second.size(), piece.size());
  const double dx = first[0].x - piece[0].x;
  const double dy = first[0].y - piece[0].y;
  // The turn piece spans 178 by 178 (x 672..850, y 150..328): a copy moves
  // its size plus 200 along one axis, here upward, where its coordinates turn
  // negative and adding one half truncates them a unit toward zero.
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, -377);
  for (size_t i = 0; i < piece.size(); ++i) {
    EXPECT_EQ(first[i].x - piece[i].x, dx) << i;
    EXPECT_EQ(first[i].y - piece[i].y, dy) << i;
    EXPECT_EQ(second[i].x - piece[i].x, 2 * dx) << i;
    EXPECT_EQ(second[i].y - piece[i].y, 2 * dy) << i;
  }
}

TEST_F(ExportStrokeDismantling, HostListAndOutlineAreKept) {
  PartList parts;
  auto earlier = glyphfile::ContourFromSvgPath("M 0 0 L 10 0 L 10 10 Z", 7);
  parts.push_back(earlier);
  auto stroke = Stroke(kLTurn, 31);
  const std::string before = glyphfile::SvgPathFromContour(*stroke);
  TSS_StrokeDismantling(stroke, &parts);
  ASSERT_EQ(parts.size(), 6u);
  EXPECT_EQ(parts.front(), earlier);
  EXPECT_EQ(parts.front()->Code(), 7);
  EXPECT_EQ(glyphfile::SvgPathFromContour(*stroke), before);
  EXPECT_EQ(stroke->Code(), 31 << 8);
  EXPECT_EQ(stroke.use_count(), 1);
}

TEST_F(ExportStrokeDismantling, EmptyInputsAreNoOps) {
  PartList parts;
  EXPECT_EQ(TSS_StrokeDismantling(boost::shared_ptr<TS_Contour>(), &parts), 0);
  EXPECT_TRUE(parts.empty());
  EXPECT_EQ(TSS_StrokeDismantling(Stroke(kBar, 30), nullptr), 0);
  EXPECT_EQ(TSS_StrokeDismantling(Stroke("", 30), &parts), 0);
  EXPECT_TRUE(parts.empty());
  ModuleKeyPointMap()->clear();
  EXPECT_EQ(TSS_StrokeDismantling(Stroke(kBar, 30), &parts), 0);
  EXPECT_TRUE(parts.empty());
}
