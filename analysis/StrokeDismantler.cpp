// The dismantler object, key-point matching, the arc lengths between key
// points, the end-cut length and the clean-up of a piece.

#include "analysis/StrokeDismantler.h"

#include <algorithm>

#include "kernel/CurveTool.h"
#include "kernel/Numeric.h"

namespace {

// The template of a class, or null when the table has none.
const std::vector<Point16>* TemplateOf(const StrokeKeyPointMap* map, int strokeClass) {
  if (map == nullptr || map->empty()) return nullptr;
  auto it = map->find(strokeClass);
  if (it == map->end() || it->second.empty()) return nullptr;
  return &it->second;
}

}  // namespace

StrokeDismantler::StrokeDismantler() : StrokeDismantler(nullptr) {}

StrokeDismantler::StrokeDismantler(RecordContour* outline)
    : outline_(outline),
      cutWidth_(75.0),
      hookCutLength_(65.0),
      endCheck_(1),
      keyPointMap_(nullptr),
      templateKeyPoints_(nullptr),
      strokeClass_(0),
      box_() {}

void StrokeDismantler::GetPieceKinds(std::vector<int>& kinds) const {
  kinds.insert(kinds.end(), pieceKinds_.begin(), pieceKinds_.end());
}

void StrokeDismantler::GetJunctionPoints(std::vector<Point16>& points) const {
  points = junctionPoints_;
}

int StrokeDismantler::RecordStartingAt(Point16 p) const {
  int index = -1;
  ContourAnalyzer analyzer;
  if (!analyzer.FindRecordByStart(outline_, p, index)) return -1;
  return index;
}

int StrokeDismantler::FindEndKeyPointRecords(int& first, int& last) const {
  if (matchedKeyPoints_.size() < 2 || templateKeyPoints_ == nullptr ||
      matchedKeyPoints_.size() != templateKeyPoints_->size())
    return 0;
  const int a = RecordStartingAt(matchedKeyPoints_.front());
  const int b = RecordStartingAt(matchedKeyPoints_.back());
  if (a < 0 || b < 0) return 0;
  first = a;
  last = b;
  return 1;
}

int StrokeDismantler::MatchKeyPoints(int strokeClass) {
  const std::vector<Point16>* kp = TemplateOf(keyPointMap_, strokeClass);
  if (kp == nullptr || kp->empty() || outline_ == nullptr) return 0;
  templateKeyPoints_ = kp;
  const size_t n = kp->size();

  ContourAnalyzer analyzer(outline_);
  analyzer.SetKeyPointMap(keyPointMap_);
  Point16 start;
  if (!analyzer.FindStrokeStart(outline_, strokeClass, start)) return 0;
  // Class 7 starts at its leftmost record, but only once a start exists.
  if (strokeClass == 7) start = Record(analyzer.FindLeftmostRecord()).P(0);

  int startRecord = 0;
  if (analyzer.FindRecordByStart(outline_, start, startRecord)) analyzer.RotateStart(startRecord);
  matchedKeyPoints_.push_back(start);

  int from = 1;
  if (n > 2) {
    std::vector<Point16> corners;
    analyzer.FindStrokeCorners(strokeClass, corners);
    if (!corners.empty()) {
      int last = 0;
      if (analyzer.FindRecordByStart(outline_, corners.back(), last)) from = last;
      matchedKeyPoints_.insert(matchedKeyPoints_.end(), corners.begin(), corners.end());
    }
  }

  Point16 end;
  if (!analyzer.FindStrokeEnd(outline_, strokeClass, from, start, end)) return 0;
  matchedKeyPoints_.push_back(end);
  if (matchedKeyPoints_.size() != n) return 0;

  KeyPointArcLengths(arcLengths_);
  // An arc this short means the outline measure went astray (points on the
  // same record): the straight distances are the better guide.
  const bool tooShort =
      std::any_of(arcLengths_.begin(), arcLengths_.end(), [](double l) { return l < 5; });
  if (tooShort) {
    arcLengths_.clear();
    for (size_t i = 0; i + 1 < matchedKeyPoints_.size(); ++i)
      arcLengths_.push_back(CurveTool::Distance16(matchedKeyPoints_[i], matchedKeyPoints_[i + 1]));
  }
  return n == arcLengths_.size() + 1 ? 1 : 0;
}

