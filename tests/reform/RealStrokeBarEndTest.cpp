// The bar end reform on the bundled real glyphs: every stroke's own head and
// tail pieces are reformed back onto its outline at the matching key point.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledStrokes.h"

#include "analysis/StrokeDismantler.h"
#include "kernel/CurveTool.h"
#include "tools/survey/StrokeMeasures.h"

// A reform that reports failure leaves the outline as it was; one that
// succeeds leaves an outline of at least three records. The splices do not
// close what they build (the reform run closes gaps afterwards), so the
// shares pin what the reform achieves today: 4722 of 4730 ends reformed,
// 4270 of those with no join gap above 2.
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
    }
  });
  EXPECT_GE(reformed * 100, ends * 99) << reformed << " of " << ends;
  EXPECT_GE(closed * 100, reformed * 85) << closed << " of " << reformed;
}
