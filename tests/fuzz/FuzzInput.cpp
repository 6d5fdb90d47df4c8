/*
 * Decodes raw fuzz bytes into curve records and contours, encodes records back for seeds, and
 * holds the process-wide state that targets share. ReadRecord and ReadContours both go through
 * ReadOne, which takes either one end byte or a whole record; Chain then joins and closes the
 * contour unless the coding byte says open. The template table, its class list and the scratch
 * folder are each built on first use and kept until the process ends. FuzzStrokeClass rests on the
 * class list, and BundledModuleTemplates on the table.
 */
#include "FuzzInput.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "FuzzTarget.h"
#include <boost/make_shared.hpp>

#include "interface/ModuleState.h"
#include "kernel/CurveTool.h"
#include "platform/MessageSink.h"

// Built on the first call, so it exists even for a caller that runs during static initialization
// of another source file.
std::map<std::string, FuzzTargetFn>& FuzzTargets() {
  static std::map<std::string, FuzzTargetFn> targets;
  return targets;
}

// Under libFuzzer the abort counts as a crash, so the input is kept. Elsewhere the exception lets
// the replay report the input and go on to the next.
void FuzzCheckFailed(const char* file, int line, const std::string& what) {
  const std::string text = std::string(file) + ":" + std::to_string(line) + ": " + what;
#ifdef VORLANE_LIBFUZZER
  std::cerr << "fuzz check failed: " << text << std::endl;
  std::abort();
#else
  throw FuzzCheckFailure(text);
#endif
}

std::string FuzzBytes::Take(size_t n) {
  n = std::min(n, Left());
  std::string s(reinterpret_cast<const char*>(data_ + pos_), n);
  pos_ += n;
  return s;
}

namespace {

// The kinds a record can have: lines, cubic, quadratic, tied curves.
constexpr uint8_t kRecordKinds[] = {1, 2, 3, 5, 6, 7, 8, 9, 10, 12, 13, 14};
constexpr size_t kKindCount = sizeof kRecordKinds / sizeof kRecordKinds[0];
constexpr int kGlyphRangeSpan = kGlyphRangeMax - kGlyphRangeMin + 1;

// Real kinds map to themselves; other bytes pick by remainder. With 12 kinds, byte 200 gives index
// 8, which is kind 10.
uint8_t RecordKind(uint8_t byte) {
  if (std::find(kRecordKinds, kRecordKinds + kKindCount, byte) != kRecordKinds + kKindCount) return byte;
  return kRecordKinds[byte % kKindCount];
}

int Coordinate(uint16_t word, uint8_t coding) {
  if (coding & kCodingFullRange) return static_cast<int16_t>(word);
  // The span is 1537, so word 0 gives -256, 1536 gives 1280, and 1537 wraps to -256 again.
  return kGlyphRangeMin + word % kGlyphRangeSpan;
}

// The point a record ends on, as the conversions read it: P1 for lines, P2
// for quadratics, P3 for every other kind.
int EndIndex(uint8_t kind) {
  if (IsLineKind(kind)) return 1;
  return kind == kKindQuadratic ? 2 : 3;
}

// Moves only starts, except for the last record, whose end goes onto the first start. Control
// points stay put, and a lone record ends up starting and ending on the same point.
void Chain(RecordContour& contour) {
  for (size_t i = 1; i < contour.size(); ++i)
    contour[i].SetPoint(contour[i - 1].P(EndIndex(contour[i - 1].Kind())), 0);
  if (!contour.empty()) contour.back().SetPoint(contour.front().P(0), EndIndex(contour.back().Kind()));
}

// 0: a record; 1: the contour ended; 2: the bytes ran out.
int ReadOne(FuzzBytes& in, uint8_t coding, CurveRecord& record) {
  if (in.Empty()) return 2;
  const uint8_t kindByte = in.Byte();
  if (kindByte == kKindBlockEnd) return 1;
  // Checked before any word is read, because Byte() gives zeros past the end and would make up
  // points. Draining the rest leaves nothing for a later read to mistake for a record.
  if (in.Left() < 16) {
    in.Take(in.Left());
    return 2;
  }
  Point16 p[4];
  for (int i = 0; i < 4; ++i) {
    // x is read in its own statement because C++ leaves the order of argument evaluation open, and
    // x comes first in the bytes.
    const int x = Coordinate(in.Word(), coding);
    p[i] = Point16(x, Coordinate(in.Word(), coding));
  }
  record = CurveRecord(RecordKind(kindByte), p[0], p[1], p[2], p[3]);
  return 0;
}

}  // namespace

