/*
 * Checks the glyph library reader and writer against byte images assembled record by record,
 * comparing contour sizes, point order, return codes and messages. Input reaches the parser from
 * an ExactBuffer in memory, through ParseGlyph and FindGlyph, or from a scratch file through
 * LoadGlyph. Parsed contours land in a ContourList, which owns them. Cubics arrive in disk order,
 * so a test that wants the end point in P3 has to call ReorderCubicPoints after parsing. The
 * writer tests start from a source library laid down by SetUp and examine the written file as raw
 * bytes or by loading it again.
 */
#include "library/CFontQRX.h"

#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MessageCapture.h"
#include "library/QrxFixture.h"

using namespace qrxfix;

namespace {

// The bytes in a heap block of exactly their size, so any read past the end
// is an AddressSanitizer report.
class ExactBuffer {
 public:
  explicit ExactBuffer(const Bytes& b) : size_(b.size()), data_(new uint8_t[b.size() ? b.size() : 1]) {
    std::copy(b.begin(), b.end(), data_.get());
  }
  // Empty input gives a null pointer with size 0 here, although the constructor allocated one byte
  // for it, so the readers also meet the null case. The buffer has to outlive the view, which
  // points into it.
  QrxView View() const { return QrxView(size_ ? data_.get() : nullptr, size_); }
  const uint8_t* Data() const { return data_.get(); }
  std::size_t Size() const { return size_; }

