#include "library/StrokeImageRecognizer.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "library/CFontQRX.h"
#include "library/QrxFixture.h"
#include "platform/BmpFile.h"

namespace fs = std::filesystem;

namespace {

RecordContour Lines(std::initializer_list<Point16> pts) {
  std::vector<Point16> v(pts);
  RecordContour c;
  for (std::size_t i = 0; i < v.size(); ++i) c.push_back(CurveRecord(kKindLine, v[i], v[(i + 1) % v.size()]));
  return c;
}

std::vector<std::pair<int, int>> PointsOf(const RecordContour& c) {
  std::vector<std::pair<int, int>> out;
  for (const CurveRecord& r : c) out.push_back({r.P(0).X(), r.P(0).Y()});
  return out;
}

// A recognizer that maps glyph units one to one onto the 224 box.
struct UnitScale : StrokeImageRecognizer {
  UnitScale() { SetEmSize(kBoxSide); }
};

int CountBelow(const platform::GreyImage& image, int grey) {
  int n = 0;
  for (uint8_t p : image.pixels) n += p < grey;
  return n;
}

}  // namespace

TEST(StrokeFitIntoBox, ScalesFromTheEmAndCentresTheFlattenedBox) {
  struct Case {
    const char* name;
    int em;
    RecordContour contour;
    std::vector<std::pair<int, int>> fitted;
  } cases[] = {
      // 0.224: (500, 250) -> (112, 56), box 112..156 x 56..100 centred.
      {"em 1000", 1000, Lines({{500, 250}, {700, 250}, {700, 450}, {500, 450}}),
       {{90, 90}, {134, 90}, {134, 134}, {90, 134}}},
      // x 10..110, y 20..60: centre (60, 40) moves by (52, 72).
      {"unit scale", 224, Lines({{10, 20}, {110, 20}, {110, 60}, {10, 60}}),
       {{62, 92}, {162, 92}, {162, 132}, {62, 132}}},
      // Fewer than four records are fitted like any other contour: drawn in
      // glyph units this small stroke would lie off the bitmap.
      {"three records", 1000, Lines({{100, 100}, {200, 100}, {150, 180}}), {{101, 103}, {123, 103}, {112, 121}}},
      // No usable em size in the header reads as the 1000 of the glyph files.
      {"em 0", 0, Lines({{500, 250}, {700, 250}, {700, 450}, {500, 450}}),
       {{90, 90}, {134, 90}, {134, 134}, {90, 134}}},
  };
  for (Case& c : cases) {
    StrokeImageRecognizer r;
    r.SetEmSize(c.em);
    r.FitIntoBox(r.RenderRect(), &c.contour);
    EXPECT_EQ(PointsOf(c.contour), c.fitted) << c.name;
  }
}

TEST(StrokeBoundingBox, SamplesEveryCurveKindAsItsCurve) {
  // One arch from (0, 0) to (200, 0) with its control(s) at (100, 200):
  // the quadratic peaks at y 100, the cubic with tied controls at y 150; a
  // control polygon would reach 200.
  const Point16 a(0, 0), c(100, 200), b(200, 0);
  struct Case {
    const char* name;
    CurveRecord arch;
    int maxY;
  } cases[] = {
      {"quadratic", CurveRecord(kKindQuadratic, a, c, b), 100},
      {"tied 12", CurveRecord(kKindHostCurve12, a, c, b, c), 150},
      {"tied 14", CurveRecord(kKindHostCurve14, a, c, b, c), 150},
      {"cubic", CurveRecord(kKindCubic, a, c, c, b), 150},
  };
  for (const Case& k : cases) {
    RecordContour contour{k.arch, CurveRecord(kKindLine, b, a)};
    std::vector<Point2d> pts;
    StrokeImageRecognizer::Flatten(contour, pts);
    EXPECT_EQ(pts.size(), 12u) << k.name;
    const platform::Rect box = StrokeImageRecognizer::BoundingBox(contour);
    EXPECT_EQ(box.left, 0) << k.name;
    EXPECT_EQ(box.right, 200) << k.name;
    EXPECT_EQ(box.bottom, k.maxY) << k.name;
  }
  // Samples are truncated: at t = 0.1 the cubic (0,0) (10,10) (20,10) (31,0)
  // is at (3.001, 2.7), which truncates to (3, 2).
  const Point2d p = StrokeImageRecognizer::CubicPoint(CurveRecord(kKindCubic, {0, 0}, {10, 10}, {20, 10}, {31, 0}), 0.1);
  EXPECT_EQ(p.x, 3);
  EXPECT_EQ(p.y, 2);
}

