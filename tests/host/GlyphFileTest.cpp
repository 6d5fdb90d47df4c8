/*
 * Checks the glyph file layer in both directions: SVG path text to contours and back, and glyph
 * JSON to glyphs, strokes and parts and back. The JSON tests rest on the path conversion, since
 * outlines and parts are stored as path text. Refused input must raise GlyphFileError with a
 * message that names the reason. Text that was written once must come out unchanged when it is
 * read and written again, which is how the round trips are judged.
 */
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "host/GlyphFile.h"

using glyphfile::ContourFromSvgPath;
using glyphfile::ContoursFromSvgPath;
using glyphfile::GlyphFileError;
using glyphfile::SvgPathFromContour;
using glyphfile::FormatGlyphJson;
using glyphfile::GlyphList;
using glyphfile::IsClosedContour;
using glyphfile::ParseGlyphJson;

namespace {
// Kind 1 is a line, 2 a cubic and 3 a quadratic. The eight numbers are P0 to P3 as x, y pairs, and
// the shorter curves fill them by repetition: a line from 0 0 to 10 0 is stored as 0 0, 0 0, 10 0,
// 10 0, and a quadratic holds its one control point twice.
struct CurveExpect {
  int kind;
  double pts[8];
};

// The size check has to be fatal, because the loop indexes want by the contour's curve count. It
// leaves just this helper, so the caller goes on with its next case.
void ExpectCurves(const TS_Contour& contour, const std::vector<CurveExpect>& want, const std::string& label) {
  ASSERT_EQ(contour.curves.size(), want.size()) << label;
  size_t i = 0;
  for (const auto& curve : contour.curves) {
    EXPECT_EQ(curve->Kind(), want[i].kind) << label << " curve " << i;
    Point2d p[4];
    curve->GetPoints(p, false);
    for (int k = 0; k < 4; ++k) {
      // Doubles are compared exactly, with no tolerance: the coordinates must pass through the
      // reader unchanged.
      EXPECT_EQ(p[k].x, want[i].pts[2 * k]) << label << " curve " << i << " P" << k;
      EXPECT_EQ(p[k].y, want[i].pts[2 * k + 1]) << label << " curve " << i << " P" << k;
    }
    ++i;
  }
}
}  // namespace

// Blanks and commas both separate numbers, a letter may touch the number before it, and signs and
// exponents are read, so 1e1 gives 10. An empty path is no error and gives a contour without
// curves.
TEST(SvgPath, CommandsBecomeHostCurves) {
  struct Case {
    const char* d;
    std::vector<CurveExpect> curves;
  } cases[] = {
      // Z adds the closing line only where the last point is off the start.
      {"M 0 0 L 10 0 Q 20 0 20 10 C 20 20 10 20 0 20 Z",
       {{1, {0, 0, 0, 0, 10, 0, 10, 0}},
        {3, {10, 0, 20, 0, 20, 0, 20, 10}},
        {2, {20, 10, 20, 20, 10, 20, 0, 20}},
        {1, {0, 20, 0, 20, 0, 0, 0, 0}}}},
      {"M 0 0 L 10 0 L 0 0 Z", {{1, {0, 0, 0, 0, 10, 0, 10, 0}}, {1, {10, 0, 10, 0, 0, 0, 0, 0}}}},
      // Repeated coordinates repeat the command; after M they are lines.
      {"M0,0 10,0 10 10Z",
       {{1, {0, 0, 0, 0, 10, 0, 10, 0}}, {1, {10, 0, 10, 0, 10, 10, 10, 10}}, {1, {10, 10, 10, 10, 0, 0, 0, 0}}}},
      {"M -0.5 +2.25 L 1e1 2 Z", {{1, {-0.5, 2.25, -0.5, 2.25, 10, 2, 10, 2}}, {1, {10, 2, 10, 2, -0.5, 2.25, -0.5, 2.25}}}},
      {"", {}},
  };
  for (const Case& c : cases) ExpectCurves(*ContourFromSvgPath(c.d), c.curves, c.d);
}