 private:
  std::size_t size_;
  std::unique_ptr<uint8_t[]> data_;
};

// Frees the contours the reader allocates, even when a failed ASSERT leaves the test early. The
// list holds raw pointers, so one ContourList must own each list and none may be copied. Contours
// a test adds itself must come from new, because FreeContours releases them along with the parsed
// ones.
class ContourList {
 public:
  ~ContourList() { CFontQRX::FreeContours(&list); }
  std::vector<std::size_t> Sizes() const {
    std::vector<std::size_t> s;
    for (const RecordContour* c : list) s.push_back(c->size());
    return s;
  }
  RecordContourList list;
};

// Reduces a block to the record count of each contour, in block order: a square followed by a
// triangle gives {4, 3}. Counts say nothing about point order, which the cubic tests check
// separately.
std::vector<std::size_t> ParseSizes(const Bytes& block) {
  ExactBuffer buf(block);
  ContourList out;
  CFontQRX::ParseGlyph(buf.Data(), buf.Size(), &out.list);
  return out.Sizes();
}

using testmessages::MessageCapture;

// Polygon adds the line from the last point back to the first, so the square is 4 records (68
// bytes) and the triangle 3 (51 bytes). The sizes and offsets expected below depend on that.
const Bytes kSquare = Polygon({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
const Bytes kTriangle = Polygon({{200, 0}, {300, 0}, {250, 80}});

}  // namespace

// A contour closes when a record's end point returns to the contour's first point. An open contour
// after a closed one is dropped, yet a block holding a single open record still yields it. A block
// may start with a prefix of byte 11, an item count and 100 bytes per item, hence 2 + 3 * 100 =
// 302 for three items. Where the 11 follows another record, it is passed over as an ordinary
// 17-byte record.
TEST(QrxParseGlyph, BlocksGiveTheirClosedContours) {
  struct Case {
    const char* name;
    Bytes block;
    std::vector<std::size_t> sizes;
  } cases[] = {
      {"end record first", End(), {}},
      {"lone open line", Cat({Line({0, 0}, {5, 5}), End()}), {1}},
      {"lone cubic", Cat({DiskCubic({0, 0}, {1, 1}, {9, 9}, {2, 2}), End()}), {1}},
      {"two contours", Cat({kSquare, kTriangle, End()}), {4, 3}},
      {"open last contour dropped", Cat({kSquare, Line({7, 7}, {8, 8}), Line({8, 8}, {9, 9}), End()}), {4}},
      {"leading non-outline records skipped", Cat({Rec(0, {0, 0}), Rec(11, {1, 1}), kTriangle, End()}), {3}},
      {"prefix of no items is two bytes", Cat({{11, 0}, kSquare, End()}), {4}},
      {"prefix of three items is 302 bytes", Cat({{11, 3}, Bytes(300, 4), kSquare, End()}), {4}},
      // The quadratic and kind-12 curves end at P2 on disk.
      {"quadratic closes at P2", Cat({Line({0, 0}, {10, 0}), Rec(3, {10, 0}, {5, 9}, {0, 0}, {10, 0}), End()}), {2}},
      {"kind 12 closes at P2", Cat({Line({0, 0}, {10, 0}), Rec(12, {10, 0}, {5, 9}, {0, 0}, {7, 7}), End()}), {2}},
      // A line kind 7 closes like kind 1.
      {"line kind 7 closes at P1", Cat({Line({0, 0}, {10, 0}), Rec(7, {10, 0}, {0, 0}), End()}), {2}},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseSizes(c.block), c.sizes) << c.name;
}

// Line A->B, cubic B->C whose second control (stored last) sits on A, then
// the line C->A that really closes the contour. A reader that took the
// working end point P3 would close after the cubic and lose the third line.
TEST(QrxParseGlyph, CubicClosesOnlyAtItsDiskEndPoint) {
  const Pt a{0, 0}, b{100, 0}, c{100, 100};
  ContourList out;
  ExactBuffer buf(Cat({Line(a, b), DiskCubic(b, {140, 30}, c, a), Line(c, a), End()}));
  ASSERT_EQ(CFontQRX::ParseGlyph(buf.Data(), buf.Size(), &out.list), 1);
  // This reference is used again after the reordering, so ReorderCubicPoints has to change the
  // records in place and keep the contour object.
  const RecordContour& r = *out.list[0];
  ASSERT_EQ(r.size(), 3u);
  EXPECT_EQ(r[1].Kind(), kKindCubic);
  EXPECT_EQ(r[1].P(2), Point16(100, 100));  // disk order until reordered
  EXPECT_EQ(r[2].P(1), Point16(0, 0));

  CFontQRX::ReorderCubicPoints(&out.list);
  EXPECT_EQ(r[1].P(1), Point16(140, 30));
  EXPECT_EQ(r[1].P(2), Point16(0, 0));
  EXPECT_EQ(r[1].P(3), Point16(100, 100));
  EXPECT_EQ(r[1].EndPoint(), r[2].P(0));
}

TEST(QrxReorderCubicPoints, OnlyCubicsExchangeTheirLastTwoPoints) {
  ContourList out;
  // All three records carry the same points, with P2 at x = 30 and P3 at x = 20, so the kind alone
  // decides which of them changes.
  out.list.push_back(new RecordContour{
      CurveRecord(kKindCubic, Point16(0, 0), Point16(10, 0), Point16(30, 0), Point16(20, 0)),
      CurveRecord(kKindHostCurve12, Point16(0, 0), Point16(10, 0), Point16(30, 0), Point16(20, 0)),
      CurveRecord(kKindQuadratic, Point16(0, 0), Point16(10, 0), Point16(30, 0), Point16(20, 0))});
  CFontQRX::ReorderCubicPoints(&out.list);
  const RecordContour& r = *out.list[0];
  EXPECT_EQ(r[0].P(2), Point16(20, 0));
  EXPECT_EQ(r[0].P(3), Point16(30, 0));
  for (int i : {1, 2}) {
    EXPECT_EQ(r[i].P(2), Point16(30, 0)) << i;
    EXPECT_EQ(r[i].P(3), Point16(20, 0)) << i;
  }
  RecordContourList empty;
  CFontQRX::ReorderCubicPoints(&empty);
  EXPECT_TRUE(empty.empty());
}

TEST(QrxFindGlyph, LooksUpCodesInIndexOrder) {
  const uint32_t highCode = 0x80000001u;  // compared unsigned
  // The codes are neither sorted nor unique, so a lookup that assumed ascending order could miss
  // one or pick the wrong duplicate. The two 0x4E00 blocks differ in shape: the first gives {4},
  // the second would give {3, 4}.
  ExactBuffer buf(Library({{0x4E00, Cat({kSquare, End()})},
                           {highCode, Cat({kTriangle, End()})},
                           {0x4E00, Cat({kTriangle, kSquare, End()})}}));
  {
    ContourList out;
    EXPECT_EQ(CFontQRX::FindGlyph(buf.View(), 0x4E00, &out.list), 1);
    EXPECT_EQ(out.Sizes(), (std::vector<std::size_t>{4})) << "the first of two equal codes wins";
  }
  {
    ContourList out;
    EXPECT_EQ(CFontQRX::FindGlyph(buf.View(), highCode, &out.list), 1);
    EXPECT_EQ(out.Sizes(), (std::vector<std::size_t>{3}));
  }
  {
    ContourList out;
    // A contour placed beforehand tells an untouched list from one that was cleared.
    out.list.push_back(new RecordContour{CurveRecord()});
    EXPECT_EQ(CFontQRX::FindGlyph(buf.View(), 0x4E01, &out.list), 0);
    EXPECT_EQ(out.list.size(), 1u) << "an absent code leaves the list alone";
    EXPECT_EQ(CFontQRX::FindGlyph(QrxView(), 0x4E00, &out.list), 0);
    EXPECT_EQ(out.list.size(), 1u);
  }
}

// Every case is read from a heap block of exactly the file's size, so a read
// outside the file fails the sanitizer build.
TEST(QrxCorruptFiles, ReaderStaysInsideTheFile) {
  const Bytes good = Library({{1, Cat({kSquare, End()})}, {2, Cat({kSquare, kTriangle, End()})}});
  // Start of glyph 2's block: 26 header bytes, 24 of index, 68 of square and a 17-byte end record
  // make 135. The cuts below are measured from here.
  const std::size_t block2 = 26 + 2 * 12 + kSquare.size() + 17;

  Bytes countTooLarge = good;
  Set32(&countTooLarge, 10, 0x7FFFFFFF);
  Bytes offsetPastEnd = good;
  // Entry 2 starts at 26 + 12 = 38, and its block offset follows the 4-byte code, at 42.
  Set32(&offsetPastEnd, 26 + 12 + 4, static_cast<uint32_t>(good.size() + 1000));
  Bytes offsetAtEnd = good;
  Set32(&offsetAtEnd, 26 + 12 + 4, static_cast<uint32_t>(good.size()));
  // 200 items would need 2 + 200 * 100 = 20002 bytes, but the block has only 2 + 68 + 17 = 87.
  Bytes prefixPastEnd = Library({{1, Cat({kSquare, End()})}, {2, Cat({{11, 200}, kSquare, End()})}});
  // The file ends on the marker, so even the item count lies outside it.
  Bytes prefixByteLast = Library({{1, Cat({kSquare, End()})}, {2, Bytes{11}}});
  // Glyph 2 cut inside its open second contour: the square stays.
  Bytes cutInOpenContour(good.begin(), good.begin() + block2 + kSquare.size() + 17 + 5);
  // Glyph 2 cut inside the record after its first contour closed.
  Bytes cutAfterClosed(good.begin(), good.begin() + block2 + kSquare.size() + 9);
  // 16 bytes is one short of a whole record, so glyph 2 has nothing to keep.
  Bytes cutInFirstRecord(good.begin(), good.begin() + block2 + 16);

  struct Case {
    const char* name;
    Bytes file;
    uint32_t entries;
    // Tells whether the index holds code 2, not whether its block is readable: a bad offset still
    // gives 1 with no contours.
    int found2;
    std::vector<std::size_t> glyph2;
  } cases[] = {
      {"intact", good, 2, 1, {4, 3}},
      {"empty file", Bytes{}, 0, 0, {}},
      {"truncated header", Bytes(good.begin(), good.begin() + 20), 0, 0, {}},
      {"header without index", Bytes(good.begin(), good.begin() + 26), 0, 0, {}},
      {"index cut inside entry 2", Bytes(good.begin(), good.begin() + 26 + 12 + 7), 1, 0, {}},
      // Clamped to the 12-byte slots the file has room for, blocks included.
      {"count too large", countTooLarge, static_cast<uint32_t>((good.size() - 26) / 12), 1, {4, 3}},
      {"offset past the end", offsetPastEnd, 2, 1, {}},
      {"offset at the end", offsetAtEnd, 2, 1, {}},
      {"prefix past the end", prefixPastEnd, 2, 1, {}},
      {"prefix marker is the last byte", prefixByteLast, 2, 1, {}},
      {"record cut short in an open contour", cutInOpenContour, 2, 1, {4}},
      {"record cut short after a closed contour", cutAfterClosed, 2, 1, {4}},
      {"first record cut short", cutInFirstRecord, 2, 1, {}},
  };
  TempDir dir;
  for (const Case& c : cases) {
    ExactBuffer buf(c.file);
    EXPECT_EQ(CFontQRX::EntryCount(buf.View()), c.entries) << c.name;
    ContourList out;
    EXPECT_EQ(CFontQRX::FindGlyph(buf.View(), 2, &out.list), c.found2) << c.name;
    EXPECT_EQ(out.Sizes(), c.glyph2) << c.name;
    // With the count clamped to (271 - 26) / 12 = 20, the search runs on through block bytes taken
    // as index slots. The absent code must not turn up there either.
    ContourList absent;
    EXPECT_EQ(CFontQRX::FindGlyph(buf.View(), 99, &absent.list), 0) << c.name;

    // The same file from disk: an empty file cannot be mapped, any other
    // loads with the same result.
    const std::string path = dir.File("corrupt.qrx");
    WriteFile(path, c.file);
    ContourList loaded;
    // LoadGlyph reports whether the file could be mapped, not whether the code was found, so the
    // case with a cut index expects 1 here although FindGlyph gives 0.
    EXPECT_EQ(CFontQRX::LoadGlyph(path, 2, &loaded.list), c.file.empty() ? 0 : 1) << c.name;
    EXPECT_EQ(loaded.Sizes(), c.glyph2) << c.name;
  }
}

TEST(QrxHeader, EmSizeOfZeroOrLessReadsAsThousand) {
  struct Case {
    int32_t stored;
    int read;
  } cases[] = {{2048, 2048}, {1, 1}, {0, 1000}, {-5, 1000}, {INT32_MIN, 1000}};
  for (const Case& c : cases) {
    ExactBuffer buf(Library({}, c.stored));
    EXPECT_EQ(CFontQRX::EmSize(buf.View()), c.read) << c.stored;
  }
  // The em size fills bytes 18 to 21, so 21 bytes cut off its last one. The 0x7F filler would read
  // as a large positive number, which means 1000 can come only from the length check.
  ExactBuffer shortFile(Bytes(21, 0x7F));
  EXPECT_EQ(CFontQRX::EmSize(shortFile.View()), 1000);
}

TEST(QrxLoadGlyph, MissingFileShowsTheLoadMessage) {
  TempDir dir;
  MessageCapture messages;
  ContourList out;
  EXPECT_EQ(CFontQRX::LoadGlyph(dir.File("missing.qrx"), 1, &out.list), 0);
  // The expected text is Chinese for "file failed to load". The later checks that the count stays
  // 1 show that the other outcomes add no message.
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"文件加载失败"}));

  // A file that opens but cannot be mapped fails silently.
  WriteFile(dir.File("empty.qrx"), Bytes{});
  EXPECT_EQ(CFontQRX::LoadGlyph(dir.File("empty.qrx"), 1, &out.list), 0);
  EXPECT_EQ(messages.shown.size(), 1u);

  // A code the index lacks is no error.
  WriteFile(dir.File("one.qrx"), Library({{1, Cat({kSquare, End()})}}));
  EXPECT_EQ(CFontQRX::LoadGlyph(dir.File("one.qrx"), 2, &out.list), 1);
  EXPECT_TRUE(out.list.empty());
  EXPECT_EQ(CFontQRX::LoadGlyph(dir.File("one.qrx"), 1, &out.list), 1);
  EXPECT_EQ(out.Sizes(), (std::vector<std::size_t>{4}));
  EXPECT_EQ(messages.shown.size(), 1u);
}

