// Cutting one stroke outline into its parts for the host: every piece the
// dismantler cuts becomes a part contour coded by what it is, and every turn
// piece gets two copies moved clear of the stroke, which the user edits and
// the reform later reads back as a triple.

#include <boost/make_shared.hpp>

#include "analysis/ContourAnalyzer.h"
#include "analysis/StrokeDismantler.h"
#include "interface/HostConversion.h"
#include "interface/ModuleState.h"
#include "kernel/CurveTool.h"
#include "vorlane/vorlane.h"

namespace {

// Part codes: head 0, tail 1, hook 2, turn pieces 3 upward in piece order.
int PartCode(int pieceKind, int middleBefore) {
  switch (pieceKind) {
    case kPieceStart:
      return 0;
    case kPieceEnd:
      return 1;
    case kPieceHook:
      return 2;
    default:
      return 3 + middleBefore;
  }
}

void AppendPart(RecordContour* records, int code, std::list<boost::shared_ptr<TS_Contour>>* parts) {
  boost::shared_ptr<TS_Contour> contour = boost::make_shared<TS_Contour>();
  RecordsToContour(records, contour);
  contour->SetCode(code);
  parts->push_back(contour);
}

}  // namespace

extern "C" VORLANE_API int TSS_StrokeDismantling(boost::shared_ptr<TS_Contour> stroke,
                                                 std::list<boost::shared_ptr<TS_Contour>>* parts) {
  if (!stroke || parts == nullptr) return 0;
  RecordContour records;
  ContourToRecords(stroke, &records);
  const int strokeClass = StrokeClassOf(static_cast<uint32_t>(stroke->Code()));

  StrokeDismantler dismantler;
  dismantler.SetRecords(&records);
  dismantler.SetStrokeClass(strokeClass);
  dismantler.SetKeyPointMap(ModuleKeyPointMap());
  RecordContourList pieces;
  dismantler.Dismantle(&pieces);
  std::vector<int> kinds;
  dismantler.GetPieceKinds(kinds);
  const size_t n = std::min(pieces.size(), kinds.size());

  // Every box and centre is taken before anything moves.
  std::vector<platform::Rect> boxes(n);
  std::vector<Point16> centres(n);
  ContourAnalyzer analyzer;
  int middleCount = 0;
  for (size_t i = 0; i < n; ++i) {
    analyzer.SetRecords(pieces[i]).BoundingBox(boxes[i]);
    centres[i] = Point16((boxes[i].left + boxes[i].right) / 2, (boxes[i].top + boxes[i].bottom) / 2);
    if (kinds[i] == kPieceMiddle) ++middleCount;
  }

  int highest = 0;
  int middleBefore = 0;
  for (size_t i = 0; i < n; ++i) {
    const int code = PartCode(kinds[i], middleBefore);
    if (kinds[i] == kPieceMiddle) ++middleBefore;
    if (code > highest) highest = code;
    AppendPart(pieces[i], code, parts);
  }

  // Copy codes climb by the number of turn pieces, so the copies of one turn
  // never collide with those of another.
  int label = highest;
  int lastDirection = -1;
  for (size_t i = 0; i < n; ++i) {
    if (kinds[i] != kPieceMiddle) continue;
    RecordContour copy;
    CurveTool::AppendRecords(pieces[i], &copy);
    Point16 displacement;
    ContourAnalyzer::PartDisplacement(centres, static_cast<int>(i), boxes[i], displacement, lastDirection);
    ContourAnalyzer mover(&copy);
    for (int c = 0; c < 2; ++c) {
      mover.Translate(displacement.X(), displacement.Y());
      label += middleCount;
      AppendPart(&copy, label, parts);
    }
  }

  CurveTool::DeleteOwnedVectors(&pieces);
  return 0;
}