void StrokeDismantler::KeyPointArcLengths(std::vector<double>& out) const {
  if (templateKeyPoints_ == nullptr || matchedKeyPoints_.size() != templateKeyPoints_->size() ||
      matchedKeyPoints_.size() < 2)
    return;
  const std::vector<Point16>& kp = *templateKeyPoints_;
  const size_t k = matchedKeyPoints_.size();
  const int first = std::max(0, RecordStartingAt(matchedKeyPoints_.front()));
  const int last = std::max(0, RecordStartingAt(matchedKeyPoints_.back()));

  // Places in pairs: each pair bounds the measure between two consecutive key
  // points. A record of -1 marks a place that could not be found.
  std::vector<CutPos> places;
  // The record that starts at the start key point is not measured.
  places.push_back(CutPos{first + 1, 0.0});
  ContourAnalyzer analyzer(outline_);
  for (size_t s = 1; s + 1 < k; ++s) {
    const int r = std::max(0, RecordStartingAt(matchedKeyPoints_[s]));
    if (CurveTool::IsClockwise16(kp[s - 1], kp[s], kp[s + 1])) {
      // The corner lies on the far flank: measure to where its normals land
      // on the measured one.
      int hit1 = 0, hit2 = 0;
      Point16 p1, p2;
      double t1 = 0.0, t2 = 0.0;
      if (analyzer.OppositePoints(r, hit1, hit2, p1, p2, t1, t2)) {
        places.push_back(CutPos{hit1, t1});
        places.push_back(CutPos{hit2, t2});
      } else {
        places.push_back(CutPos{-1, 0.0});
        places.push_back(CutPos{-1, 0.0});
      }
      continue;
    }
    double t = 0.0;
    if (BulgeSplitParam(Record(r), t)) {
      places.push_back(CutPos{r, t});
      places.push_back(CutPos{r, t});
    } else {
      places.push_back(CutPos{r, 1.0});
      places.push_back(CutPos{r, 0.0});
    }
  }
  places.push_back(CutPos{last, 1.0});

  for (size_t i = 0; i + 1 < places.size(); i += 2) {
    const CutPos a = places[i];
    const CutPos b = places[i + 1];
    if (a.record < 0 || b.record < 0) {
      // No crossing across the stroke: the straight distance between the two
      // key points stands in for the arc.
      out.push_back(CurveTool::Distance16(matchedKeyPoints_[i / 2], matchedKeyPoints_[i / 2 + 1]));
    } else {
      out.push_back(ArcLengthBetween(outline_, a, b));
    }
  }
}

double StrokeDismantler::ArcLengthBetween(const RecordContour* outline, CutPos a, CutPos b) {
  if (outline == nullptr) return 0.0;
  const int n = static_cast<int>(outline->size());
  if (b.record < 0 || b.record >= n) return 0.0;
  double sum = 0.0;
  if (a.record < b.record && a.record >= 0) {
    const CurveRecord& ra = (*outline)[static_cast<size_t>(a.record)];
    if (a.t > 0.05 && a.t < 0.95) {
      CurveRecord first, second;
      ra.SplitAt(a.t, first, second);
      sum += second.ArcLength();
    } else {
      sum += ra.ArcLength();
    }
    for (int i = a.record + 1; i < b.record; ++i) sum += (*outline)[static_cast<size_t>(i)].ArcLength();
  }
  if (b.t > 0.001 && b.t < 0.999) {
    CurveRecord first, second;
    (*outline)[static_cast<size_t>(b.record)].SplitAt(b.t, first, second);
    sum += first.ArcLength();
  }
  return sum;
}

int StrokeDismantler::BulgeSplitParam(CurveRecord record, double& t) {
  if (IsLineKind(record.Kind())) return 0;
  if (!record.IsBulgy()) return 0;
  double at = 0.0;
  record.MaxBulge(at);
  t = at;
  return 1;
}

double StrokeDismantler::SizeFormula(double x) {
  double y = -1.6914e-4 * x * x + 0.32437 * x + 23.57;
  // Short end segments get a proportionally shorter cut.
  if (y < 75) y = 0.8 * y;
  return y;
}

void StrokeDismantler::EndSegmentFlags(const std::vector<Point16>& points, int& head, int& tail) {
  head = 0;
  tail = 0;
  const size_t count = points.size();
  if (count < 3) return;
  std::vector<double> d(count, 0.0);
  double m = 0.0;
  for (size_t i = 1; i < count; ++i) {
    d[i] = CurveTool::Distance16(points[i - 1], points[i]);
    if (d[i] > m) m = d[i];
  }
  if (!(m > 0.0)) return;
  // An end segment under a quarter of the longest one is a hook.
  if (d[1] / m < 0.25) head = 1;
  if (d[count - 1] / m < 0.25) tail = 1;
}

int StrokeDismantler::CloseSmallGaps(RecordContour* piece) {
  if (piece == nullptr) return 1;
  const int n = static_cast<int>(piece->size());
  for (int i = 0; i < n; ++i) {
    const Point16 prevEnd = (*piece)[static_cast<size_t>(CyclicIndex(i - 1, n))].EndPoint();
    CurveRecord& r = (*piece)[static_cast<size_t>(i)];
    if (r.P(0) == prevEnd) continue;
    if (CurveTool::Distance16(r.P(0), prevEnd) < 2) {
      r.SetPoint(prevEnd, 0);
      continue;
    }
    return 0;
  }
  return 1;
}

void DropZeroLengthRecords(RecordContour* piece) {
  if (piece == nullptr) return;
  RecordContour kept;
  kept.reserve(piece->size());
  for (const CurveRecord& r : *piece)
    if (r.P(0) != r.EndPoint()) kept.push_back(r);
  if (kept.size() != piece->size()) piece->swap(kept);
}
