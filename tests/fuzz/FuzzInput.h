#pragma once
// How the fuzz targets read their bytes, and the few things every target
// needs around the engine (a template table, a scratch folder, a quiet
// message sink).
//
// Outline inputs are records of the real kinds: one kind byte and four
// points of two 16-bit little-endian words each, 17 bytes as on disk. A
// kind byte of 4 (the block end of library files) ends a contour. A kind
// byte that names no record kind is read as one of the real kinds, so no
// byte value is wasted. A coding byte in front chooses the range: the glyph
// range folds every word into -256..1280, where real outlines live; the
// full range reads words as int16. Unless the coding byte says open, each
// record starts where the one before it ends and the last ends where the
// first starts, as in every outline the host hands over.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kernel/CurveRecord.h"
#include "kernel/StrokeKeyPointMap.h"
#include "vorlane/vorlane.h"

#include <boost/shared_ptr.hpp>

class FuzzBytes {
 public:
  FuzzBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Empty() const { return pos_ >= size_; }
  size_t Left() const { return pos_ < size_ ? size_ - pos_ : 0; }
  // 0 once the bytes run out.
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Word() {
    const uint16_t lo = Byte();
    return static_cast<uint16_t>(lo | (Byte() << 8));
  }
  // Up to n bytes, as text.
  std::string Take(size_t n);
  std::string Rest() { return Take(Left()); }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

enum OutlineCoding : uint8_t {
  kCodingFullRange = 1,  // int16 words, else folded into the glyph range
  kCodingOpen = 2,       // records as read, else chained and closed
};

constexpr int kGlyphRangeMin = -256;
constexpr int kGlyphRangeMax = 1280;

// Reads contours of at most maxRecords records each until the bytes or
// maxContours run out; a record cut short by the end is dropped, and so is
// a contour left without records.
std::vector<RecordContour> ReadContours(FuzzBytes& in, uint8_t coding, size_t maxContours, size_t maxRecords);
// The first contour only (reading stops at its end).
RecordContour ReadContour(FuzzBytes& in, uint8_t coding, size_t maxRecords);
// One record, no chaining; false when the bytes run out first or the kind
// byte ends a contour.
bool ReadRecord(FuzzBytes& in, uint8_t coding, CurveRecord& record);

// The other way, for seeds: glyph-range coding of records and contours.
void WriteRecord(const CurveRecord& record, std::vector<uint8_t>& out);
void WriteContour(const RecordContour& contour, std::vector<uint8_t>& out);
void WriteContourEnd(std::vector<uint8_t>& out);
void WriteWord(uint16_t w, std::vector<uint8_t>& out);

// Every record starts where the one before it ends (ContourAnalyzer::IsClosed
// without its message).
bool RecordsClosed(const RecordContour& contour);
// Where the first gap of an open contour lies, for the check's message.
std::string FirstGap(const RecordContour& contour);
// Whether r1.PointAt(t1) and r2.PointAt(t2) lie within tol of each other.
double PointGap(const CurveRecord& r1, double t1, const CurveRecord& r2, double t2);

// The bundled template table, read once; the classes it holds, sorted.
StrokeKeyPointMap* FuzzTemplateTable();
const std::vector<int>& FuzzTemplateClasses();
// The bundled template file's path.
std::string FuzzTemplatePath();

// A folder of this process for files the targets must write (removed at
// exit), and a file in it holding bytes.
const std::string& FuzzScratchDir();
std::string WriteScratchFile(const std::string& name, const void* data, size_t size);

// Silences the library's messages for the rest of the process: a fuzz run
// would print one per open contour.
void QuietMessages();

// A host contour of the records in the identity frame, in the host's point
// layout, with each record's own kind (the host may hand over any kind).
boost::shared_ptr<TS_Contour> HostContour(const RecordContour& records, int code);

// A stroke class from one input byte: the classes of the bundled table
// first, then any class at all (most of which the table lacks).
int FuzzStrokeClass(uint8_t byte);

// The module's template table holds the bundled templates while one of
// these lives, and what it held before afterwards, so a replay leaves the
// test process as it found it.
class BundledModuleTemplates {
 public:
  BundledModuleTemplates();
  ~BundledModuleTemplates();
  BundledModuleTemplates(const BundledModuleTemplates&) = delete;
  BundledModuleTemplates& operator=(const BundledModuleTemplates&) = delete;

 private:
  StrokeKeyPointMap saved_;
};
