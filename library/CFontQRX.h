#pragma once
// Glyph library files (.qrx): a 26-byte header, an index of 12-byte entries
// from byte 26, and one block of 17-byte outline records per glyph, ended by
// a kind-4 record. Everything is little-endian.
//
// The reader maps a file whole and read-only and never looks past its end:
// the entry count is clamped to what the file can hold, a block or prefix
// past the end is a glyph without contours, and a record cut short by the end
// of the file ends the glyph as its end record would.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "kernel/CurveRecord.h"
#include "platform/FileMapping.h"

// A glyph library in memory: the first byte and the number of bytes that may
// be read from it.
struct QrxView {
  const uint8_t* data = nullptr;
  std::size_t size = 0;

  QrxView() = default;
  QrxView(const uint8_t* bytes, std::size_t n) : data(bytes), size(n) {}
  explicit QrxView(const platform::FileMapping& m) : data(m.Data()), size(m.Size()) {}
};

struct QrxIndexEntry {
  uint32_t code = 0;
  uint32_t offset = 0;
};

class CFontQRX {
 public:
  static constexpr std::size_t kHeaderSize = 26;
  static constexpr std::size_t kIndexEntrySize = 12;
  static constexpr std::size_t kRecordSize = 17;
  static constexpr std::size_t kPrefixItemSize = 100;
  // Header fields the reader and writer touch.
  static constexpr std::size_t kFileLengthAt = 6;
  static constexpr std::size_t kEntryCountAt = 10;
  static constexpr std::size_t kEmSizeAt = 18;
  static constexpr std::size_t kIndexWord1At = 18;  // copied into index bytes 8-9
  static constexpr std::size_t kIndexWord2At = 22;  // copied into index bytes 10-11
  static constexpr int kDefaultEmSize = 1000;

  CFontQRX();
  virtual ~CFontQRX();
  CFontQRX(const CFontQRX&) = delete;
  CFontQRX& operator=(const CFontQRX&) = delete;

  // --- Reading -----------------------------------------------------------

  // Maps the whole file read-only. When the file cannot be opened the user
  // sees "文件加载失败"; a file that opens but cannot be mapped (an empty one,
  // for instance) gives an unmapped result silently.
  static platform::FileMapping MapFile(const std::string& path);
  // Unmaps a view; the mapping holds nothing afterwards.
  static void UnmapFile(platform::FileMapping* view);

  // Appends the closed contours of the glyph block at block, of which
  // bytesLeft bytes lie inside the file, in disk point order. Returns the
  // list's size afterwards. A null block appends nothing.
  static int ParseGlyph(const uint8_t* block, std::size_t bytesLeft, RecordContourList* list);
  // ParseGlyph of the block at offset in view; an offset past the end is a
  // glyph without contours.
  static int ParseGlyphAt(QrxView view, uint32_t offset, RecordContourList* list);

  // Maps the library, parses the first block whose code is code into list
  // and unmaps. 0 only when the file cannot be mapped; an absent code gives 1
  // and leaves the list alone.
  static int LoadGlyph(const std::string& path, uint32_t code, RecordContourList* list);
  // The same lookup in a mapped library: 1 when found and parsed, 0 for a
  // null view or an absent code.
  static int FindGlyph(QrxView view, uint32_t code, RecordContourList* list);

  // Number of index entries the file really holds: the header's count
  // clamped to the entries that fit; 0 for a file shorter than its header.
  static uint32_t EntryCount(QrxView view);
  // Entry i, for i below EntryCount(view).
  static QrxIndexEntry IndexEntry(QrxView view, uint32_t i);
  // The em size of the header; 0 or less (or no header) reads as 1000.
  static int EmSize(QrxView view);

  // Disk order keeps a cubic as start, first control, end, second control;
  // exchanging P2 and P3 of every kind-2 record gives the working order (and
  // back again).
  static void ReorderCubicPoints(RecordContourList* list);
  // Deletes every contour and empties the list. Returns 1.
  static int FreeContours(RecordContourList* list);

  // --- Stroke label file (CFontQRXLabels.cpp) -------------------------------

  // Rewrites the label file (one line per glyph: its code in hexadecimal,
  // then one label per contour, separated by single blanks) in the index
  // order of the library at libraryPath, giving every contour that encloses
  // others the label 78 and the contours it encloses 77. A code the library
  // lacks is dropped, an index entry the file lacks gets an empty line, a
  // code the index holds twice gets its line twice. Returns 1 when the file
  // was rewritten; 0 when it cannot be read, the library cannot be mapped
  // (both leave the file as it was), or writing it fails.
  static int MarkStrokeGroups(const std::string& libraryPath, const std::string& labelPath);
  // Replaces token index + 1 of line (token 0 is the glyph code; tokens lie
  // between single blanks, so two blanks in a row hold an empty one) by "77"
  // for a member and "78" otherwise. A line without that token, and a
  // negative index, leave the line unchanged.
  static void SetStrokeLabel(std::string& line, int index, bool member);

  // --- Stroke bitmaps and the classifier (CFontQRXRecognize.cpp) ----------

  // Renders every contour of every glyph of the library into the scratch
  // folder Temp beside it (in the current folder for a path without one),
  // runs the stroke classifier, which writes the label file, and removes the
  // bitmaps and the folders they emptied again. 0 when the library cannot
  // be mapped, else 1 whatever became of the bitmaps and the classifier.
  static int RecognizeStrokes(const std::string& libraryPath, const std::string& labelPath);

  // --- Writing -----------------------------------------------------------

  // Writes a library whose glyph j has code codes[j] and one contour: the
  // contour origins[j].second of source glyph origins[j].first, in disk
  // order. An origin that names no contour gives a glyph with an empty block,
  // so the count and the index stay consistent. Returns 1 when the whole
  // file was written; 0 for vectors of different lengths, a source that
  // cannot be mapped, a destination that is the source itself, one that
  // cannot be created, or a failed write.
  int WriteStrokeLibrary(const std::string& sourcePath, const std::string& destPath,
                         const std::vector<int>& codes,
                         const std::vector<std::pair<int, int>>& origins);

  // The three steps of writing a library, shared by WriteStrokeLibrary and
  // the library builder. BeginLibrary creates (or truncates) path, writes
  // header with its count set to glyphCount and room for the index;
  // AppendGlyph writes one glyph block (records as given, line kinds as 1)
  // and notes its index entry; FinishLibrary fills in the file length and
  // the index and closes the file. Each returns 1 while every write so far
  // succeeded; after a failure the file is closed and the rest return 0.
  int BeginLibrary(const std::string& path, const uint8_t header[kHeaderSize], uint32_t glyphCount);
  int AppendGlyph(uint32_t code, const RecordContourList& contours);
  int FinishLibrary();

  // Writes n bytes to the output file and counts them. 1 on success.
  int WriteBytes(const void* buffer, std::size_t n);
  // Bytes written since BeginLibrary: the offset of the next glyph block.
  uint32_t BytesWritten() const { return bytesWritten_; }

 private:
  void CloseOutput();
  int Fail();

  std::FILE* out_ = nullptr;
  uint32_t bytesWritten_ = 0;
  uint32_t declaredCount_ = 0;
  uint8_t header_[kHeaderSize] = {};
  std::vector<uint8_t> index_;
};
