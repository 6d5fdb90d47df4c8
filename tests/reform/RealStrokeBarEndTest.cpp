// The bar end reform on the bundled real glyphs: every stroke's own head and
// tail pieces are reformed back onto its outline at the matching key point.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledGlyphs.h"
#include "BundledStrokes.h"

#include "analysis/StrokeDismantler.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"
#include "tools/survey/StrokeMeasures.h"

// A reform that reports failure leaves the outline as it was; one that
// succeeds leaves an outline of at least three records. The splices do not
// close what they build (the reform run closes gaps afterwards), so the
// shares pin what the reform achieves today: 4722 of 4730 ends reformed,
// 4270 of those with no join gap above 2. No result reaches far beyond the
// outline and the piece, and none has dropped records (a join gap the
// length of a record).
TEST(RealStrokeBarEnd, OwnEndsReformBackOntoTheirOutline) {
  StrokeKeyPointMap map;
  CurveTool::LoadStrokeKeyPoints(BundledTemplatePath(), &map);
  ASSERT_FALSE(map.empty());
  int ends = 0, reformed = 0, closed = 0;
  ForEachDismantledBundledStroke(&map, [&](const DismantledStroke& s) {
    const std::string& file = s.file;
    const RecordContour& outline = s.outline;
    const int cls = s.strokeClass;
    const RecordContourList& pieces = s.pieces;
    const std::vector<int>& kinds = s.kinds;
    const std::vector<Point16>& keys = s.keys;
    for (size_t p = 0; p < pieces.size() && p < kinds.size(); ++p) {
      if (kinds[p] != kPieceStart && kinds[p] != kPieceEnd) continue;
      if (pieces[p]->size() < 3) continue;
      const int isHead = kinds[p] == kPieceStart ? 1 : 0;
      ++ends;
      const Point16 key = isHead ? keys.front() : keys.back();
      const measures::EndReform end = measures::ReformOwnEnd(outline, cls, *pieces[p], isHead, key);
      if (!end.reformed) {
        ASSERT_EQ(end.records, outline.size()) << file << " class " << cls;
        continue;
      }
      ++reformed;
      ASSERT_GE(end.records, 3u) << file << " class " << cls;
      if (end.largestGap <= 2) ++closed;
      const std::string where = file + " class " + std::to_string(cls) + (isHead ? " head" : " tail");
      EXPECT_LE(end.beyond, measures::kFarBeyondBoxes) << where;
      EXPECT_LT(end.largestGap, measures::kDroppedRecordGap) << where;
    }
  });
  EXPECT_GE(reformed * 100, ends * 99) << reformed << " of " << ends;
  EXPECT_GE(closed * 100, reformed * 85) << closed << " of " << reformed;
}

// Real strokes whose own end, reformed back, ran far off the glyph (a fit
// through nearly coincident or nearly collinear anchors stretched it to
// y = 2156 and 2891) or kept the wrong side of its cuts and dropped the
// stroke's head (tests/data/end-reform-strokes.txt). The result stays by
// the outline and the piece and keeps all its records.
TEST(RealStrokeBarEnd, ReformStaysByTheOutlineAndKeepsItsRecords) {
  StrokeKeyPointMap map;
  CurveTool::LoadStrokeKeyPoints(BundledTemplatePath(), &map);
  ASSERT_FALSE(map.empty());
  int cases = 0;
  for (const std::string& line : TestDataLines("end-reform-strokes.txt")) {
    std::istringstream fields(line);
    std::string code, character, end, svg;
    int index = 0;
    uint32_t strokeCode = 0;
    fields >> code >> character >> index >> end >> strokeCode;
    std::getline(fields, svg);
    const std::string where = code + " stroke " + std::to_string(index) + " " + end;
    RecordContour outline;
    ContourToRecords(glyphfile::ContourFromSvgPath(svg), &outline);
    const int cls = StrokeClassOf(strokeCode);
    StrokeDismantler dismantler(&outline);
    dismantler.SetStrokeClass(cls);
    dismantler.SetKeyPointMap(&map);
    RecordContourList pieces;
    ASSERT_TRUE(dismantler.Dismantle(&pieces)) << where;
    std::vector<int> kinds;
    dismantler.GetPieceKinds(kinds);
    const int isHead = end == "head" ? 1 : 0;
    const std::vector<Point16>& keys = dismantler.MatchedKeyPoints();
    for (size_t p = 0; p < pieces.size() && p < kinds.size(); ++p) {
      if (kinds[p] != (isHead ? kPieceStart : kPieceEnd)) continue;
      ++cases;
      const measures::EndReform reform =
          measures::ReformOwnEnd(outline, cls, *pieces[p], isHead, isHead ? keys.front() : keys.back());
      EXPECT_LE(reform.beyond, measures::kFarBeyondBoxes) << where;
      EXPECT_LT(reform.largestGap, measures::kDroppedRecordGap) << where;
    }
    CurveTool::DeleteOwnedVectors(&pieces);
  }
  EXPECT_EQ(cases, 3);
}
