#pragma once
// Stroke weight change: every record of a contour, or of a run of its
// records, moves sideways by a fixed distance, to one side to thicken the
// stroke and to the other to thin it. Each record is offset as a polyline
// of offset points and refitted; the moved records are then joined again at
// the corners. Long bulgy cubics are halved before offsetting, because one
// cubic cannot follow the offset of a strongly curved long arc, and merged
// again afterwards.

#include <memory>
#include <vector>

#include "kernel/CurveRecord.h"
#include "kernel/PublicFunction.h"
#include "vorlane/Point2d.h"

class BoldThinCircle : public PublicFunction {
 public:
  // One offset point list per record; the array owns its lists.
  using PointListArray = std::vector<std::unique_ptr<std::vector<Point2d>>>;

  // bold 1 thickens a stroke outline (which runs with the clockwise normal
  // pointing into the stroke), 0 thins it. A quadratic is held as the cubic
  // that traces it, so it is offset as a curve.
  BoldThinCircle(const std::vector<CurveRecord>& contour, double distance, int bold);
  ~BoldThinCircle() override;

  // The offset closed contour, appended to out as integer records; nothing
  // for fewer than 2 records.
  void OffsetContour(std::vector<CurveRecord>& out);
  // Records first .. last - 1 offset as an open run and appended to out; the
  // run's end then snaps onto the record after it when that is an
  // axis-parallel line. Nothing for fewer than 2 records or a range outside
  // the contour.
  void OffsetSegmentRange(int first, int last, std::vector<CurveRecord>& out);

  // The offset points of a cubic, one per step of the curve long enough to
  // give the offset a doubled area of at least 1, then the offset end.
  void OffsetCurvePoints(const CurveRecordD& cubic, std::vector<Point2d>& points);
  // One record per point list: cubics refitted, other records the line from
  // the first to the last point.
  void RebuildSegments(const PointListArray& lists, std::vector<CurveRecordD>& rebuilt,
                       const std::vector<CurveRecordD>& preSplit);
  // cubic becomes its first half, second receives the second half.
  void SplitCurveInHalf(CurveRecordD& cubic, CurveRecordD& second);
  // One cubic fitted through both records, into first.
  void MergeSegmentPair(CurveRecordD& first, const CurveRecordD& second);
  void FreePointLists(PointListArray& lists);
  static Point2d SegmentEndPoint(const CurveRecordD& rec);
  static double DoubledTriangleArea(double x1, double y1, double x2, double y2, double x3, double y3);
  // The record with its points rounded (add one half, truncate).
  static CurveRecord RoundedRecord(const CurveRecordD& rec);
  // A cubic (or the fitter's fallback line) through points into rec; false,
  // rec untouched, for fewer than the 4 points the fitter needs.
  static bool FitInto(const std::vector<Point2d>& points, CurveRecordD& rec);

  // Split flags carried through the joining: the first half of a split
  // cubic, its second half, and everything else (join lines included).
  static constexpr int kWholeRecord = 0;
  static constexpr int kFirstHalf = 1;
  static constexpr int kSecondHalf = 2;

  // --- Joining the moved records at their corners.

  // Snaps tiny gaps and the seams of split cubics, trims records that
  // cross once, closes other corners with a mitre; kept join lines follow
  // the record they start from. 1 after joining; 0, nothing changed, when
  // records and starts differ in length. flags, when given, holds one value
  // per record and follows the records through the joining (join lines get
  // 0).
  int JoinCorners(std::vector<CurveRecordD>& records, const std::vector<Point2d>& starts, int closed,
                  std::vector<int>* flags = nullptr);
  // 1 when the join line is absorbed into the kept record (a when keepFirst,
  // else b) by a refit that stays close to both; 0, nothing changed, else.
  int TryMergeSegments(CurveRecordD& a, CurveRecordD& b, int keepFirst);
  // a ends and b starts at the crossing, with integer coordinates.
  void TrimSegmentsAt(CurveRecordD& a, CurveRecordD& b, double tA, double tB);
  // The first record whose start is nearest to (x, y); 0 for none.
  int NearestSegmentByStart(double x, double y, const std::vector<CurveRecordD>& records);
  // The joining by extended samples, used when JoinCorners refuses.
  void JoinOpenRun(std::vector<CurveRecordD>& records);
  void JoinClosedContour(std::vector<CurveRecordD>& records);
  // The smallest distance between a's end region and b's start region of
  // two extended sample lists, with its indices.
  double FindClosestSamples(const std::vector<Point2d>& a, const std::vector<Point2d>& b, int& i, int& j);
  // The same between a's start region and b's end region.
  double FindClosestSamplesClosing(const std::vector<Point2d>& a, const std::vector<Point2d>& b, int& i, int& j);

 private:
  // The offset and joined records first .. last - 1, before rounding.
  void OffsetRecords(int first, int last, bool closed, std::vector<CurveRecordD>& result);
  // Joins the corner between prev and cur by extended samples; closing
  // selects the closing corner's scan and bounds.
  void JoinBySamples(CurveRecordD& prev, CurveRecordD& cur, bool closing);

  std::vector<CurveRecordD> segments;
  double distance;
  int bold;
};
