/*
 * Draws glyph files through RunSvgCommand, with string streams in place of the console. Without an
 * output name the document goes to the out stream; with one it goes to that file, and the stream
 * stays empty unless the picture is split into pages. Most checks count path elements, one per
 * stroke, against the known stroke counts of the two sample glyphs.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/SvgCommand.h"

namespace {

const std::string kGlyphs = std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/";
const std::string kWater = kGlyphs + "6c34.json";  // 水, 4 strokes
const std::string kTen = kGlyphs + "5341.json";    // 十, 2 strokes

// The search resumes one character after each hit, so overlapping hits count too: aa is found
// twice in aaa.
size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SvgCommand, DrawsEveryStrokeOfEveryGlyphFile) {
  std::ostringstream out, err;
  EXPECT_EQ(RunSvgCommand({kWater, kTen}, out, err), 0);
  EXPECT_EQ(err.str(), "");
  const std::string doc = out.str();
  // Four strokes of 水 and two of 十 make 6.
  EXPECT_EQ(Count(doc, "<path d="), 6u);
  EXPECT_EQ(Count(doc, ">水 U+6C34</text>"), 1u);
  EXPECT_EQ(Count(doc, ">十 U+5341</text>"), 1u);
  // The closing tag with its newline is 7 characters long, so this asks that nothing follows it.
  EXPECT_EQ(doc.rfind("</svg>\n"), doc.size() - 7);
}

TEST(SvgCommand, WritesThePictureFileWhenAsked) {
  const std::string picture = ::testing::TempDir() + "svg-command-test.svg";
  // A picture left by an earlier run could satisfy the count below.
  std::remove(picture.c_str());
  std::ostringstream out, err;
  EXPECT_EQ(RunSvgCommand({"-o", picture, kTen}, out, err), 0);
  EXPECT_EQ(out.str(), "");
  std::ifstream in(picture);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(Count(text.str(), "<path d="), 2u);
  std::remove(picture.c_str());
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Past a page's worth of glyphs the picture is split into pages beside it,
// and the named file becomes their index; a page's worth stays one file.
TEST(SvgCommand, ManyGlyphsGoToPagesWithAnIndex) {
  const std::string dir = ::testing::TempDir();
  const std::string picture = dir + "svg-pages.svg";
  // Old pages are removed first, or a page that is no longer written would go unnoticed.
  for (const char* f : {"svg-pages.svg", "svg-pages-1.svg", "svg-pages-2.svg", "svg-pages-3.svg"})
    std::remove((dir + f).c_str());
  std::ostringstream out, err;
  // Five glyphs at two a page need 3 pages, the last one holding a single glyph.
  ASSERT_EQ(RunSvgCommand({"-o", picture, "--page", "2", kWater, kTen, kWater, kTen, kWater}, out, err), 0)
      << err.str();
  EXPECT_EQ(out.str(), "svg: 3 pages, index " + picture + "\n");
  const std::string index = ReadAll(picture);
  EXPECT_EQ(Count(index, "<a href="), 3u);
  // The link is the bare file name, which works because the pages lie beside the index.
  EXPECT_NE(index.find("href=\"svg-pages-3.svg\""), std::string::npos);
  // The entry names the first and last glyph of the page; with one glyph they are the same.
  EXPECT_NE(index.find("page 3: 水 U+6C34 … 水 U+6C34 (1 glyphs)"), std::string::npos);
  // Pages of two, two and one glyph: 4 + 2, 2 + 4 and 4 strokes.
  EXPECT_EQ(Count(ReadAll(dir + "svg-pages-1.svg"), "<path d="), 6u);
  EXPECT_EQ(Count(ReadAll(dir + "svg-pages-2.svg"), "<path d="), 6u);
  EXPECT_EQ(Count(ReadAll(dir + "svg-pages-3.svg"), "<path d="), 4u);

  std::ostringstream one, oneErr;
  // Two glyphs fill a page of two exactly and are not split. The drawing replaces the index under
  // the same name.
  ASSERT_EQ(RunSvgCommand({"-o", picture, "--page", "2", kWater, kTen}, one, oneErr), 0);
  EXPECT_EQ(one.str(), "");
  EXPECT_EQ(Count(ReadAll(picture), "<path d="), 6u);
}

TEST(SvgCommand, BadArgumentsAndFilesAreReported) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{}, 2, "usage: svg"},
      {{"-o", "a.svg"}, 2, "usage: svg"},
      {{"-o", "a.svg", "--page", "0", kTen}, 2, "--page needs a number"},
      {{"-o", "a.svg", "--page", "x", kTen}, 2, "--page needs a number"},
      // A bad file among good ones: nothing is drawn.
      {{kWater, "/nonexistent/glyphs.json"}, 1, "/nonexistent/glyphs.json"},
      {{"-o", "/nonexistent-folder/p.svg", kWater}, 1, "cannot write /nonexistent-folder/p.svg"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSvgCommand(c.args, out, err), c.status) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    // Failed runs leave the out stream empty, even when a good file comes before the bad one.
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