TEST(StrokeRender, SquareWithIntegerCornersFillsWholePixels) {
  UnitScale r;
  RecordContour square = Lines({{0, 0}, {100, 0}, {100, 100}, {0, 100}});
  const platform::GreyImage image = r.RenderImage(&square);
  ASSERT_EQ(image.width, 224);
  ASSERT_EQ(image.height, 224);
  // Centred at 62..162; every pixel is pure black or pure white.
  for (int y = 0; y < 224; ++y)
    for (int x = 0; x < 224; ++x) {
      const bool inside = x >= 62 && x < 162 && y >= 62 && y < 162;
      ASSERT_EQ(image.At(x, y), inside ? 0 : 255) << x << "," << y;
    }
}

TEST(StrokeRender, RowsGrowDownwardAndEdgesAreAntiAliased) {
  UnitScale r;
  // Right angle at the top left: glyph y and bitmap rows both grow down.
  RecordContour triangle = Lines({{0, 0}, {100, 0}, {0, 100}});
  const platform::GreyImage image = r.RenderImage(&triangle);
  const Point16 o = triangle.front().P(0);
  EXPECT_EQ(image.At(o.X() + 90, o.Y() + 2), 0);
  EXPECT_EQ(image.At(o.X() + 2, o.Y() + 90), 0);
  EXPECT_EQ(image.At(o.X() + 90, o.Y() + 90), 255);
  // The diagonal cuts pixels in half: grey, neither black nor white.
  const uint8_t edge = image.At(o.X() + 50, o.Y() + 49);
  EXPECT_GT(edge, 100);
  EXPECT_LT(edge, 155);
}

TEST(StrokeRender, CurvesAreDrawnAsCurvesNotControlPolygons) {
  const Point16 a(0, 0), c(100, 200), b(200, 0);
  struct Case {
    const char* name;
    CurveRecord arch;
    int depth;  // of the arch below its chord at x = 100
  } cases[] = {
      {"quadratic", CurveRecord(kKindQuadratic, a, c, b), 100},
      {"tied 13", CurveRecord(kKindHostCurve13, a, c, b, c), 150},
  };
  for (const Case& k : cases) {
    UnitScale r;
    RecordContour contour{k.arch, CurveRecord(kKindLine, b, a)};
    const platform::GreyImage image = r.RenderImage(&contour);
    const Point16 o = contour.front().P(0);
    EXPECT_EQ(image.At(o.X() + 100, o.Y() + k.depth - 6), 0) << k.name;
    EXPECT_EQ(image.At(o.X() + 100, o.Y() + k.depth + 6), 255) << k.name;
  }
}

TEST(StrokeRender, OverlappingLoopsFillByNonZeroWinding) {
  UnitScale r;
  // Round the square twice: winding 2 inside, which an even-odd fill
  // would leave white.
  RecordContour twice = Lines({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 100}, {0, 100}});
  const platform::GreyImage image = r.RenderImage(&twice);
  EXPECT_EQ(CountBelow(image, 255), 100 * 100);
  EXPECT_EQ(image.At(112, 112), 0);
}

TEST(StrokeRender, PiecesThatDoNotMeetAreJoinedByLines) {
  UnitScale r;
  // Two sides of a square whose corners are left out: the figure's joins
  // and its closing line still make the square.
  RecordContour gaps{CurveRecord(kKindLine, {0, 0}, {100, 0}), CurveRecord(kKindLine, {100, 100}, {0, 100})};
  const platform::GreyImage image = r.RenderImage(&gaps);
  EXPECT_EQ(CountBelow(image, 255), 100 * 100);
}

TEST(GreyBmp, WritesEightBitGreyThatReadsBack) {
  qrxfix::TempDir dir;
  platform::GreyImage image(224, 224, 255);
  for (int i = 0; i < 224; ++i) image.pixels[i * 224 + (i * 7) % 224] = static_cast<uint8_t>(i);
  const std::string path = dir.File("a.bmp");
  ASSERT_TRUE(platform::WriteGreyBmp(path, image));
  const qrxfix::Bytes bytes = qrxfix::ReadFile(path);
  ASSERT_EQ(bytes.size(), 14u + 40u + 1024u + 224u * 224u);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(qrxfix::Get32(bytes, 2), bytes.size());
  EXPECT_EQ(qrxfix::Get32(bytes, 10), 1078u);
  EXPECT_EQ(qrxfix::Get32(bytes, 18), 224u);  // width
  EXPECT_EQ(qrxfix::Get32(bytes, 22), 224u);  // height, bottom-up
  EXPECT_EQ(bytes[28], 8);                    // bits per pixel
  EXPECT_EQ(bytes[54 + 4 * 200], 200);        // palette entry 200 is grey 200
  // The first stored row is the bottom one.
  EXPECT_EQ(bytes[1078 + (223 * 7) % 224], 223);
  platform::GreyImage back;
  ASSERT_TRUE(platform::ReadGreyBmp(path, &back));
  EXPECT_EQ(back.width, 224);
  EXPECT_EQ(back.pixels, image.pixels);
}

