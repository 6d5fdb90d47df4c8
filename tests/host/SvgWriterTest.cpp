/*
 * Builds pictures with SvgWriter and checks the document as text, mostly through regular
 * expressions. The helper All gathers what a pattern captures in document order, so labels,
 * colours and cell offsets can be compared as whole lists, which tests their order as well.
 * Contours come from the path reader, so the expected outlines have its writer's form with the
 * closing line spelled out.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include <boost/make_shared.hpp>

#include "host/GlyphFile.h"
#include "host/SvgWriter.h"

using glyphfile::ContourFromSvgPath;

namespace {

// Returns the first group of each match. A pattern without a group can still be used for counting,
// since the missing group reads as an empty string.
std::vector<std::string> All(const std::string& text, const std::string& pattern) {
  std::vector<std::string> out;
  // Needs a name of its own: the iterator refers to the expression and does not copy it.
  const std::regex re(pattern);
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

TEST(SvgWriter, GlyphOutlinesCarryTheirStrokeCodes) {
  auto glyph = boost::make_shared<TS_Glyph>();
  // The low byte is dropped for the class: 256 gives 1, and 1283 is 5 * 256 + 3 and gives 5.
  for (uint32_t code : {256u, 1280u + 3}) {
    auto stroke = boost::make_shared<TS_Stroke>();
    stroke->code = code;
    stroke->outline = ContourFromSvgPath("M 100 450 L 900 450 L 900 550 L 100 550 Z");
    glyph->strokes.push_back(stroke);
  }
  glyph->strokes.push_back(boost::make_shared<TS_Stroke>());  // no outline: skipped
  auto& parts = glyph->strokes.front()->parts;
  // The last two arguments are code and flag, so this part is labelled 0 head with a star and the
  // next one 4 turn without.
  parts.push_back(ContourFromSvgPath("M 100 450 L 200 450 L 200 550 Z", 0, 1));
  parts.push_back(ContourFromSvgPath("M 800 450 L 900 450 L 900 550 Z", 4, 0));
  SvgWriter svg;
  svg.AddGlyph(*glyph);
  const std::string doc = svg.Document();
  // Two outlines and two parts make 4 paths; the stroke without an outline adds none.
  EXPECT_EQ(All(doc, "<path d=\"([^\"]*)\"").size(), 4u);
  // Code and class, the class being the code without its low byte; parts
  // by code and kind, flagged ones starred, drawn after every outline.
  EXPECT_EQ(All(doc, ">([^<]*)</text>"), (std::vector<std::string>{"256 (1)", "1283 (5)", "0 head*", "4 turn"}));
  EXPECT_NE(doc.find("M 100 450 L 900 450 L 900 550 L 100 550 L 100 450 Z"), std::string::npos);
}

TEST(SvgWriter, ExtraContoursTakeDistinctColoursPerCell) {
  const auto part = ContourFromSvgPath("M 0 0 L 10 0 L 10 10 Z");
  SvgWriter svg;
  svg.BeginCell("a");
  std::vector<std::string> first;
  // AddExtra returns the colour it drew with, so the test need not know the palette.
  for (int i = 0; i < 3; ++i) first.push_back(svg.AddExtra(*part, "p"));
  svg.AddExtra(*part, "mine", "#123456");
  svg.BeginCell("b");
  const std::string again = svg.AddExtra(*part, "");
  EXPECT_NE(first[0], first[1]);
  EXPECT_NE(first[1], first[2]);
  EXPECT_NE(first[0], first[2]);
  EXPECT_EQ(again, first[0]);  // each cell starts the palette anew
  const std::string doc = svg.Document();
  // The stroke width picks out the extra contours. A colour given by the caller is used as it
  // stands.
  EXPECT_EQ(All(doc, "stroke=\"(#[0-9a-f]{6})\" stroke-width=\"3\""),
            (std::vector<std::string>{first[0], first[1], first[2], "#123456", first[0]}));
  // A palette longer than the contours of a cell wraps instead of failing.
  SvgWriter many;
  for (size_t i = 0; i < SvgWriter::Palette().size(); ++i) many.AddExtra(*part, "");
  // One contour more than the palette has colours takes the first colour again.
  EXPECT_EQ(many.AddExtra(*part, ""), SvgWriter::Palette()[0]);
}

TEST(SvgWriter, CellsFillRowsAndTheViewBoxHoldsThemAll) {
  // Two cells to a row. A cell is 1000 wide and 1060 high, so the third one starts the second row
  // at 0 1060, and the view box spans 2 * 1000 by 2 * 1060 although that row is half empty.
  SvgWriter svg(2);
  for (const char* title : {"one", "two", "three"}) svg.BeginCell(title);
  const std::string doc = svg.Document();
  EXPECT_EQ(All(doc, "translate\\(([^)]*)\\)"), (std::vector<std::string>{"0 0", "1000 0", "0 1060"}));
  EXPECT_EQ(All(doc, "viewBox=\"([^\"]*)\""), (std::vector<std::string>{"0 0 2000 2120"}));
  EXPECT_EQ(All(doc, "<g ").size(), All(doc, "</g>").size());
}

TEST(SvgWriter, TextIsEscaped) {
  SvgWriter svg;
  // Mixing these characters also tests the order of escaping: an ampersand replaced last would
  // turn &lt; into &amp;lt;.
  svg.BeginCell("a<b & \"c\"");
  svg.AddOutline(*ContourFromSvgPath("M 0 0 L 10 0 L 10 10 Z"), "<x>");
  const std::string doc = svg.Document();
  EXPECT_NE(doc.find("a&lt;b &amp; &quot;c&quot;"), std::string::npos);
  EXPECT_NE(doc.find("&lt;x&gt;"), std::string::npos);
  EXPECT_EQ(doc.find("<x>"), std::string::npos);
}

TEST(SvgWriter, UnwritableFileIsReported) {
  SvgWriter svg;
  // A path that cannot be opened is reported by the return value, not by an exception.
  EXPECT_FALSE(svg.WriteFile("/nonexistent-folder/picture.svg"));
}

}  // namespace
