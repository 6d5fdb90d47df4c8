#pragma once
// StrokeClusterBuilder: the last step of a clustering run. It groups the
// strokes of a glyph library by the label the stroke label file gives them,
// picks exemplar strokes for every label by affinity propagation on the
// stroke shape distance, and writes three files:
//   strokeCluster.qrx  beside the label file: one glyph per exemplar, its
//                      code the exemplar id (label << 8 | exemplar number),
//                      its one contour the exemplar stroke;
//   stokeFrom.txt      beside the label file: "%4d %4d %4d\n" per exemplar,
//                      id, source glyph code and contour index;
//   the cluster file   (the output path): per glyph in ascending code, its
//                      code in decimal and every stroke's new code
//                      label << 8 | number of its nearest exemplar.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "kernel/CurveRecord.h"
#include "library/StrokeShapeDistance.h"
#include "platform/FileMapping.h"

class StrokeClusterBuilder {
 public:
  // (glyph code, contour index) of a stroke of the library.
  using Origin = std::pair<int, int>;

  // A group stops with the glyph whose strokes take it past this many.
  static constexpr int kMemberCap = 400;
  // Groups this small, for which affinity propagation gives nothing, have
  // every member as an exemplar.
  static constexpr int kSmallGroup = 3;
  // The exemplar number fills the low 8 bits of an id; more exemplars would
  // reach into the label's bits, so a label keeps its first 256.
  static constexpr int kMaxExemplars = 256;
  static constexpr double kNearestStart = 1000000.0;

  // Where a run is, for a caller that shows progress: the stage ("exemplars"
  // counts labels, "relabel" glyphs) and how far through it.
  struct Progress {
    const char* stage;
    long done;
    long total;
  };
  using ProgressFn = std::function<void(const Progress&)>;

  // Seconds spent in each step of the last run.
  struct StageTimes {
    double loading = 0;     // reading member and glyph strokes
    double distances = 0;   // sampling and the distance matrices
    double affinity = 0;    // affinity propagation
    double nearest = 0;     // nearest exemplar of every stroke
    double files = 0;       // the label file read, the three files written
  };

  StrokeClusterBuilder() = default;
  ~StrokeClusterBuilder();
  StrokeClusterBuilder(const StrokeClusterBuilder&) = delete;
  StrokeClusterBuilder& operator=(const StrokeClusterBuilder&) = delete;

  void SetPaths(std::string labelPath, std::string libraryPath);
  void SetOutputPath(std::string clusterPath);
  void SetProgress(ProgressFn fn) { progress_ = std::move(fn); }

  // ReadLabelFile, BuildAllExemplars, WriteExemplarLibrary,
  // RelabelAndWrite, FreeAll. 1 when all three files were written.
  int Run();

  // Labels by glyph code from the label file; a later line for a code
  // replaces an earlier one, a token that is not a number repeats the label
  // before it (0 first). A file that cannot be read gives no labels.
  void ReadLabelFile();
  // The members of a label: every contour carrying it, glyphs in ascending
  // code, until the glyph that takes the group past kMemberCap.
  std::vector<Origin> CollectMembers(int label) const;
  void BuildAllExemplars();
  // The exemplar outlines and origins of one label (replacing earlier ones).
  void BuildExemplars(int label);
  // With no usable result and at most kSmallGroup members, every member is
  // its own exemplar.
  static void FixExemplarResult(std::vector<int>* memberResult, std::vector<int>* exemplars, int n);
  // The number of the exemplar of label nearest to stroke (the first of
  // equals); 0 when there is no stroke or the label has no exemplars.
  int NearestExemplar(const RecordContour* stroke, int label) const;
  // strokeCluster.qrx and stokeFrom.txt. 1 when both were written.
  int WriteExemplarLibrary();
  // New stroke codes and the cluster file. 1 when the file was written.
  int RelabelAndWrite();
  void FreeAll();

  const std::map<int, std::vector<int>>& Labels() const { return labels_; }
  const std::set<int>& LabelSet() const { return labelSet_; }
  const std::map<int, std::vector<Origin>>& ExemplarOrigins() const { return exemplarOrigins_; }
  const StageTimes& Times() const { return times_; }

  // The file name beside the label file: in its folder, or the current
  // folder for a label path without one.
  static std::string BesideLabelFile(const std::string& labelPath, const std::string& name);
  // The id of exemplar number of label.
  static int ExemplarId(int label, int number);

 private:
  // The contours of glyph code from the library, mapped once per run, in
  // working point order; false (nothing appended) when the library cannot
  // be mapped or lacks the code.
  bool LoadGlyph(int code, RecordContourList* list);
  bool HasExemplars(int label) const;
  void Report(const char* stage, long done, long total) const;

  std::string labelPath_, libraryPath_, clusterPath_;
  std::map<int, std::vector<int>> labels_;
  std::set<int> labelSet_;
  std::map<int, RecordContourList> exemplarOutlines_;  // owns the contours
  std::map<int, std::vector<StrokeShapeDistance::Prepared>> exemplarShapes_;
  std::map<int, std::vector<Origin>> exemplarOrigins_;

  platform::FileMapping library_;
  bool libraryOpened_ = false;
  std::map<uint32_t, uint32_t> blockOf_;  // glyph code -> block offset, first entry wins

  ProgressFn progress_;
  StageTimes times_;
};
