/*
 * Checks how a stroke's cut parts are compared with the key-point template of its class, and which
 * numbered problems come out with which start points. The helpers build strokes whose parts lie at
 * known places, so the points stored under a problem reveal the parts it refers to. A table of
 * cases runs CheckReplaceStroke with and without a problem map, then ReformPrecheck on the same
 * stroke. The remaining tests cover whole replacements, reuse of a problem map, empty pointers and
 * the export working on the module's own table.
 */
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "host/GlyphFile.h"
#include "interface/ModuleState.h"
#include "interface/ReplaceCheck.h"

namespace {

// Part i is a small triangle at x = 100 i: its curves start at (100i, 0),
// (100i + 10, 0) and (100i + 10, 10).
boost::shared_ptr<TS_Contour> Part(int code, int i) {
  // Spacing parts 100 apart makes a start point name its part: (210, 10) can only come from part
  // 2.
  const int x = 100 * i;
  return glyphfile::ContourFromSvgPath("M " + std::to_string(x) + " 0 L " + std::to_string(x + 10) + " 0 L " +
                                           std::to_string(x + 10) + " 10 Z",
                                       code, 1);
}

// The class sits above the low byte: class 2 gives 2 * 256 + 3 = 515. A part's position in
// partCodes also fixes its place on the x axis.
boost::shared_ptr<TS_Stroke> Stroke(int cls, const std::vector<int>& partCodes) {
  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->SetCode(static_cast<uint32_t>(cls) << 8 | 3);  // the exemplar byte plays no part
  for (size_t i = 0; i < partCodes.size(); ++i) stroke->Parts()->push_back(Part(partCodes[i], static_cast<int>(i)));
  return stroke;
}

// The expected counterpart of Part(): the same three corners in the same order, so a change to one
// has to be made in the other.
std::vector<Point2d> StartsOf(const std::vector<int>& partIndices) {
  std::vector<Point2d> out;
  for (int i : partIndices) {
    out.emplace_back(100 * i, 0);
    out.emplace_back(100 * i + 10, 0);
    out.emplace_back(100 * i + 10, 10);
  }
  return out;
}

std::vector<Point16> Keys(std::initializer_list<std::pair<int, int>> xy) {
  std::vector<Point16> out;
  for (const auto& p : xy) out.push_back(Point16(p.first, p.second));
  return out;
}

// Class 1: three key points, no hooks ({0:1, 1:1, 2:0, 3:1}). Class 2: a tail
// hook ({0:1, 2:1, 3:1}). Class 3: hooks at both ends. Class 4: a bar.
StrokeKeyPointMap Templates() {
  // Classes 5, 9, 77 and 78 are left out on purpose; the tests use them as classes without a
  // template.
  StrokeKeyPointMap t;
  t[1] = Keys({{0, 0}, {100, 0}, {100, 120}});
  t[2] = Keys({{0, 0}, {300, 0}, {300, 300}, {350, 300}});
  t[3] = Keys({{0, 0}, {40, 0}, {40, 300}, {240, 300}, {240, 330}});
  t[4] = Keys({{0, 0}, {500, 0}});
  return t;
}

// The order counts as well as the values. The size check is fatal so that want[i] stays in range,
// but it ends only this helper and not the calling test.
void ExpectSamePoints(const std::vector<Point2d>& got, const std::vector<Point2d>& want, const std::string& label) {
  ASSERT_EQ(got.size(), want.size()) << label;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << label << " point " << i;
    EXPECT_EQ(got[i].y, want[i].y) << label << " point " << i;
  }
}

}  // namespace

// Codes 0, 1 and 2 are head, tail and hook parts, and 3 upward are turn parts, three to a turn.
// With class 1, codes 3 to 5 make one turn and match; 3 to 8 make two, which gives problem 6; 3
// and 4 alone are no triple, which gives problem 8.
TEST(ReplaceCheck, PartsAgainstTemplates) {
  struct Case {
    const char* what;
    int cls;
    std::vector<int> parts;
    // Not a verdict on the parts: a comparison that ran gives 0 even when it recorded problems, so
    // a caller has to look at the map too.
    int result;
    // The numbers are positions in the parts list, not part codes. An empty list means that the
    // problem must be recorded but without points.
    std::map<int, std::vector<int>> problems;  // code -> parts whose start points it holds
    // In these cases 1 goes with a result of 0 and no problems. The exception is the stroke
    // without parts whose template has hooks at both ends: it passes here although the check gives
    // 1 and records problem 10.
    int precheck;
  } cases[] = {
      {"worked example: one turn triple", 1, {0, 1, 3, 4, 5}, 0, {}, 1},
      {"worked example: two turn parts", 1, {0, 1, 3, 4}, 0, {{8, {2}}, {7, {}}}, 0},
      {"no parts", 1, {}, 1, {{10, {}}}, 0},
      {"no parts, hooks at both ends", 3, {}, 1, {{10, {}}}, 1},
      {"whole replacement, one part", 5, {0}, 0, {}, 1},
      {"whole replacement, two parts", 78, {0, 1}, 1, {{9, {0, 1}}}, 0},
      {"class without a template", 9, {0, 1}, 1, {}, 0},
      {"hooks at both ends pass uncounted", 3, {0, 0, 0}, 0, {}, 1},
      {"tail-hook template, head and tail parts", 2, {0, 1, 3, 4, 5}, 0, {{11, {}}, {2, {1}}, {5, {}}}, 0},
      {"tail-hook template matched", 2, {0, 3, 4, 5, 2}, 0, {}, 1},
      {"tail-hook template, hook missing", 2, {0, 3, 4, 5}, 0, {{5, {}}}, 0},
      {"two turns against one", 1, {0, 1, 3, 4, 5, 6, 7, 8}, 0, {{6, {2}}}, 0},
      {"turns not triples and too many", 1, {0, 1, 3, 4, 5, 6, 7, 8, 9}, 0, {{8, {2}}, {6, {}}}, 0},
      {"no head part: only the key count shows", 1, {1, 3, 4, 5}, 0, {{11, {}}}, 0},
      {"two heads", 1, {0, 0, 1, 3, 4, 5}, 0, {{0, {0, 1}}}, 0},
      {"hook on a bar", 4, {0, 1, 2}, 0, {{4, {2}}}, 0},
      {"two tails", 4, {0, 1, 1}, 0, {{2, {1, 2}}}, 0},
  };
  const StrokeKeyPointMap table = Templates();
  for (const Case& c : cases) {
    auto stroke = Stroke(c.cls, c.parts);
    StrokeProblemMap problems;
    EXPECT_EQ(CheckReplaceStroke(stroke, table, &problems), c.result) << c.what;
    // Together with the lookup of each expected code below, the equal size rules out problems that
    // were not expected.
    EXPECT_EQ(problems.size(), c.problems.size()) << c.what;
    for (const auto& [code, parts] : c.problems) {
      // Fatal, because problems[code] would otherwise insert an empty entry and hide that the code
      // is missing.
      ASSERT_EQ(problems.count(code), 1u) << c.what << ": problem " << code;
      ExpectSamePoints(problems[code], StartsOf(parts), std::string(c.what) + ": problem " + std::to_string(code));
    }
    // Without a map the answer is the same.
    EXPECT_EQ(CheckReplaceStroke(stroke, table, nullptr), c.result) << c.what;
    EXPECT_EQ(ReformPrecheck(stroke, table), c.precheck) << c.what;
  }
  EXPECT_EQ(table.size(), Templates().size());  // a lookup never adds a class
}

