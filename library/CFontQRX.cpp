/*
 * Reads glyph outlines out of mapped glyph libraries and writes new libraries of the same layout:
 * a header, an index of codes and block offsets, then one block of curve records per glyph. A
 * lookup scans the index for a code and parses the block at its offset into heap-allocated
 * contours, which the list's holder releases with FreeContours. Writing runs in a fixed order,
 * BeginLibrary, one AppendGlyph per declared glyph, FinishLibrary, sharing the open file, the byte
 * counter and the index collected in memory. WriteStrokeLibrary joins both halves, turning single
 * contours of source glyphs into glyphs of their own.
 */
#include "library/CFontQRX.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/MessageSink.h"

// Records are copied between the file and CurveRecord byte for byte.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "glyph library records are little-endian");

namespace {

// Assembled byte by byte, so p needs no alignment; bytes 10 02 00 00 (hex) give 0x210 = 528.
uint32_t ReadLE32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

void WriteLE32(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

bool IsCurveKindOnDisk(int kind) { return kind == kKindCubic || kind == kKindQuadratic || IsTiedCurveKind(kind); }

bool IsLineOrCurveKind(int kind) { return IsLineKind(kind) || IsCurveKindOnDisk(kind); }

// Whether r, on disk, ends where its contour started: lines end at P1, every
// curve kind at P2 (a cubic keeps its end there until it is reordered).
bool ClosesAt(const CurveRecord& r, Point16 start) {
  if (IsLineKind(r.Kind())) return r.P(1) == start;
  if (IsCurveKindOnDisk(r.Kind())) return r.P(2) == start;
  return false;
}

// The records of one block, bounded by the end of the file.
class BlockRecords {
 public:
  // The division rounds down, so a partial record at the tail is not counted.
  BlockRecords(const uint8_t* first, std::size_t bytes) : first_(first), count_(bytes / CFontQRX::kRecordSize) {}
  // A record cut short by the end of the file reads as the end record.
  int KindAt(std::size_t k) const { return k < count_ ? static_cast<int>(first_[k * CFontQRX::kRecordSize]) : static_cast<int>(kKindBlockEnd); }
  CurveRecord At(std::size_t k) const {
    CurveRecord r;
    std::memcpy(static_cast<void*>(&r), first_ + k * CFontQRX::kRecordSize, CFontQRX::kRecordSize);
    return r;
  }

 private:
  const uint8_t* first_;
  std::size_t count_;
};

// Compares device and inode, so two spellings or links of one file match. When either path cannot
// be examined, as with a destination that does not exist yet, the answer is false.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa, sb;
  if (::stat(a.c_str(), &sa) != 0 || ::stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace

CFontQRX::CFontQRX() = default;

// Closes a library still being written without finishing it: its index on disk stays zeros.
CFontQRX::~CFontQRX() { CloseOutput(); }

// --- Reading ---------------------------------------------------------------

platform::FileMapping CFontQRX::MapFile(const std::string& path) {
  platform::FileMapping m = platform::FileMapping::Open(path);
  if (m.status() == platform::FileMapping::Status::kCannotOpen) platform::ShowMessage("文件加载失败");
  return m;
}

void CFontQRX::UnmapFile(platform::FileMapping* view) {
  if (view != nullptr) view->Reset();
}

// Appends the block's contours to list without clearing it, and returns the list's total size, not
// the number added. Points stay in disk order, which the closing test relies on, so
// ReorderCubicPoints has to come after parsing.
int CFontQRX::ParseGlyph(const uint8_t* block, std::size_t bytesLeft, RecordContourList* list) {
  if (list == nullptr) return 0;
  if (block == nullptr) return static_cast<int>(list->size());

  std::size_t skip = 0;
  if (bytesLeft >= 1 && block[0] == kKindPrefix) {
    if (bytesLeft < 2) return static_cast<int>(list->size());
    // The prefix is its kind byte, a count byte and that many items; one that runs past the data
    // leaves the list as it was.
    skip = 2 + kPrefixItemSize * block[1];
    if (skip > bytesLeft) return static_cast<int>(list->size());
  }
  const BlockRecords recs(block + skip, bytesLeft - skip);

  // A lone record before the end is a contour of its own, closed or not.
  if (IsLineOrCurveKind(recs.KindAt(0)) && recs.KindAt(1) == kKindBlockEnd) {
    list->push_back(new RecordContour{recs.At(0)});
    return static_cast<int>(list->size());
  }

  // Holds the contour being built, so one dropped at the end of the block is freed.
  std::unique_ptr<RecordContour> open;
  Point16 start;
  std::size_t cursor = 0;
  for (;;) {
    const int kind = recs.KindAt(cursor);
    if (kind == kKindBlockEnd) break;
    if (!open) {
      // Between contours, records that are neither line nor curve are skipped; inside an open
      // contour every kind but the end record is appended.
      if (!IsLineOrCurveKind(kind)) {
        ++cursor;
        continue;
      }
      open.reset(new RecordContour{recs.At(cursor)});
      start = open->front().P(0);
    }
    const std::size_t next = cursor + 1;
    // A contour still open at the end is dropped.
    if (recs.KindAt(next) == kKindBlockEnd) break;
    const CurveRecord r = recs.At(next);
    open->push_back(r);
    if (ClosesAt(r, start)) {
      list->push_back(open.release());
      cursor = next + 1;
    } else {
      // The record at cursor is already in the open contour, so the next pass only looks past it.
      // With records 0 to 4, where 2 and 4 close, cursor goes 0, 1, 3, 5 and yields contours 0-2
      // and 3-4.
      cursor = next;
    }
  }
  return static_cast<int>(list->size());
}

int CFontQRX::ParseGlyphAt(QrxView view, uint32_t offset, RecordContourList* list) {
  if (view.data == nullptr || offset >= view.size) return list ? static_cast<int>(list->size()) : 0;
  return ParseGlyph(view.data + offset, view.size - offset, list);
}

uint32_t CFontQRX::EntryCount(QrxView view) {
  if (view.data == nullptr || view.size < kHeaderSize) return 0;
  const uint32_t stated = ReadLE32(view.data + kEntryCountAt);
  // Caps the stated count at the whole entries that fit in the file, which keeps IndexEntry within
  // the view for every i below the result.
  const std::size_t fits = (view.size - kHeaderSize) / kIndexEntrySize;
  return static_cast<uint32_t>(std::min<std::size_t>(stated, fits));
}

QrxIndexEntry CFontQRX::IndexEntry(QrxView view, uint32_t i) {
  const uint8_t* e = view.data + kHeaderSize + static_cast<std::size_t>(i) * kIndexEntrySize;
  QrxIndexEntry entry;
  entry.code = ReadLE32(e);
  entry.offset = ReadLE32(e + 4);
  return entry;
}

int CFontQRX::EmSize(QrxView view) {
  if (view.data == nullptr || view.size < kEmSizeAt + 4) return kDefaultEmSize;
  const int32_t em = static_cast<int32_t>(ReadLE32(view.data + kEmSizeAt));
  return em > 0 ? em : kDefaultEmSize;
}

// Linear search in which the first entry with the code wins. Returns 1 once an entry matches, even
// if its block adds no contour.
int CFontQRX::FindGlyph(QrxView view, uint32_t code, RecordContourList* list) {
  if (view.data == nullptr) return 0;
  const uint32_t n = EntryCount(view);
  for (uint32_t i = 0; i < n; ++i) {
    const QrxIndexEntry e = IndexEntry(view, i);
    if (e.code == code) {
      ParseGlyphAt(view, e.offset, list);
      return 1;
    }
  }
  return 0;
}

// Returns 1 whenever the file could be mapped, whether or not the code was found; list shows what
// was read. The records are copies, so they outlive the mapping.
int CFontQRX::LoadGlyph(const std::string& path, uint32_t code, RecordContourList* list) {
  platform::FileMapping m = MapFile(path);
  if (!m.IsMapped()) return 0;
  FindGlyph(QrxView(m), code, list);
  UnmapFile(&m);
  return 1;
}

// Swaps points 2 and 3 of each cubic, moving its end from P2 to P3. A second call swaps them back.
void CFontQRX::ReorderCubicPoints(RecordContourList* list) {
  if (list == nullptr) return;
  for (RecordContour* c : *list) {
    if (c == nullptr) continue;
    for (CurveRecord& r : *c) {
      if (r.Kind() != kKindCubic) continue;
      const Point16 p2 = r.P(2);
      r.SetPoint(r.P(3), 2);
      r.SetPoint(p2, 3);
    }
  }
}

int CFontQRX::FreeContours(RecordContourList* list) {
  if (list == nullptr) return 1;
  for (RecordContour* c : *list) delete c;
  list->clear();
  return 1;
}

// --- Writing ---------------------------------------------------------------

void CFontQRX::CloseOutput() {
  if (out_ != nullptr) std::fclose(out_);
  out_ = nullptr;
}

// Leaves out_ null, so later writes, AppendGlyph and FinishLibrary return 0 until BeginLibrary
// opens a file again.
int CFontQRX::Fail() {
  CloseOutput();
  return 0;
}

int CFontQRX::WriteBytes(const void* buffer, std::size_t n) {
  if (out_ == nullptr) return 0;
  // The counter is the offset the next block's index entry stores: it must
  // not wrap.
  if (n > UINT32_MAX - bytesWritten_) return Fail();
  if (n > 0 && std::fwrite(buffer, 1, n, out_) != n) return Fail();
  bytesWritten_ += static_cast<uint32_t>(n);
  return 1;
}

int CFontQRX::BeginLibrary(const std::string& path, const uint8_t header[kHeaderSize], uint32_t glyphCount) {
  CloseOutput();
  index_.clear();
  bytesWritten_ = 0;
  declaredCount_ = glyphCount;
  out_ = std::fopen(path.c_str(), "wb");
  if (out_ == nullptr) return 0;
  std::memcpy(header_, header, kHeaderSize);
  WriteLE32(header_ + kEntryCountAt, glyphCount);
  if (!WriteBytes(header_, kHeaderSize)) return 0;
  // Room for the index; FinishLibrary writes the real entries over it.
  static const uint8_t kZeros[kIndexEntrySize * 256] = {};
  // Reserving the full index now puts the first block right behind it, so offsets are final as
  // blocks are written. For 600 glyphs the zeros go out as 256, 256 and 88 entries.
  std::size_t left = static_cast<std::size_t>(glyphCount) * kIndexEntrySize;
  while (left > 0) {
    const std::size_t n = std::min(left, sizeof kZeros);
    if (!WriteBytes(kZeros, n)) return 0;
    left -= n;
  }
  index_.reserve(static_cast<std::size_t>(glyphCount) * kIndexEntrySize);
  return 1;
}

// Writes records as they stand, so cubics must still be in disk order. An empty list still gives
// an index entry and a block holding just the end record.
int CFontQRX::AppendGlyph(uint32_t code, const RecordContourList& contours) {
  if (out_ == nullptr) return 0;
  uint8_t entry[kIndexEntrySize];
  WriteLE32(entry, code);
  // Taken before any record is written, while the counter still equals the block's start.
  WriteLE32(entry + 4, bytesWritten_);
  std::memcpy(entry + 8, header_ + kIndexWord1At, 2);
  std::memcpy(entry + 10, header_ + kIndexWord2At, 2);
  index_.insert(index_.end(), entry, entry + kIndexEntrySize);

  for (const RecordContour* c : contours) {
    if (c == nullptr) continue;
    for (const CurveRecord& r : *c) {
      CurveRecord disk = r;
      // All line kinds are stored as the one kind kKindLine; the caller's records stay unchanged.
      if (IsLineKind(disk.Kind())) disk.SetKind(kKindLine);
      if (!WriteBytes(&disk, kRecordSize)) return 0;
    }
  }
  const CurveRecord end(kKindBlockEnd, Point16(), Point16());
  return WriteBytes(&end, kRecordSize);
}

int CFontQRX::FinishLibrary() {
  if (out_ == nullptr) return 0;
  // The space reserved for the index fits exactly the declared number of glyphs, so any other
  // number fails here.
  if (index_.size() != static_cast<std::size_t>(declaredCount_) * kIndexEntrySize) return Fail();
  WriteLE32(header_ + kFileLengthAt, bytesWritten_);
  // Header and index go straight to the file: the counter already holds the
  // file's length.
  if (std::fseek(out_, 0, SEEK_SET) != 0) return Fail();
  if (std::fwrite(header_, 1, kHeaderSize, out_) != kHeaderSize) return Fail();
  if (!index_.empty() && std::fwrite(index_.data(), 1, index_.size(), out_) != index_.size()) return Fail();
  const bool flushed = std::fflush(out_) == 0;
  // Closed even when the flush failed; either failure makes the result 0.
  const bool closed = std::fclose(out_) == 0;
  out_ = nullptr;
  return flushed && closed ? 1 : 0;
}

int CFontQRX::WriteStrokeLibrary(const std::string& sourcePath, const std::string& destPath,
                                 const std::vector<int>& codes,
                                 const std::vector<std::pair<int, int>>& origins) {
  if (codes.size() != origins.size()) return 0;
  // Keeps header and index within 32-bit offsets, and the cast of the count below lossless.
  if (codes.size() > (UINT32_MAX - kHeaderSize) / kIndexEntrySize) return 0;
  const uint32_t n = static_cast<uint32_t>(codes.size());

  platform::FileMapping source = MapFile(sourcePath);
  if (!source.IsMapped()) return 0;
  // Creating the destination would truncate the very file that is mapped.
  if (SameFile(sourcePath, destPath)) return 0;
  const QrxView view(source);

  // A source shorter than a header lends what it has; the rest is zero.
  uint8_t header[kHeaderSize] = {};
  std::memcpy(header, view.data, std::min(view.size, kHeaderSize));
  if (!BeginLibrary(destPath, header, n)) return 0;

  for (uint32_t j = 0; j < n; ++j) {
    RecordContourList glyph;
    FindGlyph(view, static_cast<uint32_t>(origins[j].first), &glyph);
    RecordContourList chosen;
    const int contour = origins[j].second;
    // The pair is a source code and a contour number from 0: codes[j] = 7 with origins[j] = {65,
    // 2} makes the third contour of glyph 65 glyph 7. A missing glyph or contour leaves chosen
    // empty, yet still appends a glyph, keeping the count at n. chosen only borrows the pointer;
    // glyph owns it and frees it after the write.
    if (contour >= 0 && static_cast<std::size_t>(contour) < glyph.size()) chosen.push_back(glyph[contour]);
    const int ok = AppendGlyph(static_cast<uint32_t>(codes[j]), chosen);
    FreeContours(&glyph);
    if (!ok) return 0;
  }
  UnmapFile(&source);
  return FinishLibrary();
}
