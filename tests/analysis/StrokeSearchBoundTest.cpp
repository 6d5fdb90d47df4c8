// The work of the stroke location is bounded by the size of the outline:
// an outline far larger than a glyph is refused before any cut, and on any
// other every area count stays within the outline's rows.

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "ContourFixtures.h"
#include "analysis/ContourAnalyzer.h"
#include "analysis/StrokeDismantler.h"
#include "kernel/CurveTool.h"

namespace {

// A closed outline kept as text: one record per line, kind and eight
// coordinates.
RecordContour ReadOutline(const std::string& path) {
  RecordContour c;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int kind = 0, v[8] = {0};
    if (!(fields >> kind)) continue;
    for (int& x : v) fields >> x;
    c.emplace_back(kind, Point16(v[0], v[1]), Point16(v[2], v[3]), Point16(v[4], v[5]), Point16(v[6], v[7]));
  }
  return c;
}

// Twenty bulging cubics of a star polygon that crosses itself everywhere,
// spanning most of the int16 range.
RecordContour HugeSelfCrossing() {
  return ReadOutline(std::string(VORLANE_SOURCE_DIR) + "/tests/fuzz/regressions/dismantling/huge-self-crossing.txt");
}

RecordContour Scaled(const RecordContour& c, int divisor, int shift) {
  RecordContour out;
  for (const CurveRecord& r : c) {
    Point16 p[4];
    for (int i = 0; i < 4; ++i) p[i] = Point16(r.P(i).X() / divisor + shift, r.P(i).Y() / divisor + shift);
    out.emplace_back(r.Kind(), p[0], p[1], p[2], p[3]);
  }
  return out;
}

std::string Text(const RecordContour& c) {
  std::ostringstream out;
  for (const CurveRecord& r : c) {
    out << r.Kind();
    for (int i = 0; i < 4; ++i) out << ' ' << r.P(i).X() << ' ' << r.P(i).Y();
    out << '\n';
  }
  return out.str();
}

int Height(const RecordContour& c) {
  int lo = c.front().P(0).Y(), hi = lo;
  for (const CurveRecord& r : c)
    for (int i = 0; i < 4; ++i) {
      lo = std::min<int>(lo, r.P(i).Y());
      hi = std::max<int>(hi, r.P(i).Y());
    }
  return hi - lo;
}

struct Search {
  const char* name;
  std::function<int(ContourAnalyzer&, RecordContour*)> run;
};

const Search kSearches[] = {
    {"start", [](ContourAnalyzer& a, RecordContour* c) { Point16 s; return a.FindStrokeStart(c, kTurnClass, s); }},
    {"end", [](ContourAnalyzer& a, RecordContour* c) { Point16 e; return a.FindStrokeEnd(c, kTurnClass, 1, c->front().P(0), e); }},
    {"locate", [](ContourAnalyzer& a, RecordContour* c) { int s = 0, e = 0; return a.LocateStroke(c, kTurnClass, s, e); }},
    {"piece ends", [](ContourAnalyzer& a, RecordContour*) { int f = 0, s = 0; return a.FindStrokeEnds(f, s); }},
};

}  // namespace

TEST(StrokeSearchBound, OutlineFarBeyondTheEmBoxIsRefusedBeforeAnyCut) {
  const RecordContour huge = HugeSelfCrossing();
  ASSERT_EQ(huge.size(), 20u);
  for (size_t i = 0; i < huge.size(); ++i) ASSERT_EQ(huge[i].EndPoint(), huge[(i + 1) % huge.size()].P(0));
  StrokeKeyPointMap map = Templates();
  for (const Search& search : kSearches) {
    RecordContour outline = huge;
    ContourAnalyzer analyzer(&outline);
    analyzer.SetKeyPointMap(&map);
    SearchWork work;
    analyzer.CountWork(&work);
    EXPECT_EQ(search.run(analyzer, &outline), 0) << search.name;
    EXPECT_EQ(work.cuts, 0) << search.name;
    EXPECT_EQ(work.areaRows, 0) << search.name;
    EXPECT_EQ(Text(outline), Text(huge)) << search.name << " changed the outline";
  }
  RecordContour outline = huge;
  StrokeDismantler dismantler(&outline);
  dismantler.SetStrokeClass(kTurnClass);
  dismantler.SetKeyPointMap(&map);
  RecordContourList pieces;
  EXPECT_EQ(dismantler.Dismantle(&pieces), 0);
  EXPECT_TRUE(pieces.empty());
  CurveTool::DeleteOwnedVectors(&pieces);
}

// Below the span limit the searches run; every area count they take covers
// at most the outline's rows, one count per cut and one whole outline per
// search. A bar of exactly the limit is searched, one unit more is not.
TEST(StrokeSearchBound, SearchesWithinTheLimitCountNoMoreRowsThanTheOutlineHas) {
  struct Case {
    const char* name;
    RecordContour outline;
    bool searched;
  };
  const int limit = ContourAnalyzer::kMaxSearchSpan;
  const Case cases[] = {
      {"turn", TurnL(), true},
      {"self-crossing star scaled to 3000", Scaled(HugeSelfCrossing(), 21, 1500), true},
      {"bar as wide as the limit", Lines({{0, 450}, {0, 550}, {limit, 550}, {limit, 450}}), true},
      {"bar one unit wider", Lines({{0, 450}, {0, 550}, {limit + 1, 550}, {limit + 1, 450}}), false},
  };
  StrokeKeyPointMap map = Templates();
  for (const Case& c : cases) {
    RecordContour outline = c.outline;
    ContourAnalyzer analyzer(&outline);
    analyzer.SetKeyPointMap(&map);
    SearchWork work;
    analyzer.CountWork(&work);
    int s = 0, e = 0;
    analyzer.LocateStroke(&outline, kTurnClass, s, e);
    if (!c.searched) {
      EXPECT_EQ(work.cuts, 0) << c.name;
      continue;
    }
    EXPECT_GT(work.cuts, 0) << c.name;
    EXPECT_LE(work.areaRows, (work.cuts + 2) * Height(c.outline)) << c.name;
  }
}