TEST(GreyBmp, OddWidthsArePaddedAndBadFilesRefused) {
  qrxfix::TempDir dir;
  platform::GreyImage image(3, 2, 255);
  image.pixels = {0, 1, 2, 3, 4, 5};
  ASSERT_TRUE(platform::WriteGreyBmp(dir.File("odd.bmp"), image));
  qrxfix::Bytes bytes = qrxfix::ReadFile(dir.File("odd.bmp"));
  EXPECT_EQ(bytes.size(), 1078u + 2 * 4);
  platform::GreyImage back;
  ASSERT_TRUE(platform::ReadGreyBmp(dir.File("odd.bmp"), &back));
  EXPECT_EQ(back.pixels, image.pixels);

  bytes.resize(bytes.size() - 1);
  qrxfix::WriteFile(dir.File("short.bmp"), bytes);
  EXPECT_FALSE(platform::ReadGreyBmp(dir.File("short.bmp"), &back));
  EXPECT_TRUE(back.pixels.empty());
  qrxfix::WriteFile(dir.File("text.bmp"), {'h', 'e', 'l', 'l', 'o'});
  EXPECT_FALSE(platform::ReadGreyBmp(dir.File("text.bmp"), &back));
  EXPECT_FALSE(platform::ReadGreyBmp(dir.File("missing.bmp"), &back));
  EXPECT_FALSE(platform::WriteGreyBmp(dir.File("no/such/folder.bmp"), image));
}

TEST(StrokeBitmapNames, HaveNoLengthLimit) {
  EXPECT_EQ(StrokeImageRecognizer::GlyphFolderName(19968), "4e00");
  EXPECT_EQ(StrokeImageRecognizer::GlyphFolderName(0xFFFFFFFFu), "ffffffff");
  const std::pair<int, const char*> names[] = {{0, "000.bmp"}, {7, "007.bmp"}, {123, "123.bmp"},
                                               {1234, "1234.bmp"}, {10000, "10000.bmp"}, {123456, "123456.bmp"}};
  for (const auto& n : names) EXPECT_EQ(StrokeImageRecognizer::BitmapName(n.first), n.second);
}

TEST(StrokeRenderGlyph, AGlyphOfMoreThanTenThousandContoursGetsEveryBitmap) {
  qrxfix::TempDir dir;
  StrokeImageRecognizer r;
  // Tiny bitmaps keep the ten thousand files small.
  r.SetRenderRect(0, 0, 4, 4);
  r.SetTempFolder(dir.File("Temp"));
  RecordContourList contours;
  for (int i = 0; i < 10001; ++i) contours.push_back(new RecordContour(Lines({{0, 0}, {10, 0}, {10, 10}})));
  r.SetContours(&contours);
  EXPECT_EQ(r.RenderGlyph(0x4e00), 10001);
  CFontQRX::FreeContours(&contours);
  EXPECT_TRUE(fs::exists(dir.File("Temp/4e00/9999.bmp")));
  EXPECT_TRUE(fs::exists(dir.File("Temp/4e00/10000.bmp")));
  EXPECT_EQ(r.WrittenBitmaps().size(), 10001u);
}

TEST(StrokeEnsureFolder, CreatesOneLevelAndRefusesPlainFiles) {
  qrxfix::TempDir dir;
  qrxfix::WriteFile(dir.File("file"), {1});
  EXPECT_EQ(StrokeImageRecognizer::EnsureFolder(dir.File("new")), 1);
  EXPECT_EQ(StrokeImageRecognizer::EnsureFolder(dir.File("new")), 1);
  EXPECT_EQ(StrokeImageRecognizer::EnsureFolder(dir.File("file")), 0);
  EXPECT_EQ(StrokeImageRecognizer::EnsureFolder(dir.File("a/b")), 0);
  // Bitmaps of a glyph whose folder cannot be made are not written.
  StrokeImageRecognizer r;
  r.SetTempFolder(dir.File("file"));
  RecordContourList contours{new RecordContour(Lines({{0, 0}, {10, 0}, {10, 10}}))};
  r.SetContours(&contours);
  EXPECT_EQ(r.RenderGlyph(1), 0);
  CFontQRX::FreeContours(&contours);
}

TEST(StrokeRender, OutsideCoordinatesNeverBreakTheRender) {
  // Coordinates at the ends of int16, and an em of 1 that scales them far
  // past it (the 16-bit fields wrap), still give a 224 x 224 bitmap.
  for (int em : {224, 1, -5}) {
    StrokeImageRecognizer r;
    r.SetEmSize(em);
    RecordContour wide = Lines({{-32768, -32768}, {32767, -32768}, {32767, 32767}, {-32768, 32767}});
    wide.push_back(CurveRecord(kKindCubic, {-32768, 32767}, {32767, -32768}, {-32768, -32768}, {32767, 32767}));
    const platform::GreyImage image = r.RenderImage(&wide);
    EXPECT_EQ(image.pixels.size(), 224u * 224u) << em;
    RecordContour empty;
    EXPECT_EQ(CountBelow(r.RenderImage(&empty), 255), 0) << em;
  }
}