class QrxWriteStrokeLibrary : public ::testing::Test {
 protected:
  void SetUp() override {
    source_ = dir_.File("source.qrx");
    dest_ = dir_.File("dest.qrx");
    // Glyph 0x10: a square, then a contour of a kind-7 line, a cubic in disk
    // order, a quadratic and a kind-13 curve.
    mixed_ = Cat({Rec(7, {0, 0}, {50, 0}), DiskCubic({50, 0}, {60, 10}, {60, 50}, {55, 30}),
                  Rec(3, {60, 50}, {30, 70}, {10, 50}, {10, 50}), Rec(13, {10, 50}, {5, 20}, {0, 0}, {5, 20})});
    // Code 0x10 thus has contour 0, the square, and contour 1, the mixed one; code 0x20 has only
    // contour 0.
    sourceBytes_ = Library({{0x10, Cat({kSquare, mixed_, End()})}, {0x20, Cat({kTriangle, End()})}}, 1000);
    WriteFile(source_, sourceBytes_);
  }

  TempDir dir_;
  std::string source_, dest_;
  Bytes mixed_, sourceBytes_;
};

TEST_F(QrxWriteStrokeLibrary, WritesHeaderIndexAndBlocksInDiskOrder) {
  CFontQRX qrx;
  // Output glyph j gets the j-th new code and the one contour named by the j-th pair of source
  // code and contour index. The pairs go back to 0x10 after 0x20, so the output must follow the
  // request and not the source order.
  ASSERT_EQ(qrx.WriteStrokeLibrary(source_, dest_, {7, 8, 9}, {{0x10, 1}, {0x20, 0}, {0x10, 0}}), 1);
  const Bytes out = ReadFile(dest_);
  const std::size_t n = 3;
  // Each block is its contour plus one end record: 4 + 1, 3 + 1 and 4 + 1 records. With 62 bytes
  // of header and index the blocks start at 62, 147 and 215, and the file has 300 bytes.
  const std::size_t sizes[] = {17 * 5, 17 * 4, 17 * 5};
  ASSERT_EQ(out.size(), 26 + 12 * n + sizes[0] + sizes[1] + sizes[2]);

  // Header: carried bytes kept, length and count replaced.
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 6), Bytes(sourceBytes_.begin(), sourceBytes_.begin() + 6));
  EXPECT_EQ(Bytes(out.begin() + 14, out.begin() + 26), Bytes(sourceBytes_.begin() + 14, sourceBytes_.begin() + 26));
  EXPECT_EQ(Get32(out, 6), out.size());
  EXPECT_EQ(Get32(out, 10), n);

  std::size_t offset = 26 + 12 * n;
  for (std::size_t j = 0; j < n; ++j) {
    const std::size_t e = 26 + 12 * j;
    EXPECT_EQ(Get32(out, e), 7 + j);
    EXPECT_EQ(Get32(out, e + 4), offset) << j;
    // Header bytes 18-19 (em 1000) and 22-23 go into every entry.
    EXPECT_EQ(out[e + 8] | (out[e + 9] << 8), 1000);
    // The source's own index entries hold 0x1111 and 0x2222 in these fields, so a writer that
    // copied them would fail here.
    EXPECT_EQ(out[e + 10] | (out[e + 11] << 8), 0xC1C0);
    EXPECT_EQ(Bytes(out.begin() + offset + sizes[j] - 17, out.begin() + offset + sizes[j]), End()) << j;
    offset += sizes[j];
  }

  // The mixed contour: kind 7 written as 1, everything else byte for byte.
  Bytes expected = mixed_;
  expected[0] = 1;
  const std::size_t first = 26 + 12 * n;
  EXPECT_EQ(Bytes(out.begin() + first, out.begin() + first + mixed_.size()), expected);

  // And it reads back.
  ContourList back;
  EXPECT_EQ(CFontQRX::LoadGlyph(dest_, 9, &back.list), 1);
  EXPECT_EQ(back.Sizes(), (std::vector<std::size_t>{4}));
}