// A letter where a coordinate belongs is a bad number, while text that ends there lacks a
// coordinate. A path with no Z at all is accepted as one open contour; the open contour error
// comes when one stretch is closed by Z and another is not. Two closed stretches fail for being
// more than one contour.
TEST(SvgPath, BadPathsAreRefusedWithAReason) {
  struct Case {
    const char* d;
    const char* reason;
  } cases[] = {
      {"m 0 0 l 1 1 z", "relative"},
      {"M 0 0 L 10 Z", "bad number"},
      {"M 0 0 L 10", "missing coordinate"},
      {"L 1 1 Z", "outside a contour"},
      {"M 0 0 A 1 1 0 0 0 2 2 Z", "unsupported"},
      {"M 0 0 L 1 x Z", "bad number"},
      {"M 0 0 L 1 1 Z 4 4", "after Z"},
      {"M 0 0 L 1 1 M 2 2 L 3 3 Z", "open contour"},
      {"M 0 0 L 1 1 Z M 2 2 L 3 3", "open contour"},
      {"M 0 0 L 1 1 Z M 5 5 L 6 6 Z", "more than one contour"},
  };
  for (const Case& c : cases) {
    try {
      ContourFromSvgPath(c.d);
      // Reached just when nothing was thrown. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << "accepted: " << c.d;
    } catch (const GlyphFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << c.d << " -> " << e.what();
    }
  }
  // The plural reader takes the two closed contours that the singular one refused above.
  EXPECT_EQ(ContoursFromSvgPath("M 0 0 L 1 1 Z M 5 5 L 6 6 Z").size(), 2u);
}

// The writer spells out the closing line before Z, so the first path gains L 100 450, while a path
// that already ends on its start gets no second one. Decimals such as 0.1, which binary doubles
// cannot hold exactly, must come back with the same digits.
TEST(SvgPath, WriterRoundTripsAndClosesOnTheStart) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"M 100 450 L 900 450 L 900 550 L 100 550 Z", "M 100 450 L 900 450 L 900 550 L 100 550 L 100 450 Z"},
      {"M 0 0 Q 50 80 100 0 C 120 10 130 20 140 0 L 0 0 Z", "M 0 0 Q 50 80 100 0 C 120 10 130 20 140 0 L 0 0 Z"},
      {"M 0.5 -1.25 L 10.125 3 Z", "M 0.5 -1.25 L 10.125 3 L 0.5 -1.25 Z"},
      {"M 0 0 C 0.1 0.2 0.3 0.7 1 1 Z", "M 0 0 C 0.1 0.2 0.3 0.7 1 1 L 0 0 Z"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SvgPathFromContour(*ContourFromSvgPath(c.in)), c.out);
    // The written form must be stable: reading it and writing it again adds no further closing
    // line.
    EXPECT_EQ(SvgPathFromContour(*ContourFromSvgPath(c.out)), c.out);
  }
  // No curves give empty text, the counterpart of the empty path that the reader accepts.
  EXPECT_EQ(SvgPathFromContour(TS_Contour()), "");
}

