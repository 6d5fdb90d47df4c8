// The bar end reform on the bundled real glyphs: every stroke's own head and
// tail pieces are reformed back onto its outline at the matching key point.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledStrokes.h"

#include "analysis/StrokeDismantler.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"
#include "reform/StrokeEndFitter.h"

namespace {

// The largest distance between a record's end and the next record's start.
int LargestJoinGap(const RecordContour& c) {
  int worst = 0;
  for (size_t i = 0; i < c.size(); ++i) {
    const Point16 a = c[i].EndPoint(), b = c[(i + 1) % c.size()].P(0);
    worst = std::max(worst, std::max(std::abs(a.X() - b.X()), std::abs(a.Y() - b.Y())));
  }
  return worst;
}

std::vector<Point2d> Samples(const RecordContour& c) {
  std::vector<Point2d> pts;
  for (const CurveRecord& r : c) {
    std::vector<Point2d> s;
    r.Sample(s, 0.05);
    pts.insert(pts.end(), s.begin(), s.end());
  }
  return pts;
}

using Chord = std::pair<Point2d, Point2d>;

// The outline as short chords along its records.
std::vector<Chord> Chords(const RecordContour& c) {
  std::vector<Chord> chords;
  for (const CurveRecord& r : c) {
    std::vector<Point2d> s;
    r.Sample(s, 0.02);
    for (size_t i = 1; i < s.size(); ++i) chords.push_back({s[i - 1], s[i]});
  }
  return chords;
}

// The distance from p to the chords; once it is within near, the first
// such distance found.
double DistanceTo(const std::vector<Chord>& chords, Point2d p, double near) {
  double best = 1e18;
  for (const Chord& c : chords) {
    const double dx = c.second.x - c.first.x, dy = c.second.y - c.first.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - c.first.x) * dx + (p.y - c.first.y) * dy) / len2 : 0;
    t = std::max(0.0, std::min(1.0, t));
    best = std::min(best, std::hypot(p.x - c.first.x - t * dx, p.y - c.first.y - t * dy));
    if (best < near) break;
  }
  return best;
}

// What a self-reform must keep to: how far the result reaches beyond the
// box of the outline and the piece together, and how far from the result
// the farthest point of the body lies (the outline farther than 40 from
// the piece, which no trim or fit of the end may touch), where it lies
// farther than 3.
struct EndReformReach {
  double beyond = 0;
  double bodyLost = 0;
};

EndReformReach MeasureEndReform(const RecordContour& outline, const RecordContour& piece,
                                const RecordContour& result) {
  double left = 1e18, top = 1e18, right = -1e18, bottom = -1e18;
  for (const RecordContour* c : {&outline, &piece}) {
    for (const Point2d& p : Samples(*c)) {
      left = std::min(left, p.x), top = std::min(top, p.y);
      right = std::max(right, p.x), bottom = std::max(bottom, p.y);
    }
  }
  EndReformReach reach;
  for (const Point2d& p : Samples(result)) {
    reach.beyond = std::max({reach.beyond, left - p.x, top - p.y, p.x - right, p.y - bottom});
  }
  const std::vector<Chord> pieceChords = Chords(piece), resultChords = Chords(result);
  for (const Point2d& p : Samples(outline)) {
    if (DistanceTo(pieceChords, p, 40) < 40) continue;
    reach.bodyLost = std::max(reach.bodyLost, DistanceTo(resultChords, p, 3));
  }
  return reach;
}

}  // namespace

// A reform that reports failure leaves the outline as it was; one that
// succeeds leaves an outline of at least three records. The splices do not
// close what they build (the reform run closes gaps afterwards), so the
// shares pin what the reform achieves today: 4722 of 4730 ends reformed,
// 4270 of those with no join gap above 2.
TEST(RealStrokeBarEnd, OwnEndsReformBackOntoTheirOutline) {
  StrokeKeyPointMap map;
  CurveTool::LoadStrokeKeyPoints(BundledTemplatePath(), &map);
  ASSERT_FALSE(map.empty());
  int ends = 0, reformed = 0, closed = 0, lostBody = 0;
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
      RecordContour tpl = *pieces[p], glyphOutline = outline;
      StrokeEndFitter fitter;
      fitter.SetRecords(&tpl);
      fitter.SetGlyphAndClass(&glyphOutline, cls);
      const Point16 key = isHead ? keys.front() : keys.back();
      if (!fitter.ReformBarEnd(isHead, key)) {
        ASSERT_EQ(glyphOutline.size(), outline.size()) << file << " class " << cls;
        continue;
      }
      ++reformed;
      ASSERT_GE(glyphOutline.size(), 3u) << file << " class " << cls;
      if (LargestJoinGap(glyphOutline) <= 2) ++closed;
      const EndReformReach reach = MeasureEndReform(outline, *pieces[p], glyphOutline);
      EXPECT_LE(reach.beyond, 50) << file << " class " << cls << (isHead ? " head" : " tail");
      if (reach.bodyLost > 3) ++lostBody;
    }
  });
  EXPECT_GE(reformed * 100, ends * 99) << reformed << " of " << ends;
  EXPECT_GE(closed * 100, reformed * 85) << closed << " of " << reformed;
  // Where the dismantled end covers most of the stroke, a few reforms still
  // move part of its body.
  EXPECT_LE(lostBody, 15) << lostBody << " of " << reformed;
}

// Real strokes whose own end, reformed back, ran far off the glyph (a fit
// through nearly coincident or nearly collinear anchors stretched it to
// y = 2156 and 2891) or kept the wrong side of its cuts and dropped the
// stroke's head (tests/data/end-reform-strokes.txt). The result stays by
// the outline and keeps the body.
TEST(RealStrokeBarEnd, ReformStaysByTheOutlineAndKeepsTheBody) {
  StrokeKeyPointMap map;
  CurveTool::LoadStrokeKeyPoints(BundledTemplatePath(), &map);
  ASSERT_FALSE(map.empty());
  const std::string path = std::string(VORLANE_SOURCE_DIR) + "/tests/data/end-reform-strokes.txt";
  std::ifstream list(path);
  ASSERT_TRUE(list) << path;
  int cases = 0;
  std::string line;
  while (std::getline(list, line)) {
    if (line.empty() || line[0] == '#') continue;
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
    const int wanted = isHead ? kPieceStart : kPieceEnd;
    for (size_t p = 0; p < pieces.size() && p < kinds.size(); ++p) {
      if (kinds[p] != wanted) continue;
      ++cases;
      RecordContour tpl = *pieces[p], reformed = outline;
      StrokeEndFitter fitter;
      fitter.SetRecords(&tpl);
      fitter.SetGlyphAndClass(&reformed, cls);
      const std::vector<Point16>& keys = dismantler.MatchedKeyPoints();
      fitter.ReformBarEnd(isHead, isHead ? keys.front() : keys.back());
      const EndReformReach reach = MeasureEndReform(outline, *pieces[p], reformed);
      EXPECT_LE(reach.beyond, 50) << where;
      EXPECT_LE(reach.bodyLost, 3) << where;
    }
    CurveTool::DeleteOwnedVectors(&pieces);
  }
  EXPECT_EQ(cases, 3);
}