TEST(ReplaceCheck, WholeReplacementListsEveryCurveStart) {
  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->SetCode(77 << 8);
  stroke->Parts()->push_back(glyphfile::ContourFromSvgPath("M 0 0 L 10 0 L 10 10 Z", 0, 0));
  stroke->Parts()->push_back(glyphfile::ContourFromSvgPath("M 50 50 L 60 50 L 60 60 L 50 60 Z", 1, 0));
  StrokeProblemMap problems;
  // The table is empty, so the answer for class 77 cannot depend on a template.
  EXPECT_EQ(CheckReplaceStroke(stroke, StrokeKeyPointMap(), &problems), 1);
  // Seven points for 3 + 4 curves, in part order: the edge that closes a path counts as a curve,
  // so its start, such as (10, 10), is listed too.
  ExpectSamePoints(problems[9], {{0, 0}, {10, 0}, {10, 10}, {50, 50}, {60, 50}, {60, 60}, {50, 60}}, "problem 9");
}

TEST(ReplaceCheck, RecordedEntriesStartAfreshOthersStay) {
  const StrokeKeyPointMap table = Templates();
  StrokeProblemMap problems;
  // Four old points against the three that the check writes: had it appended, the entry would hold
  // seven.
  problems[6] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  problems[3] = {{7, 7}};
  CheckReplaceStroke(Stroke(1, {0, 1, 3, 4, 5, 6, 7, 8}), table, &problems);
  ExpectSamePoints(problems[6], StartsOf({2}), "replaced");
  ExpectSamePoints(problems[3], {{7, 7}}, "left alone");
  // A stroke that matches does not clear older entries, so a caller who reuses a map cannot tell
  // from it alone whether the latest stroke passed.
  CheckReplaceStroke(Stroke(1, {0, 1, 3, 4, 5}), table, &problems);  // records nothing
  ExpectSamePoints(problems[6], StartsOf({2}), "kept");
}

TEST(ReplaceCheck, EmptyPointersAreNoOps) {
  const StrokeKeyPointMap table = Templates();
  StrokeProblemMap problems;
  EXPECT_EQ(CheckReplaceStroke(boost::shared_ptr<TS_Stroke>(), table, &problems), 1);
  EXPECT_EQ(ReformPrecheck(boost::shared_ptr<TS_Stroke>(), table), 0);
  EXPECT_TRUE(problems.empty());
  // An empty part pointer in the list is no part.
  auto stroke = Stroke(1, {0, 1, 3, 4, 5});
  // Were it counted, the match with class 1 would have to be judged on six parts instead of five.
  stroke->Parts()->push_back(boost::shared_ptr<TS_Contour>());
  EXPECT_EQ(CheckReplaceStroke(stroke, table, &problems), 0);
  EXPECT_TRUE(problems.empty());
  std::vector<Point2d> starts;
  // With -1 the parts are not filtered by code: five parts of three curves give 15 points, and the
  // empty pointer adds none.
  CollectPartStartPoints(stroke, &starts, -1);
  EXPECT_EQ(starts.size(), 15u);
  CollectPartStartPoints(stroke, nullptr, -1);
}

TEST(ReplaceCheck, ExportWithAnEmptyTableComparesNothing) {
  // Depends on earlier tests in the process having left the module's table empty; with class 1
  // loaded the comparison would run and the results below would differ.
  ASSERT_TRUE(ModuleKeyPointMap()->empty());
  auto stroke = Stroke(1, {0, 1, 3, 4});
  StrokeProblemMap problems;
  const long before = stroke.use_count();
  EXPECT_EQ(TSQE_CheckReplaceGlyph(stroke, &problems), 1);
  EXPECT_EQ(stroke.use_count(), before);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(ReformPrecheck(stroke), 0);
  // Looking up class 1 must not have created an entry for it in the shared table.
  EXPECT_TRUE(ModuleKeyPointMap()->empty());
  EXPECT_EQ(TSQE_CheckReplaceGlyph(stroke, nullptr), 1);
}