// The writer writes what it is given: a contour that stops short of its
// start, or has a gap between two curves, stays open (no Z; a gap starts a
// new stretch with M), reads back as the same open contour, and is named
// when a glyph file is written.
TEST(SvgPath, OpenContoursStayOpenAndAreReported) {
  // The curve count leaves out moves: the third path has two M commands but three lines, so 3. It
  // also ends on its start point, yet the gap alone makes it open.
  struct Case {
    const char* d;
    size_t curves;
  } cases[] = {
      {"M 0 0 L 10 0", 1},
      {"M 0 0 L 10 0 L 10 10", 2},
      {"M 0 0 L 10 0 M 12 0 L 12 10 L 0 0", 3},  // a gap of 2 after the first line
      {"M 0 0 C 5 5 5 5 10 0 M 10 1 Q 5 10 0 0", 2},
  };
  for (const Case& c : cases) {
    const auto contour = ContourFromSvgPath(c.d);
    EXPECT_EQ(contour->Curves()->size(), c.curves) << c.d;
    EXPECT_FALSE(IsClosedContour(*contour)) << c.d;
    EXPECT_EQ(SvgPathFromContour(*contour), c.d);
  }
  EXPECT_TRUE(IsClosedContour(*ContourFromSvgPath("M 0 0 L 10 0 Z")));

  auto glyph = boost::make_shared<TS_Glyph>();
  glyph->unicode = 0x4E00;
  glyph->character = "一";
  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->code = 256;
  // The second argument is the contour's code, here that of the stroke.
  stroke->outline = ContourFromSvgPath("M 0 0 L 10 0 L 10 10 Z", 256);
  stroke->parts.push_back(ContourFromSvgPath("M 0 0 L 10 0 Z"));
  stroke->parts.push_back(ContourFromSvgPath("M 0 0 L 10 0 M 12 0 L 12 10 L 0 0", 1));
  glyph->strokes.push_back(stroke);
  std::vector<std::string> open;
  // Open contours are listed in the second argument and written all the same; the list is a
  // report, not a failure. The outline and part 0 are closed, so one entry is expected, naming
  // glyph, stroke index and part index.
  const std::string text = FormatGlyphJson({glyph}, &open);
  EXPECT_EQ(open, std::vector<std::string>{"一 U+4E00 stroke 0 part 1"});
  const GlyphList back = ParseGlyphJson(text);
  ASSERT_EQ(back.size(), 1u);
  const auto& parts = *back[0]->Strokes()->front()->Parts();
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(SvgPathFromContour(*parts.back()), "M 0 0 L 10 0 M 12 0 L 12 10 L 0 0");
}

TEST(SvgPath, WriterUsesAbsoluteCoordinatesOfAFramedContour) {
  auto contour = ContourFromSvgPath("M 15 25 L 30 25 Z");
  // The shift sits in the third row of the matrix, x first and then y. The writer applies it to
  // the points: 15 + 10 gives 25 and 25 + 20 gives 45, so the start 15 25 is written as 25 45.
  contour->frame->m[2][0] = 10;  // the frame moves by (10, 20) after the fact
  contour->frame->m[2][1] = 20;
  EXPECT_EQ(SvgPathFromContour(*contour), "M 25 45 L 40 45 L 25 45 Z");
}

namespace {
// The second stroke leaves out type, median and parts, and the second glyph leaves out char, so
// the fixture also shows which fields are optional. Codes are decimal: 21313 is U+5341 and 19968
// is U+4E00.
const char* kTwoGlyphs = R"({
  "format": "vorlane-glyphs",
  "version": 1,
  "glyphs": [
    {
      "char": "十",
      "code": 21313,
      "strokes": [
        {
          "code": 256,
          "type": "h",
          "outline": "M 100 450 L 900 450 L 900 550 L 100 550 Z",
          "median": [[100, 500], [900, 500.5]],
          "parts": [
            { "code": 0, "flag": 1, "outline": "M 100 450 L 200 450 L 200 550 L 100 550 Z" },
            { "code": 1, "flag": 0, "outline": "M 800 450 L 900 450 L 900 550 L 800 550 Z" }
          ]
        },
        { "code": 512, "outline": "M 450 100 L 550 100 L 550 900 L 450 900 Z" }
      ]
    },
    { "code": 19968, "strokes": [] }
  ]
})";
}  // namespace