bool ReadRecord(FuzzBytes& in, uint8_t coding, CurveRecord& record) { return ReadOne(in, coding, record) == 0; }

std::vector<RecordContour> ReadContours(FuzzBytes& in, uint8_t coding, size_t maxContours, size_t maxRecords) {
  std::vector<RecordContour> contours;
  RecordContour current;
  auto finish = [&]() {
    if (current.empty()) return;
    if (!(coding & kCodingOpen)) Chain(current);
    contours.push_back(std::move(current));
    // A moved-from vector has unspecified contents, so it is cleared before the next contour.
    current.clear();
  };
  while (contours.size() < maxContours) {
    CurveRecord r;
    const int got = ReadOne(in, coding, r);
    if (got == 2) break;
    // A record that arrives when the contour is full starts the next one. If that was the last
    // contour allowed, the record is consumed and dropped.
    if (got == 1 || current.size() >= maxRecords) finish();
    if (got == 0 && contours.size() < maxContours) current.push_back(r);
  }
  // The last contour needs no end byte.
  if (contours.size() < maxContours) finish();
  return contours;
}

RecordContour ReadContour(FuzzBytes& in, uint8_t coding, size_t maxRecords) {
  std::vector<RecordContour> one = ReadContours(in, coding, 1, maxRecords);
  return one.empty() ? RecordContour() : std::move(one.front());
}

void WriteWord(uint16_t w, std::vector<uint8_t>& out) {
  out.push_back(static_cast<uint8_t>(w & 0xFF));
  out.push_back(static_cast<uint8_t>(w >> 8));
}

// Points survive a round trip only within the glyph range and when read without kCodingFullRange.
// The remainder is taken twice because % keeps the sign: -300 becomes -44, then 1493, and reads
// back as 1237.
void WriteRecord(const CurveRecord& record, std::vector<uint8_t>& out) {
  out.push_back(record.Kind());
  for (int i = 0; i < 4; ++i) {
    const Point16 p = record.P(i);
    // Outside the glyph range a seed point folds back into it.
    auto word = [](int v) { return static_cast<uint16_t>(((v - kGlyphRangeMin) % kGlyphRangeSpan + kGlyphRangeSpan) % kGlyphRangeSpan); };
    WriteWord(word(p.X()), out);
    WriteWord(word(p.Y()), out);
  }
}

void WriteContour(const RecordContour& contour, std::vector<uint8_t>& out) {
  for (const CurveRecord& r : contour) WriteRecord(r, out);
}

void WriteContourEnd(std::vector<uint8_t>& out) { out.push_back(kKindBlockEnd); }

// Record 0 is compared with the last one, so a lone record must end on its own start. An empty
// contour counts as closed.
bool RecordsClosed(const RecordContour& contour) {
  for (size_t i = 0; i < contour.size(); ++i) {
    const CurveRecord& prev = contour[i == 0 ? contour.size() - 1 : i - 1];
    if (contour[i].P(0) != prev.EndPoint()) return false;
  }
  return true;
}

std::string FirstGap(const RecordContour& contour) {
  for (size_t i = 0; i < contour.size(); ++i) {
    const CurveRecord& prev = contour[i == 0 ? contour.size() - 1 : i - 1];
    const Point16 end = prev.EndPoint(), start = contour[i].P(0);
    if (start != end)
      return "record " + std::to_string(i) + " of " + std::to_string(contour.size()) + " starts at (" +
             std::to_string(start.X()) + ", " + std::to_string(start.Y()) + "), the one before ends at (" +
             std::to_string(end.X()) + ", " + std::to_string(end.Y()) + ")";
  }
  return "closed";
}

