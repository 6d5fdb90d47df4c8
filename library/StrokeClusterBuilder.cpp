/*
 * Clusters strokes by label and renumbers them by the exemplar they lie nearest to. Run reads the
 * labels into labels_, BuildAllExemplars fills the exemplar maps label by label,
 * WriteExemplarLibrary writes them out, and RelabelAndWrite replaces entries of labels_ with ids
 * and writes the result. The order matters: CollectMembers compares against the labels as read,
 * and relabelling needs the prepared exemplar shapes. LoadGlyph serves both passes from one
 * mapping and one table of block offsets. FreeAll empties the shared maps, so a later run starts
 * from nothing.
 */
#include "library/StrokeClusterBuilder.h"

#include <cstdio>
#include <memory>

#include "library/AffinityPropagation.h"
#include "library/CFontQRX.h"
#include "library/StrokeLabelLine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Adds the time since it was made to a stage's total when it goes.
class StageTimer {
 public:
  explicit StageTimer(double* total) : total_(total), start_(Clock::now()) {}
  // Adding the time in the destructor also counts a scope left by an early return, as in
  // LoadGlyph.
  ~StageTimer() { *total_ += std::chrono::duration<double>(Clock::now() - start_).count(); }

 private:
  double* total_;
  Clock::time_point start_;
};

// A label token as "%d" reads it; false when it does not start a number.
bool ReadLabel(const std::string& token, int* label) { return std::sscanf(token.c_str(), "%d", label) == 1; }

}  // namespace

StrokeClusterBuilder::~StrokeClusterBuilder() { FreeAll(); }

void StrokeClusterBuilder::SetPaths(std::string labelPath, std::string libraryPath) {
  labelPath_ = std::move(labelPath);
  libraryPath_ = std::move(libraryPath);
  // The mapping and the offset table belong to the old path; dropping them makes the next
  // LoadGlyph map the new library.
  library_.Reset();
  libraryOpened_ = false;
  blockOf_.clear();
}

void StrokeClusterBuilder::SetOutputPath(std::string clusterPath) { clusterPath_ = std::move(clusterPath); }

std::string StrokeClusterBuilder::BesideLabelFile(const std::string& labelPath, const std::string& name) {
  // Without a folder the label file lies in the current folder, and so do
  // the files beside it (never the filesystem root).
  const std::size_t slash = labelPath.rfind('/');
  if (slash == std::string::npos) return name;
  return labelPath.substr(0, slash + 1) + name;
}

int StrokeClusterBuilder::ExemplarId(int label, int number) {
  // Label 5 with number 3 gives 5 * 256 + 3 = 1283. The shift is done unsigned because a large
  // signed label could overflow.
  return static_cast<int>(static_cast<uint32_t>(label) << 8 | static_cast<uint32_t>(number));
}

int StrokeClusterBuilder::Run() {
  times_ = StageTimes();
  ReadLabelFile();
  BuildAllExemplars();
  // Both results are taken before they are combined, so a failed exemplar library does not keep
  // the cluster file from being written.
  const int library = WriteExemplarLibrary();
  const int cluster = RelabelAndWrite();
  FreeAll();
  library_.Reset();
  libraryOpened_ = false;
  blockOf_.clear();
  return library && cluster ? 1 : 0;
}

void StrokeClusterBuilder::Report(const char* stage, long done, long total) const {
  if (progress_) progress_(Progress{stage, done, total});
}

void StrokeClusterBuilder::ReadLabelFile() {
  StageTimer timer(&times_.files);
  labelline::ForEachLine(labelPath_, [this](uint32_t code, const std::string&, const std::vector<std::string>& tokens) {
    std::vector<int>& labels = labels_[static_cast<int>(code)];
    labels.clear();
    int label = 0;
    // Token 0 is the glyph code. Tokens "5 x 7" after it give the labels 5, 5, 7, so a label's
    // position stays its contour's index.
    for (std::size_t t = 1; t < tokens.size(); ++t) {
      int read = 0;
      if (ReadLabel(tokens[t], &read)) label = read;
      labels.push_back(label);
      labelSet_.insert(label);
    }
  });
}

std::vector<StrokeClusterBuilder::Origin> StrokeClusterBuilder::CollectMembers(int label) const {
  std::vector<Origin> members;
  for (const auto& glyph : labels_) {
    for (std::size_t i = 0; i < glyph.second.size(); ++i)
      if (glyph.second[i] == label) members.emplace_back(glyph.first, static_cast<int>(i));
    // Tested between glyphs, so no glyph is split: 395 members and a glyph adding 10 make 405 and
    // end the loop, while exactly 400 goes on.
    if (members.size() > static_cast<std::size_t>(kMemberCap)) break;
  }
  return members;
}