TEST(GlyphJson, ReadsGlyphsStrokesAndParts) {
  const glyphfile::GlyphList glyphs = glyphfile::ParseGlyphJson(kTwoGlyphs);
  ASSERT_EQ(glyphs.size(), 2u);
  EXPECT_EQ(glyphs[0]->unicode, 21313u);
  EXPECT_EQ(glyphs[0]->character, "十");
  ASSERT_EQ(glyphs[0]->strokes.size(), 2u);
  const TS_Stroke& first = *glyphs[0]->strokes.front();
  EXPECT_EQ(first.Code(), 256u);
  EXPECT_EQ(first.typeLetter, "h");
  EXPECT_EQ(first.outline->Code(), 256);  // the outline carries the stroke code
  // Three L commands and the line that Z adds make 4 curves.
  EXPECT_EQ(first.outline->curves.size(), 4u);
  ASSERT_EQ(first.median.size(), 2u);
  EXPECT_EQ(first.median[1].y, 500.5);
  ASSERT_EQ(first.parts.size(), 2u);
  EXPECT_EQ(first.parts.front()->Code(), 0);
  EXPECT_EQ(first.parts.front()->Flag(), 1);
  EXPECT_EQ(first.parts.back()->Code(), 1);
  // A stroke without a parts field reads as one with an empty list.
  EXPECT_TRUE(glyphs[0]->strokes.back()->parts.empty());
  EXPECT_TRUE(glyphs[1]->strokes.empty());
}

// The written text is compared with a second pass, not with the fixture, because the first pass
// already changes it: outlines gain their closing line.
TEST(GlyphJson, WriteThenReadKeepsEverything) {
  const glyphfile::GlyphList glyphs = glyphfile::ParseGlyphJson(kTwoGlyphs);
  const std::string text = glyphfile::FormatGlyphJson(glyphs);
  EXPECT_NE(text.find("\"char\": \"十\""), std::string::npos);  // UTF-8, not escaped
  EXPECT_NE(text.find("500.5"), std::string::npos);
  EXPECT_EQ(text.find("100.0"), std::string::npos);  // whole numbers stay whole
  EXPECT_EQ(glyphfile::FormatGlyphJson(glyphfile::ParseGlyphJson(text)), text);

  // The process id keeps test processes that run at the same time from sharing this file.
  const std::string path = testing::TempDir() + std::to_string(getpid()) + "_glyphfile_roundtrip.json";
  glyphfile::WriteGlyphFile(path, glyphs);
  EXPECT_EQ(glyphfile::FormatGlyphJson(glyphfile::ReadGlyphFile(path)), text);
  std::remove(path.c_str());
}

// Messages give the place by index from the glyph down to the part, then the field. The values sit
// just outside what is accepted: version 2, a negative code, and 300 for a flag that must fit a
// byte, at most 255.
TEST(GlyphJson, BadDocumentsNameWhereAndWhat) {
  struct Case {
    std::string json;
    std::string reason;
  } cases[] = {
      {"{", "not valid JSON"},
      {R"({"format": "other", "version": 1, "glyphs": []})", "\"format\""},
      {R"({"format": "vorlane-glyphs", "version": 2, "glyphs": []})", "version"},
      {R"({"format": "vorlane-glyphs", "version": 1})", "missing \"glyphs\""},
      {R"({"format": "vorlane-glyphs", "version": 1, "glyphs": [{"strokes": []}]})", "glyph 0: missing \"code\""},
      {R"({"format": "vorlane-glyphs", "version": 1, "glyphs": [{"code": 1, "strokes": [{"code": -3}]}]})",
       "glyph 0, stroke 0: \"code\" must be an unsigned"},
      {R"({"format": "vorlane-glyphs", "version": 1, "glyphs": [{"code": 1, "strokes": [{"code": 256,
          "outline": "M 0 0 L 1 1 Z", "parts": [{"code": 0, "flag": 300}]}]}]})",
       "glyph 0, stroke 0, part 0: \"flag\" must be a byte"},
      {R"({"format": "vorlane-glyphs", "version": 1, "glyphs": [{"code": 1, "strokes": [{"code": 256,
          "outline": "M 0 0 L 1 1 Z M 2 2 L 3 3"}]}]})",
       "glyph 0, stroke 0: SVG path"},
  };
  for (const Case& c : cases) {
    try {
      glyphfile::ParseGlyphJson(c.json);
      ADD_FAILURE() << "accepted: " << c.json;
    } catch (const GlyphFileError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
    }
  }
  // A file that cannot be read raises the same type as bad content, so one catch serves both.
  EXPECT_THROW(glyphfile::ReadGlyphFile("/nonexistent/dir/none.json"), GlyphFileError);
}