// Returns the distance itself; no tolerance is applied here.
double PointGap(const CurveRecord& r1, double t1, const CurveRecord& r2, double t2) {
  const Point2d a = r1.PointAt(t1), b = r2.PointAt(t2);
  return std::hypot(a.x - b.x, a.y - b.y);
}

std::string FuzzTemplatePath() { return std::string(VORLANE_SOURCE_DIR) + "/data/vorlane/strokeKeyPt_73.txt"; }

StrokeKeyPointMap* FuzzTemplateTable() {
  // Never freed, so code running at exit can still use it.
  static StrokeKeyPointMap* table = [] {
    auto* t = new StrokeKeyPointMap;
    CurveTool::LoadStrokeKeyPoints(FuzzTemplatePath(), t);
    return t;
  }();
  return table;
}

// Input bytes index this list, so a change to the template file's classes changes what kept inputs
// mean.
const std::vector<int>& FuzzTemplateClasses() {
  static const std::vector<int> classes = [] {
    std::vector<int> c;
    for (const auto& entry : *FuzzTemplateTable()) c.push_back(entry.first);
    return c;
  }();
  return classes;
}

const std::string& FuzzScratchDir() {
  static const std::string dir = [] {
    // Memory-backed where the system has it: a fuzz run writes a file per
    // input, and a busy disk would stall it past its time limit.
    std::error_code none;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", none) ? "/dev/shm" : std::filesystem::temp_directory_path();
    std::string pattern = (base / "vorlane-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    // Only the process that made the folder removes it.
    static const pid_t owner = getpid();
    // The exit handler cannot capture, so it needs statics. This copy is built before the handler
    // is registered and so outlives it, whereas dir is already destroyed when the handler runs.
    static std::string made = pattern;
    std::atexit([] {
      // A forked child inherits the handler and would otherwise delete its parent's folder.
      if (getpid() == owner) {
        std::error_code ignored;
        std::filesystem::remove_all(made, ignored);
      }
    });
    return pattern;
  }();
  return dir;
}

std::string WriteScratchFile(const std::string& name, const void* data, size_t size) {
  const std::string path = FuzzScratchDir() + "/" + name;
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
  return path;
}

void QuietMessages() {
  platform::SetMessageSink([](const char*, void*) {}, nullptr);
}

boost::shared_ptr<TS_Contour> HostContour(const RecordContour& records, int code) {
  auto contour = boost::make_shared<TS_Contour>();
  contour->SetCode(code);
  for (const CurveRecord& r : records) {
    auto curve = boost::make_shared<TS_Curve>();
    curve->SetKind(r.Kind());
    // The host keeps every curve's end in P3: a line as start, start, end,
    // end, a quadratic as start, control, control, end.
    int from[4] = {0, 1, 2, 3};
    if (IsLineKind(r.Kind())) {
      from[1] = 0, from[2] = 1, from[3] = 1;
    } else if (r.Kind() == kKindQuadratic) {
      from[2] = 1, from[3] = 2;
    }
    // from[i] is the record point for host slot i: a line from (10, 20) to (50, 20) fills the
    // slots with (10, 20) twice, then (50, 20) twice.
    for (int i = 0; i < 4; ++i) curve->P[i] = Point2d(r.P(from[i]).X(), r.P(from[i]).Y());
    contour->AddCurve(curve);
  }
  return contour;
}

int FuzzStrokeClass(uint8_t byte) {
  const std::vector<int>& classes = FuzzTemplateClasses();
  return byte < classes.size() ? classes[byte] : byte;
}

BundledModuleTemplates::BundledModuleTemplates() {
  // The swap parks the module's table in saved_, and the destructor swaps it back. Nested objects
  // must therefore end in reverse order of creation.
  saved_.swap(*ModuleKeyPointMap());
  *ModuleKeyPointMap() = *FuzzTemplateTable();
}

BundledModuleTemplates::~BundledModuleTemplates() { saved_.swap(*ModuleKeyPointMap()); }
