/*
 * Checks the text, template-file and contour helpers of CurveTool against small tables of inputs
 * and exact results. Template text goes to disk through WriteTemp, LoadStrokeKeyPoints reads it
 * back into a map from class number to points, and the map is compared with lists built by Pts.
 * The cases share no objects, only the temp directory, so they can run in any order.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "kernel/CurveTool.h"

namespace {
// Returns the path for the loader to open. An existing file of that name is truncated, so a loop
// may reuse one name for row after row; nothing deletes the file afterwards.
std::string WriteTemp(const std::string& name, const std::string& content) {
  // Unique per process: other test programs may run at the same time.
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "_" + name;
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the path is handed out. Binary mode keeps \r\n as written.
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// Takes int pairs so that tables can be written with plain braces; the values must fit the 16-bit
// coordinates of Point16.
std::vector<Point16> Pts(std::initializer_list<std::pair<int, int>> xy) {
  std::vector<Point16> out;
  for (const auto& p : xy) out.push_back(Point16(p.first, p.second));
  return out;
}
}  // namespace

TEST(SplitString, KeepsEmptyTokensAndTheRemainder) {
  struct Case {
    std::string text;
    std::vector<std::string> tokens;
  } cases[] = {
      {"12,34", {"12", "34"}},
      {"", {""}},
      {"a,,b,", {"a", "", "b", ""}},
      {",", {"", ""}},
  };
  for (const Case& c : cases) {
    // The leftover entry proves that SplitString replaces the old content of the vector instead of
    // appending to it.
    std::vector<std::string> out = {"stale"};
    EXPECT_EQ(CurveTool::SplitString(c.text, ',', &out), static_cast<int>(c.tokens.size()));
    EXPECT_EQ(out, c.tokens) << c.text;
  }
}

TEST(OwnedContours, DeleteSkipsNullSlotsAndEmptiesTheList) {
  RecordContourList list = {new RecordContour(3), nullptr, new RecordContour(1)};
  // The result is 1 although two contours are deleted, and 1 again for a null list: it is a
  // status, not a count. The call takes ownership of the contours, so the test must not delete
  // them.
  EXPECT_EQ(CurveTool::DeleteOwnedVectors(&list), 1);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(CurveTool::DeleteOwnedVectors(nullptr), 1);
}

TEST(OwnedContours, AppendRecordsKeepsOrderAndIgnoresNull) {
  RecordContour from = {CurveRecord(1, {1, 1}, {2, 2}), CurveRecord(1, {2, 2}, {3, 3})};
  RecordContour to = {CurveRecord(2, {9, 9}, {9, 9})};
  CurveTool::AppendRecords(&from, &to);
  ASSERT_EQ(to.size(), 3u);
  EXPECT_EQ(to[0].Kind(), 2);
  EXPECT_EQ(to[2].P(1), Point16(3, 3));
  CurveTool::AppendRecords(nullptr, &to);
  CurveTool::AppendRecords(&from, nullptr);
  EXPECT_EQ(to.size(), 3u);
  // Reading from a vector while it grows would use dead iterators after a reallocation. Three
  // records must become six, the last a copy of the third.
  CurveTool::AppendRecords(&to, &to);  // onto itself: doubled, not corrupted
  ASSERT_EQ(to.size(), 6u);
  EXPECT_EQ(to[5].P(1), Point16(3, 3));
}

TEST(CStringToAnsi, WideTextBecomesUtf8AndNeverCutsACharacter) {
  EXPECT_EQ(CurveTool::CStringToAnsi(L"a笔头"), "a\xE7\xAC\x94\xE5\xA4\xB4");
  char buffer[5];
  // Five bytes hold "a" (1), one three-byte character and the terminator exactly. The result 4
  // leaves the terminator out.
  EXPECT_EQ(CurveTool::CStringToAnsi(L"a笔头", buffer, sizeof buffer), 4u);
  EXPECT_STREQ(buffer, "a\xE7\xAC\x94");
  EXPECT_EQ(CurveTool::CStringToAnsi(L"a笔头", buffer, 3), 1u);  // the second character does not fit
  EXPECT_STREQ(buffer, "a");
}

TEST(TemplateFile, EachLineStoresItsClassAndPoints) {
  struct Case {
    std::string line;
    int cls;
    std::vector<Point16> points;
  } cases[] = {
      {"7,10,20,30,40,50,60,", 7, Pts({{10, 20}, {30, 40}, {50, 60}})},
      {"7,10,20,30,40,50,60", 7, Pts({{10, 20}, {30, 40}})},  // no final comma: last pair unread
      {"7,10,20,x,40,", 7, Pts({{10, 20}, {10, 40}})},        // no number: the previous x
      {"7,", 7, {}},
      {"7", 7, {}},
      {"x,10,20,", 0, Pts({{10, 20}})},
      {"", 0, {}},                                            // a blank line stores class 0
      {"3,70000,-70000,", 3, Pts({{4464, -4464}})},            // low 16 bits
      {"3, 12abc,-5 ,", 3, Pts({{12, -5}})},                  // "%d": blanks, sign, digits
      {"3,10,20, \t\r", 3, Pts({{10, 20}})},                  // trailing blanks trimmed
  };
  for (const Case& c : cases) {
    StrokeKeyPointMap table;
    CurveTool::LoadStrokeKeyPoints(WriteTemp("template_line.txt", c.line + "\n"), &table);
    ASSERT_EQ(table.size(), 1u) << c.line;
    // Must come before table[c.cls] below: operator[] would insert an empty list for a missing
    // class, and rows that expect no points would then pass wrongly.
    ASSERT_EQ(table.count(c.cls), 1u) << c.line;
    EXPECT_EQ(table[c.cls], c.points) << c.line;
  }
}

// A line replaces the points of its class, it does not add to them: class 1 starts as (100,100),
// becomes (1,2),(3,4) and ends as (7,8). The literal is split after \xBF because a hex escape
// would otherwise swallow the digit 1 that follows.
TEST(TemplateFile, WholeFileMergesIntoTheTable) {
  // A byte-order mark, CRLF line ends, a repeated class and no final newline.
  const std::string path = WriteTemp("template_file.txt", "\xEF\xBB\xBF" "1,1,2,3,4,\r\n2,5,6,\r\n1,7,8,\r\n4,9,9,");
  StrokeKeyPointMap table;
  table[1] = Pts({{100, 100}});
  table[99] = Pts({{1, 1}});  // absent from the file: kept
  CurveTool::LoadStrokeKeyPoints(path, &table);
  EXPECT_EQ(table.size(), 4u);
  EXPECT_EQ(table[1], Pts({{7, 8}}));
  EXPECT_EQ(table[2], Pts({{5, 6}}));
  EXPECT_EQ(table[4], Pts({{9, 9}}));
  EXPECT_EQ(table[99], Pts({{1, 1}}));

  // A file that cannot be opened leaves the table as it was, with classes 1, 2, 4 and 99.
  CurveTool::LoadStrokeKeyPoints(testing::TempDir() + "no_such_template.txt", &table);
  EXPECT_EQ(table.size(), 4u);
  CurveTool::FreeStrokeKeyPoints(&table);
  EXPECT_TRUE(table.empty());
  CurveTool::FreeStrokeKeyPoints(&table);
  EXPECT_EQ(table.find(1), table.end());
}

TEST(TemplateFile, LongLineIsReadWhole) {
  std::string line = "5,";
  std::vector<Point16> want;
  for (int i = 0; i < 400; ++i) {
    line += std::to_string(i) + "," + std::to_string(-i) + ",";
    want.push_back(Point16(i, -i));
  }
  // Guards the test itself: a shorter line would say nothing about long ones. Class 6 on the next
  // line shows that reading resumes at the right place.
  ASSERT_GT(line.size(), 255u);
  StrokeKeyPointMap table;
  CurveTool::LoadStrokeKeyPoints(WriteTemp("template_long.txt", line + "\n6,1,1,\n"), &table);
  EXPECT_EQ(table[5], want);
  EXPECT_EQ(table[6], Pts({{1, 1}}));
}

// In these rows an end segment shorter than a quarter of its neighbour is a hook: 50 against 300
// is one, 25 against 100 is not. Key 2 counts hooks, keys 0 and 1 stand for a plain start and end,
// and key 3 is the inner points less the hooks, so 40, 300, 200, 30 gives 3 - 2 = 1. Whole maps
// are compared, so an absent key differs from a zero count.
TEST(PartCounts, HooksFromShortEndSegments) {
  struct Case {
    std::vector<Point16> keys;
    std::map<int, int> counts;
  } cases[] = {
      {{}, {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
      {Pts({{0, 0}, {500, 0}}), {{0, 1}, {1, 1}, {2, 0}, {3, 0}}},
      {Pts({{0, 0}, {300, 0}, {300, 300}, {350, 300}}), {{0, 1}, {2, 1}, {3, 1}}},                 // 300, 300, 50
      {Pts({{0, 0}, {40, 0}, {40, 300}, {240, 300}, {240, 330}}), {{2, 2}, {3, 1}}},               // 40, 300, 200, 30
      {Pts({{0, 0}, {100, 0}, {100, 120}}), {{0, 1}, {1, 1}, {3, 1}}},                            // 100, 120
      {Pts({{0, 0}, {20, 0}, {20, 100}}), {{1, 1}, {2, 1}, {3, 0}}},                              // 20, 100
      {Pts({{0, 0}, {25, 0}, {25, 100}}), {{0, 1}, {1, 1}, {3, 1}}},                              // exactly 0.25: no hook
      {Pts({{7, 7}, {7, 7}, {7, 7}}), {{0, 1}, {1, 1}, {3, 1}}},                                  // all on one spot
  };
  for (const Case& c : cases) {
    std::map<int, int> counts;
    CurveTool::PartCountsFromKeyPoints(&c.keys, &counts);
    EXPECT_EQ(counts, c.counts) << c.keys.size() << " points";
  }
}
