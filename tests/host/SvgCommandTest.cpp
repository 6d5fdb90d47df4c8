#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "host/SvgCommand.h"

namespace {

const std::string kWater = std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/6c34.json";  // 水, 4 strokes

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

TEST(SvgCommand, DrawsEveryStrokeOfABundledGlyph) {
  std::ostringstream out, err;
  EXPECT_EQ(RunSvgCommand({kWater}, out, err), 0);
  EXPECT_EQ(err.str(), "");
  const std::string doc = out.str();
  EXPECT_EQ(Count(doc, "<path d="), 4u);
  EXPECT_EQ(Count(doc, ">水 U+6C34</text>"), 1u);
  EXPECT_EQ(doc.rfind("</svg>\n"), doc.size() - 7);
}

TEST(SvgCommand, BadArgumentsAndFilesAreReported) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  } cases[] = {
      {{}, 2, "usage: svg"},
      {{kWater, "a.svg", "b.svg"}, 2, "usage: svg"},
      {{"/nonexistent/glyphs.json"}, 1, "/nonexistent/glyphs.json"},
      {{kWater, "/nonexistent-folder/p.svg"}, 1, "cannot write /nonexistent-folder/p.svg"},
  };
  for (const Case& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(RunSvgCommand(c.args, out, err), c.status) << c.message;
    EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
}

}  // namespace