bool StrokeClusterBuilder::LoadGlyph(int code, RecordContourList* list) {
  StageTimer timer(&times_.loading);
  if (!libraryOpened_) {
    // One mapping serves the whole run: the library is read for every
    // member and every glyph, and a missing one is reported once.
    libraryOpened_ = true;
    library_ = CFontQRX::MapFile(libraryPath_);
    const QrxView view(library_);
    const uint32_t n = CFontQRX::EntryCount(view);
    for (uint32_t i = 0; i < n; ++i) {
      const QrxIndexEntry e = CFontQRX::IndexEntry(view, i);
      blockOf_.emplace(e.code, e.offset);
    }
  }
  const auto found = blockOf_.find(static_cast<uint32_t>(code));
  if (!library_.IsMapped() || found == blockOf_.end()) return false;
  CFontQRX::ParseGlyphAt(QrxView(library_), found->second, list);
  CFontQRX::ReorderCubicPoints(list);
  return true;
}

void StrokeClusterBuilder::BuildAllExemplars() {
  long done = 0;
  const long total = static_cast<long>(labelSet_.size());
  Report("exemplars", 0, total);
  for (int label : labelSet_) {
    BuildExemplars(label);
    Report("exemplars", ++done, total);
  }
}

void StrokeClusterBuilder::BuildExemplars(int label) {
  std::vector<Origin> members = CollectMembers(label);

  // Members of one glyph follow each other, so each glyph is parsed once.
  RecordContourList outlines, glyph;
  int loadedCode = 0;
  bool loaded = false;
  std::vector<Origin> kept;
  for (const Origin& m : members) {
    if (!loaded || loadedCode != m.first) {
      CFontQRX::FreeContours(&glyph);
      // A failed load leaves glyph empty, so the members with this code are dropped below; loaded
      // is set all the same, so the lookup is not repeated for each of them.
      LoadGlyph(m.first, &glyph);
      loaded = true;
      loadedCode = m.first;
    }
    // The label file may list more strokes than the glyph has contours. kept grows only together
    // with outlines, so an index means the same stroke in both.
    if (m.second >= static_cast<int>(glyph.size()) || glyph[m.second] == nullptr) continue;
    outlines.push_back(new RecordContour(*glyph[m.second]));
    kept.push_back(m);
  }
  CFontQRX::FreeContours(&glyph);
  const int n = static_cast<int>(outlines.size());

  std::vector<StrokeShapeDistance::Prepared> shapes;
  std::vector<SimilarityTriple> triples;
  {
    StageTimer timer(&times_.distances);
    shapes.reserve(n);
    for (const RecordContour* c : outlines) shapes.push_back(StrokeShapeDistance::Prepare(*c));
    std::vector<double> d(static_cast<std::size_t>(n) * n, 0.0);
    // The distance is taken as symmetric, so half the pairs are computed: 400 strokes take 79800
    // distances.
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j)
        d[i * n + j] = d[j * n + i] = StrokeShapeDistance::Distance(shapes[i], shapes[j]);
    triples.reserve(static_cast<std::size_t>(n) * (n > 0 ? n - 1 : 0));
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        if (i != j) triples.push_back(SimilarityTriple{double(i), double(j), -d[i * n + j]});
  }

  std::vector<int> memberResult, exemplars;
  {
    StageTimer timer(&times_.affinity);
    // The pointers refer into triples, which must not grow until the propagation has run.
    std::vector<SimilarityTriple*> pointers;
    pointers.reserve(triples.size());
    for (SimilarityTriple& t : triples) pointers.push_back(&t);
    AffinityPropagation ap;
    ap.SetSimilarities(pointers.empty() ? nullptr : pointers.data(), n);
    ap.Run(memberResult, exemplars);
  }
  FixExemplarResult(&memberResult, &exemplars, n);

  RecordContourList& chosen = exemplarOutlines_[label];
  CFontQRX::FreeContours(&chosen);
  std::vector<Origin>& origins = exemplarOrigins_[label];
  origins.clear();
  std::vector<StrokeShapeDistance::Prepared>& chosenShapes = exemplarShapes_[label];
  chosenShapes.clear();
  for (int t : exemplars) {
    if (t < 0 || t >= n) continue;
    if (static_cast<int>(origins.size()) == kMaxExemplars) break;
    // The three lists grow together, so a position in them is the exemplar number that ExemplarId
    // packs into the low byte. The outline is copied because the originals are freed below.
    chosen.push_back(new RecordContour(*outlines[t]));
    origins.push_back(kept[t]);
    chosenShapes.push_back(std::move(shapes[t]));
  }
  CFontQRX::FreeContours(&outlines);
}