TEST_F(QrxWriteStrokeLibrary, EmptyVectorsWriteTheBareHeader) {
  CFontQRX qrx;
  ASSERT_EQ(qrx.WriteStrokeLibrary(source_, dest_, {}, {}), 1);
  const Bytes out = ReadFile(dest_);
  ASSERT_EQ(out.size(), 26u);
  EXPECT_EQ(Get32(out, 6), 26u);
  EXPECT_EQ(Get32(out, 10), 0u);
}

TEST_F(QrxWriteStrokeLibrary, OriginWithoutContourWritesEmptyBlock) {
  CFontQRX qrx;
  // The first three pairs name an unknown code, an index one past the last contour and a negative
  // index. Each still gets an index entry, whose block is a lone end record, so the blocks start
  // at 74, 91, 108 and 125.
  ASSERT_EQ(qrx.WriteStrokeLibrary(source_, dest_, {1, 2, 3, 4}, {{0x99, 0}, {0x10, 2}, {0x10, -1}, {0x20, 0}}), 1);
  const Bytes out = ReadFile(dest_);
  const std::size_t blocks = 26 + 12 * 4;
  ASSERT_EQ(out.size(), blocks + 17 * 3 + 17 * 4);
  for (uint32_t j = 0; j < 3; ++j) EXPECT_EQ(Get32(out, 26 + 12 * j + 4), blocks + 17 * j) << j;
  ExactBuffer buf(out);
  for (uint32_t code : {1u, 2u, 3u}) {
    ContourList g;
    EXPECT_EQ(CFontQRX::FindGlyph(buf.View(), code, &g.list), 1);
    EXPECT_TRUE(g.list.empty()) << code;
  }
  ContourList last;
  EXPECT_EQ(CFontQRX::FindGlyph(buf.View(), 4, &last.list), 1);
  EXPECT_EQ(last.Sizes(), (std::vector<std::size_t>{3}));
}

