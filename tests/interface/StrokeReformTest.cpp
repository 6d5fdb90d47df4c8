#include <cmath>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "analysis/ContourAnalyzer.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "interface/ModuleState.h"
#include "interface/ModuleTemplates.h"
#include "interface/StrokeReform.h"
#include "tests/analysis/ContourFixtures.h"
#include "tests/reform/ReformFixtures.h"

namespace {

// ---- Part order and turn pairs ------------------------------------------------

// Part i is a small triangle at x = 100 i, so its place in the list can be
// read back from its first point; its flag is 10 + i.
boost::shared_ptr<TS_Contour> Part(int code, int i) {
  const std::string x = std::to_string(100 * i), x1 = std::to_string(100 * i + 10);
  return glyphfile::ContourFromSvgPath("M " + x + " 0 L " + x1 + " 0 L " + x1 + " 10 Z", code,
                                       static_cast<uint8_t>(10 + i));
}

boost::shared_ptr<TS_Stroke> StrokeWithParts(uint32_t code, const std::vector<int>& partCodes) {
  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->SetCode(code);
  for (size_t i = 0; i < partCodes.size(); ++i) stroke->Parts()->push_back(Part(partCodes[i], static_cast<int>(i)));
  return stroke;
}

int ListIndex(const RecordContour* part) { return part ? (*part)[0].P(0).X() / 100 : -1; }

struct OrderCase {
  const char* name;
  std::vector<int> codes;                // in the host's list order
  std::vector<int> order;                // list indices in part order
  std::vector<std::pair<int, int>> pairs;  // list indices of each turn's copies, -1 none
};

TEST(StrokeReformParts, OrderedByCodeWithTheHookBehindTheTurnPieces) {
  const OrderCase cases[] = {
      {"turn and tail hook: 0, 3, 2, 4, 5", {0, 3, 2, 4, 5}, {0, 1, 2, 3, 4}, {{3, 4}}},
      {"head, tail, two turns", {0, 1, 3, 4, 6, 8, 10, 12}, {0, 1, 2, 3, 4, 5, 6, 7}, {{4, 5}, {6, 7}}},
      {"copies listed first", {5, 4, 2, 3, 0}, {4, 3, 2, 1, 0}, {{1, 0}}},
      {"two turns backwards", {12, 10, 8, 6, 4, 3, 1, 0}, {7, 6, 5, 4, 3, 2, 1, 0}, {{3, 2}, {1, 0}}},
      {"equal codes keep their list order", {1, 0, 0}, {1, 2, 0}, {}},
      {"two hooks stay in list order", {2, 3, 2, 4, 5}, {0, 1, 2, 3, 4}, {{3, 4}}},
      {"one hook of two and a turn: the second copy is missing", {3, 2, 4, 5}, {0, 1, 2, 3}, {{3, -1}}},
      {"no hook, no turn", {1, 0}, {1, 0}, {}},
  };
  for (const OrderCase& c : cases) {
    OrderedParts parts;
    OrderParts(StrokeWithParts(1 << 8, c.codes), &parts);
    std::vector<int> order, flags, wantFlags;
    for (const RecordContour* p : parts.records) order.push_back(ListIndex(p));
    for (int i : c.order) wantFlags.push_back(10 + i);
    EXPECT_EQ(order, c.order) << c.name;
    EXPECT_EQ(parts.flags, wantFlags) << c.name << ": flags follow the records";
    const int turns = parts.turnParts / 3;
    const TurnPairMap pairs = PairTurns(parts.records, turns);
    ASSERT_EQ(pairs.size(), c.pairs.size()) << c.name;
    for (size_t k = 0; k < c.pairs.size(); ++k) {
      EXPECT_EQ(ListIndex(pairs.at(static_cast<int>(k)).first), c.pairs[k].first) << c.name << " turn " << k;
      EXPECT_EQ(ListIndex(pairs.at(static_cast<int>(k)).second), c.pairs[k].second) << c.name << " turn " << k;
    }
  }
}

TEST(StrokeReformParts, MissingCopiesAreNeverTheLastTurnsCopies) {
  // Two turns and a single hook, but only one copy listed: turn 0's second
  // copy and both of turn 1's lie past the end of the list.
  RecordContour a, b, c, d, e;
  const RecordContourList parts = {&a, &b, &c, &d, &e};
  const TurnPairMap pairs = PairTurns(parts, 2);
  EXPECT_EQ(pairs.at(0).first, &e);
  EXPECT_EQ(pairs.at(0).second, nullptr);
  EXPECT_EQ(pairs.at(1).first, nullptr);
  EXPECT_EQ(pairs.at(1).second, nullptr);
}

TEST(StrokeReformParts, SortIndicesByValueIsStable) {
  EXPECT_EQ(SortIndicesByValue({3.0, 1.0, 3.0, 2.5, 1.0}), std::vector<int>({1, 4, 3, 0, 2}));
  EXPECT_TRUE(SortIndicesByValue({}).empty());
}

TEST(StrokeReformParts, WholeOutlinesOnly) {
  RecordContour open = Lines({{0, 0}, {100, 0}, {100, 100}});
  open[2].SetPoint(Point16(0, 5), 1);
  RecordContour blank = Lines({{0, 0}, {100, 0}, {100, 100}});
  blank[1].SetKind(kKindBlank);
  const RecordContour two = {CurveRecord(kKindLine, Point16(0, 0), Point16(10, 0)),
                             CurveRecord(kKindLine, Point16(10, 0), Point16(0, 0))};
  EXPECT_TRUE(IsWholeOutline(Lines({{0, 0}, {100, 0}, {100, 100}})));
  EXPECT_FALSE(IsWholeOutline(open));
  EXPECT_FALSE(IsWholeOutline(blank));
  EXPECT_FALSE(IsWholeOutline(two));
  EXPECT_FALSE(IsWholeOutline({}));
}

// ---- The export on small glyphs ------------------------------------------------

boost::shared_ptr<TS_Stroke> StrokeOf(uint32_t code, const std::string& path) {
  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->SetCode(code);
  *stroke->Outline() = glyphfile::ContourFromSvgPath(path, static_cast<int>(code));
  return stroke;
}

std::string PathOf(TS_Stroke& stroke) { return glyphfile::SvgPathFromContour(**stroke.Outline()); }

RecordContour RecordsOf(TS_Stroke& stroke) {
  RecordContour r;
  ContourToRecords(*stroke.Outline(), &r);
  return r;
}

std::vector<Point16> Starts(const RecordContour& c) {
  std::vector<Point16> s;
  for (const CurveRecord& r : c) s.push_back(r.P(0));
  return s;
}

// Installs hand-made templates for one test and puts back what was there.
class StrokeReformExport : public ModuleTemplatesTest {
 protected:
  void SetUp() override {
    ModuleTemplatesTest::SetUp();
    *ModuleKeyPointMap() = Templates();
    (*ModuleKeyPointMap())[2] = (*ModuleKeyPointMap())[1];
    (*ModuleKeyPointMap())[77] = (*ModuleKeyPointMap())[1];
  }
};

const uint32_t kBarCode = 1 << 8;
const uint32_t kOtherCode = 2 << 8;
const uint32_t kWholeCode = 77 << 8 | 4;
const char* const kUpperBar = "M 100 450 L 100 550 L 900 550 L 900 450 Z";
const char* const kLowerBar = "M 100 750 L 100 850 L 700 850 L 700 750 Z";
const char* const kTopBar = "M 100 150 L 100 250 L 900 250 L 900 150 Z";

// The edited stroke: the upper bar dismantled, its head's upper-left corner
// (100, 450) bevelled to (130, 450)-(100, 480), flagged as given.
boost::shared_ptr<TS_Stroke> EditedBar(uint8_t headFlag) {
  auto stroke = StrokeOf(kBarCode, kUpperBar);
  TSS_StrokeDismantling(*stroke->Outline(), stroke->Parts());
  for (auto& part : *stroke->Parts()) {
    if (part->Code() != 0) continue;
    RecordContour head;
    ContourToRecords(part, &head);
    RecordContour bevelled = Bevelled(head, Point16(100, 450), Point16(130, 450), Point16(100, 480));
    RecordsToContour(&bevelled, part);
    part->SetFlag(headFlag);
  }
  return stroke;
}

// The smallest distance from p to a record start of the outline.
double NearestStart(const RecordContour& c, Point16 p) {
  double best = 1e9;
  for (const CurveRecord& r : c) best = std::min(best, std::hypot(r.P(0).X() - p.X(), r.P(0).Y() - p.Y()));
  return best;
}

TEST_F(StrokeReformExport, CarriesTheEditedHeadOntoEveryStrokeOfItsCode) {
  auto glyph = boost::make_shared<TS_Glyph>();
  glyph->Strokes()->push_back(StrokeOf(kBarCode, kUpperBar));
  glyph->Strokes()->push_back(StrokeOf(kOtherCode, kTopBar));
  glyph->Strokes()->push_back(StrokeOf(kBarCode, kLowerBar));
  auto it = glyph->Strokes()->begin();
  TS_Stroke& upper = **it++;
  TS_Stroke& other = **it++;
  TS_Stroke& lower = **it;
  const std::string top = PathOf(other);
  (*lower.Outline())->SetCode(0);

  TSS_Vorlane(glyph, EditedBar(1), boost::shared_ptr<TS_Stroke>());

  // Each bar of the code carries the bevel at its own head.
  struct Want {
    TS_Stroke* stroke;
    int y;
  };
  for (const Want& w : {Want{&upper, 450}, Want{&lower, 750}}) {
    RecordContour r = RecordsOf(*w.stroke);
    EXPECT_TRUE(ContourAnalyzer(&r).IsClosed(0));
    EXPECT_LE(NearestStart(r, Point16(130, w.y)), 2.0) << PathOf(*w.stroke);
    EXPECT_LE(NearestStart(r, Point16(100, w.y + 30)), 2.0) << PathOf(*w.stroke);
    EXPECT_GT(NearestStart(r, Point16(100, w.y)), 2.0) << "the square corner is gone: " << PathOf(*w.stroke);
    EXPECT_EQ((*w.stroke->Outline())->Code(), static_cast<int>(kBarCode));
  }
  EXPECT_EQ(PathOf(other), top) << "a stroke of another code is untouched";
}

TEST_F(StrokeReformExport, ChangesNothingWithoutAFlaggedPart) {
  auto glyph = boost::make_shared<TS_Glyph>();
  glyph->Strokes()->push_back(StrokeOf(kBarCode, "M 100.5 450.25 L 100.5 550 L 900 550 L 900 450.25 Z"));
  glyph->Strokes()->push_back(StrokeOf(kBarCode, kLowerBar));
  TSS_Vorlane(glyph, EditedBar(0), boost::shared_ptr<TS_Stroke>());
  size_t k = 0;
  for (auto& s : *glyph->Strokes()) {
    RecordContour r = RecordsOf(*s);
    // The outline passes once through records: it keeps its shape, truncated.
    EXPECT_EQ(Starts(r), Starts(k == 0 ? Bar() : Lines({{100, 750}, {100, 850}, {700, 850}, {700, 750}})));
    ++k;
  }
}

TEST_F(StrokeReformExport, AnOutlineThatCannotComeBackWholeKeepsItsShape) {
  // An open outline of the code: whatever the run makes of it, it is not a
  // closed chain, so the host keeps its curves exactly as they were.
  auto glyph = boost::make_shared<TS_Glyph>();
  glyph->Strokes()->push_back(StrokeOf(kBarCode, kUpperBar));
  auto open = StrokeOf(kBarCode, "M 100.5 750 L 100.5 850 L 700 850 L 700 750 Z");
  (*open->Outline())->RemoveCurve(3);
  glyph->Strokes()->push_back(open);
  const std::string before = PathOf(*open);
  TSS_Vorlane(glyph, EditedBar(1), boost::shared_ptr<TS_Stroke>());
  EXPECT_EQ(PathOf(*open), before);
}

TEST_F(StrokeReformExport, RefusesTurnPartsThatAreNotTriples) {
  auto glyph = boost::make_shared<TS_Glyph>();
  glyph->Strokes()->push_back(StrokeOf(kBarCode, kUpperBar));
  auto edited = EditedBar(1);
  edited->Parts()->push_back(Part(3, 5));
  const std::string before = PathOf(*glyph->Strokes()->front());
  TSS_Vorlane(glyph, edited, boost::shared_ptr<TS_Stroke>());
  EXPECT_EQ(PathOf(*glyph->Strokes()->front()), before);
}

// ---- Whole replacement -----------------------------------------------------------

boost::shared_ptr<TS_Stroke> OnePart(uint32_t code, const std::string& path, uint8_t flag) {
  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->SetCode(code);
  stroke->Parts()->push_back(glyphfile::ContourFromSvgPath(path, 0, flag));
  return stroke;
}

const char* const kShape = "M 0 0 L 100 0 L 50 100 Z";
const char* const kReference = "M 0 0 L 100 0 L 100 100 L 0 100 Z";

TEST_F(StrokeReformExport, WholeReplacementMapsTheShapeOntoEveryStrokeOfTheCode) {
  auto glyph = boost::make_shared<TS_Glyph>();
  glyph->Strokes()->push_back(StrokeOf(kWholeCode, "M 200 200 L 400 200 L 400 400 L 200 400 Z"));
  glyph->Strokes()->push_back(StrokeOf(kBarCode, kTopBar));
  glyph->Strokes()->push_back(StrokeOf(kWholeCode, "M 500 500 L 600 500 L 600 600 L 500 600 Z"));
  (*glyph->Strokes()->front()->Outline())->SetCode(1234);
  const std::string bar = PathOf(**std::next(glyph->Strokes()->begin()));

  TSS_Vorlane(glyph, OnePart(kWholeCode, kShape, 1), OnePart(0, kReference, 0));

  auto it = glyph->Strokes()->begin();
  EXPECT_EQ(PathOf(**it), "M 200 200 L 400 200 L 300 400 L 200 200 Z");
  EXPECT_EQ((*(*it)->Outline())->Code(), 1234) << "the outline keeps its code";
  EXPECT_EQ(PathOf(**++it), bar);
  EXPECT_EQ(PathOf(**++it), "M 500 500 L 600 500 L 550 600 L 500 500 Z");
}

TEST_F(StrokeReformExport, WholeReplacementRefusals) {
  struct Case {
    const char* name;
    boost::shared_ptr<TS_Stroke> edited;
    boost::shared_ptr<TS_Stroke> replacement;
  };
  auto twoParts = [](uint32_t code, uint8_t flag) {
    auto s = OnePart(code, kShape, flag);
    s->Parts()->push_back(glyphfile::ContourFromSvgPath(kShape, 0, flag));
    return s;
  };
  const Case cases[] = {
      {"part not flagged", OnePart(kWholeCode, kShape, 0), OnePart(0, kReference, 0)},
      {"edited stroke with two parts", twoParts(kWholeCode, 1), OnePart(0, kReference, 0)},
      {"replacement with two parts", OnePart(kWholeCode, kShape, 1), twoParts(0, 0)},
      {"no replacement", OnePart(kWholeCode, kShape, 1), boost::shared_ptr<TS_Stroke>()},
  };
  for (const Case& c : cases) {
    auto glyph = boost::make_shared<TS_Glyph>();
    glyph->Strokes()->push_back(StrokeOf(kWholeCode, "M 200 200 L 400 200 L 400 400 L 200 400 Z"));
    const std::string before = PathOf(*glyph->Strokes()->front());
    EXPECT_EQ(WholeReplace(glyph, c.edited, c.replacement), 0) << c.name;
    TSS_Vorlane(glyph, c.edited, c.replacement);
    EXPECT_EQ(PathOf(*glyph->Strokes()->front()), before) << c.name;
  }
}

}  // namespace