void StrokeClusterBuilder::FixExemplarResult(std::vector<int>* memberResult, std::vector<int>* exemplars, int n) {
  // A larger group is left as it came, even without exemplars; HasExemplars then makes
  // RelabelAndWrite keep its labels. A group of two with an empty result becomes members 0, 1 and
  // exemplars 0, 1.
  if (n > kSmallGroup) return;
  bool usable = !memberResult->empty() && !exemplars->empty();
  for (int v : *memberResult)
    if (v < 0 || v >= n) usable = false;
  if (usable) return;
  memberResult->clear();
  exemplars->clear();
  for (int i = 0; i < n; ++i) {
    memberResult->push_back(i);
    exemplars->push_back(i);
  }
}

bool StrokeClusterBuilder::HasExemplars(int label) const {
  const auto found = exemplarShapes_.find(label);
  return found != exemplarShapes_.end() && !found->second.empty();
}

int StrokeClusterBuilder::NearestExemplar(const RecordContour* stroke, int label) const {
  // 0 is also a valid exemplar number, so a caller must ask HasExemplars first to tell the cases
  // apart.
  if (stroke == nullptr || !HasExemplars(label)) return 0;
  const std::vector<StrokeShapeDistance::Prepared>& exemplars = exemplarShapes_.at(label);
  const StrokeShapeDistance::Prepared shape = StrokeShapeDistance::Prepare(*stroke);
  // A distance of kNearestStart or more never wins, so without a closer exemplar the answer stays
  // 0.
  double best = kNearestStart;
  int nearest = 0;
  for (std::size_t i = 0; i < exemplars.size(); ++i) {
    const double d = StrokeShapeDistance::Distance(shape, exemplars[i]);
    if (d < best) {
      best = d;
      nearest = static_cast<int>(i);
    }
  }
  return nearest;
}

int StrokeClusterBuilder::WriteExemplarLibrary() {
  StageTimer timer(&times_.files);
  std::vector<int> codes;
  std::vector<std::pair<int, int>> origins;
  for (const auto& entry : exemplarOrigins_)
    for (std::size_t i = 0; i < entry.second.size(); ++i) {
      codes.push_back(ExemplarId(entry.first, static_cast<int>(i)));
      origins.push_back(entry.second[i]);
    }
  CFontQRX qrx;
  const int library =
      qrx.WriteStrokeLibrary(libraryPath_, BesideLabelFile(labelPath_, "strokeCluster.qrx"), codes, origins);

  std::FILE* from = std::fopen(BesideLabelFile(labelPath_, "stokeFrom.txt").c_str(), "w");
  if (from == nullptr) return 0;
  bool written = true;
  for (std::size_t j = 0; j < codes.size(); ++j)
    written = std::fprintf(from, "%4d %4d %4d\n", codes[j], origins[j].first, origins[j].second) > 0 && written;
  // A write that failed (a full disk) is no file written.
  if (std::fclose(from) != 0) written = false;
  return library && written ? 1 : 0;
}

int StrokeClusterBuilder::RelabelAndWrite() {
  long done = 0;
  const long total = static_cast<long>(labels_.size());
  Report("relabel", 0, total);
  for (auto& entry : labels_) {
    RecordContourList contours;
    LoadGlyph(entry.first, &contours);
    {
      StageTimer timer(&times_.nearest);
      std::vector<int>& labels = entry.second;
      // Labels beyond the glyph's contours, and those of a glyph that could not be loaded, keep
      // the value read from the file.
      for (std::size_t i = 0; i < labels.size() && i < contours.size(); ++i) {
        // A label without exemplars keeps its code as read: a number would
        // name an exemplar that is not in the library.
        if (!HasExemplars(labels[i])) continue;
        labels[i] = ExemplarId(labels[i], NearestExemplar(contours[i], labels[i]));
      }
    }
    CFontQRX::FreeContours(&contours);
    Report("relabel", ++done, total);
  }

  StageTimer timer(&times_.files);
  std::FILE* out = std::fopen(clusterPath_.c_str(), "w");
  if (out == nullptr) return 0;
  bool written = true;
  for (const auto& entry : labels_) {
    // The call stands before written, so the remaining output is still attempted after one write
    // fails.
    written = std::fprintf(out, "%d ", entry.first) > 0 && written;
    for (int label : entry.second) written = std::fprintf(out, "%d ", label) > 0 && written;
    written = std::fputc('\n', out) != EOF && written;
  }
  if (std::fclose(out) != 0) written = false;
  return written ? 1 : 0;
}

void StrokeClusterBuilder::FreeAll() {
  labels_.clear();
  labelSet_.clear();
  // The lists hold plain pointers, so the contours must be deleted before the map drops them.
  for (auto& entry : exemplarOutlines_) CFontQRX::FreeContours(&entry.second);
  exemplarOutlines_.clear();
  exemplarShapes_.clear();
  exemplarOrigins_.clear();
}