TEST_F(QrxWriteStrokeLibrary, RefusesToWriteOntoItsSource) {
  const std::string link = dir_.File("link.qrx");
  ASSERT_EQ(::symlink(source_.c_str(), link.c_str()), 0);
  const std::string hard = dir_.File("hard.qrx");
  ASSERT_EQ(::link(source_.c_str(), hard.c_str()), 0);
  // Comparing path strings would catch only the first of these, and resolving symbolic links would
  // still miss the hard link, which is a second name for the same file.
  for (const std::string& dest : {source_, link, hard, dir_.File("./source.qrx")}) {
    CFontQRX qrx;
    EXPECT_EQ(qrx.WriteStrokeLibrary(source_, dest, {1}, {{0x10, 0}}), 0) << dest;
    // Opening the destination for writing would already have emptied the source, so the refusal
    // has to come before that.
    EXPECT_EQ(ReadFile(source_), sourceBytes_) << dest;
  }
}

TEST_F(QrxWriteStrokeLibrary, FailuresReportZero) {
  MessageCapture messages;
  CFontQRX qrx;
  EXPECT_EQ(qrx.WriteStrokeLibrary(source_, dest_, {1, 2}, {{0x10, 0}}), 0) << "lengths differ";
  // The length check comes before the destination is created, so no file is left behind.
  EXPECT_NE(::access(dest_.c_str(), F_OK), 0);
  EXPECT_EQ(qrx.WriteStrokeLibrary(dir_.File("missing.qrx"), dest_, {1}, {{0x10, 0}}), 0);
  // Two calls have failed by now but only the missing source shows a message; the length mismatch
  // is silent.
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"文件加载失败"}));
  EXPECT_EQ(qrx.WriteStrokeLibrary(source_, dir_.File("no/such/folder.qrx"), {1}, {{0x10, 0}}), 0);
  // Every write to /dev/full fails; the failure comes back as 0, not as an
  // exception or a crash.
  if (::access("/dev/full", W_OK) == 0) {
    // The output is only 203 bytes, so a buffered stream may not meet the error until it is
    // flushed or closed. Success must not be reported before then.
    EXPECT_EQ(qrx.WriteStrokeLibrary(source_, "/dev/full", {1, 2}, {{0x10, 0}, {0x20, 0}}), 0);
  }
  // The object is still good for a write after failures.
  EXPECT_EQ(qrx.WriteStrokeLibrary(source_, dest_, {1}, {{0x10, 0}}), 1);
}
