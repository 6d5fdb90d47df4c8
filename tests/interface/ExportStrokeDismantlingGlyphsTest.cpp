// Every stroke of the bundled real glyphs through the dismantling export.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "BundledGlyphs.h"

#include "analysis/StrokeDismantler.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "interface/ModuleState.h"
#include "interface/ModuleTemplates.h"
#include "kernel/CurveTool.h"
#include "tools/survey/StrokeMeasures.h"
#include "vorlane/vorlane.h"

namespace {

using measures::IsClosed;
using PartList = measures::PartList;

// The counts of each part kind, when the codes are in the export's order.
bool CodesInOrder(const std::vector<int>& codes, int& heads, int& tails, int& turns, int& hooks) {
  measures::PartCounts c;
  const bool inOrder = measures::CodesInOrder(codes, c);
  heads = c.heads;
  tails = c.tails;
  turns = c.turns;
  hooks = c.hooks;
  return inOrder;
}

struct ClassTally {
  int strokes = 0;
  int matched = 0;   // the key points were placed
  int anyPart = 0;   // at least one part was cut
  int complete = 0;  // every part the template asks for was cut
};

class ExportStrokeDismantlingGlyphs : public ModuleTemplatesTest {
 protected:
  void SetUp() override {
    ModuleTemplatesTest::SetUp();
    InstallBundledTemplates();
  }
};

}  // namespace

TEST_F(ExportStrokeDismantlingGlyphs, EveryBundledStrokeGivesClosedPartsInOrder) {
  ASSERT_FALSE(ModuleKeyPointMap()->empty());
  const std::vector<std::string> files = BundledGlyphFiles();
  ASSERT_FALSE(files.empty());

  std::map<int, ClassTally> tally;
  for (const std::string& file : files) {
    for (const auto& glyph : glyphfile::ReadGlyphFile(file)) {
      int index = 0;
      for (const auto& stroke : *glyph->Strokes()) {
        const std::string where = file + " stroke " + std::to_string(index++);
        const boost::shared_ptr<TS_Contour> outline = *stroke->Outline();
        const int strokeClass = static_cast<int>(stroke->Code() >> 8);
        ClassTally& t = tally[strokeClass];
        ++t.strokes;

        PartList parts;
        TSS_StrokeDismantling(outline, &parts);
        std::vector<int> codes;
        for (const auto& part : parts) {
          codes.push_back(part->Code());
          EXPECT_TRUE(IsClosed(*part)) << where << " part " << part->Code() << ": "
                                       << glyphfile::SvgPathFromContour(*part);
        }
        int heads, tails, turns, hooks;
        EXPECT_TRUE(CodesInOrder(codes, heads, tails, turns, hooks)) << where;

        // The dismantler's own verdict on the key points, on a copy.
        RecordContour records;
        ContourToRecords(outline, &records);
        StrokeDismantler d(&records);
        d.SetStrokeClass(strokeClass);
        d.SetKeyPointMap(ModuleKeyPointMap());
        RecordContourList pieces;
        const int matched = d.Dismantle(&pieces);
        EXPECT_EQ(pieces.size(), static_cast<size_t>(heads + tails + turns + hooks)) << where;
        CurveTool::DeleteOwnedVectors(&pieces);
        if (!matched) {
          EXPECT_TRUE(codes.empty()) << where;
        }

        std::map<int, int> expected;
        auto entry = ModuleKeyPointMap()->find(strokeClass);
        if (entry != ModuleKeyPointMap()->end())
          CurveTool::PartCountsFromKeyPoints(&entry->second, &expected);
        // Never more of a kind than the template has room for.
        EXPECT_LE(heads, expected[0]) << where;
        EXPECT_LE(tails, expected[1]) << where;
        EXPECT_LE(hooks, expected[2]) << where;
        EXPECT_LE(turns, expected[3]) << where;

        // Traced the other way round, the stroke is rarely placed; whatever
        // is cut must still come out closed and in order.
        RecordContour reversed;
        for (auto it = records.rbegin(); it != records.rend(); ++it) {
          CurveRecord r = *it;
          it->ReverseInto(r);
          reversed.push_back(r);
        }
        auto backward = boost::make_shared<TS_Contour>();
        RecordsToContour(&reversed, backward);
        backward->SetCode(outline->Code());
        PartList backwardParts;
        TSS_StrokeDismantling(backward, &backwardParts);
        std::vector<int> backwardCodes;
        for (const auto& part : backwardParts) {
          backwardCodes.push_back(part->Code());
          EXPECT_TRUE(IsClosed(*part)) << where << " reversed, part " << part->Code();
        }
        int h, tl, tu, ho;
        EXPECT_TRUE(CodesInOrder(backwardCodes, h, tl, tu, ho)) << where << " reversed";

        t.matched += matched;
        t.anyPart += codes.empty() ? 0 : 1;
        t.complete += (matched && heads == expected[0] && tails == expected[1] && hooks == expected[2] &&
                       turns == expected[3])
                          ? 1
                          : 0;
      }
    }
  }

  // The share per class, for the record (not a figure to hold the code to).
  ClassTally all;
  std::printf("class  strokes  matched  any part  complete\n");
  for (const auto& [strokeClass, t] : tally) {
    std::printf("%5d  %7d  %6.1f%%  %7.1f%%  %7.1f%%\n", strokeClass, t.strokes, 100.0 * t.matched / t.strokes,
                100.0 * t.anyPart / t.strokes, 100.0 * t.complete / t.strokes);
    all.strokes += t.strokes;
    all.matched += t.matched;
    all.anyPart += t.anyPart;
    all.complete += t.complete;
  }
  std::printf("  all  %7d  %6.1f%%  %7.1f%%  %7.1f%%\n", all.strokes, 100.0 * all.matched / all.strokes,
              100.0 * all.anyPart / all.strokes, 100.0 * all.complete / all.strokes);
}
