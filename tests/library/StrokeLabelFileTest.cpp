// The stroke label file: one line per glyph, its hexadecimal code and one
// label per contour; group marks give enclosing contours 78 and the contours
// they enclose 77, and the file comes back in the library's index order.

#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "library/CFontQRX.h"
#include "tools/qrx/GlyphLibraryBuilder.h"
#include "library/QrxFixture.h"

namespace {

using qrxfix::Bytes;

// A stroke outline as strokes are traced; Hole() runs the other way, as the
// holes that nesting keeps do.
Bytes Box(int x0, int y0, int x1, int y1) { return qrxfix::Polygon({{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}); }
Bytes Hole(int x0, int y0, int x1, int y1) { return qrxfix::Polygon({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}); }

Bytes Glyph(std::initializer_list<Bytes> contours) {
  Bytes out;
  for (const Bytes& c : contours) out.insert(out.end(), c.begin(), c.end());
  const Bytes end = qrxfix::End();
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

// Contour 0 holds two holes.
Bytes TwoHolesInFirst() { return Glyph({Box(0, 0, 600, 600), Hole(100, 100, 200, 200), Hole(300, 300, 500, 500)}); }
// Contour 0 stands apart; contour 1 holds contour 2.
Bytes HoleInSecond() { return Glyph({Box(700, 0, 800, 100), Box(0, 0, 600, 600), Hole(100, 100, 200, 200)}); }
// Two contours side by side.
Bytes NoNesting() { return Glyph({Box(0, 0, 100, 100), Box(200, 0, 300, 100), Box(400, 0, 500, 100)}); }
// An inner contour traced like the outer one: nesting keeps no member.
Bytes ClockwiseInner() { return Glyph({Box(0, 0, 600, 600), Box(100, 100, 200, 200)}); }

std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }
Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

struct MarkResult {
  int result;
  std::string file;
};

MarkResult Mark(const std::vector<std::pair<uint32_t, Bytes>>& glyphs, const std::string& labels) {
  qrxfix::TempDir dir;
  const std::string qrx = dir.File("glyphs.qrx"), txt = dir.File("labels.txt");
  qrxfix::WriteFile(qrx, qrxfix::Library(glyphs));
  qrxfix::WriteFile(txt, FromText(labels));
  const int result = CFontQRX::MarkStrokeGroups(qrx, txt);
  return {result, Text(qrxfix::ReadFile(txt))};
}

}  // namespace

TEST(StrokeLabelFile, SetStrokeLabelReplacesTheContoursToken) {
  const struct {
    const char* line;
    int index;
    bool member;
    const char* expected;
  } cases[] = {
      {"4e00 3 12 1", 0, false, "4e00 78 12 1"},
      {"4e00 3 12 1", 1, true, "4e00 3 77 1"},
      {"4e00 3 12 1", 2, true, "4e00 3 12 77"},
      {"4e00 3 12 1", 3, true, "4e00 3 12 1"},  // no fifth token
      {"4e00  12", 0, false, "4e00 78 12"},     // an empty token still counts
      {"4e00  12", 1, true, "4e00  77"},
      {"4e00 3 ", 1, true, "4e00 3 77"},        // empty last token
      {"4e00", 0, false, "4e00"},
      {"", 0, false, ""},
      {"4e00 3 12", -1, false, "4e00 3 12"},    // never token 0, the code
  };
  for (const auto& c : cases) {
    std::string line = c.line;
    CFontQRX::SetStrokeLabel(line, c.index, c.member);
    EXPECT_EQ(line, c.expected) << "'" << c.line << "' index " << c.index;
  }
}

// One glyph, one label line: the marks that its nesting gives.
TEST(StrokeLabelFile, MarksEnclosingAndEnclosedContours) {
  const struct {
    const char* name;
    Bytes glyph;
    const char* labels;
    const char* expected;
  } cases[] = {
      {"outer holds two", TwoHolesInFirst(), "4e00 3 12 1\n", "4e00 78 77 77\n"},
      {"second holds third", HoleInSecond(), "4e00 3 12 1\n", "4e00 3 78 77\n"},
      {"no nesting, trailing blanks go", NoNesting(), "4e00 3 12 1  \t\n", "4e00 3 12 1\n"},
      {"members all clockwise", ClockwiseInner(), "4e00 3 12\n", "4e00 78 12\n"},
      {"too few labels", HoleInSecond(), "4e00 3\n", "4e00 3\n"},
      {"upper-case code", TwoHolesInFirst(), "4E00 3 12 1\n", "4E00 78 77 77\n"},
      {"CRLF line", TwoHolesInFirst(), "4e00 3 12 1\r\n", "4e00 78 77 77\n"},
      {"no final line feed", TwoHolesInFirst(), "4e00 3 12 1", "4e00 78 77 77\n"},
  };
  for (const auto& c : cases) {
    const MarkResult run = Mark({{0x4E00, c.glyph}}, c.labels);
    EXPECT_EQ(run.result, 1) << c.name;
    EXPECT_EQ(run.file, c.expected) << c.name;
  }
}

// The rewritten file follows the index: lines in another order are sorted
// into it, a glyph the file lacks gets an empty line, codes the library
// lacks and lines without a code are dropped, the later of two lines for a
// code wins, and a code indexed twice gets its line twice.
TEST(StrokeLabelFile, RewritesInIndexOrder) {
  const std::string labels =
      "4e8c 5 5 5\n"
      "not-a-code 1 2\n"
      "\n"
      " 4e00 1\n"       // token 0 is empty
      "9999 1 1 1\n"    // not in the library
      "4e00 3 12 1\n"
      "4e8c 6 6 6\n"    // replaces the first 4e8c line
      "0x4e09 2 2\n";   // "%x" takes the prefix too
  const MarkResult run = Mark({{0x4E09, NoNesting()},
                        {0x4E00, TwoHolesInFirst()},
                        {0x4E01, NoNesting()},
                        {0x4E8C, HoleInSecond()},
                        {0x4E00, TwoHolesInFirst()}},
                       labels);
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.file, "0x4e09 2 2\n4e00 78 77 77\n\n4e8c 6 78 77\n4e00 78 77 77\n");
}

// A marked glyph the file does not mention still gets its empty line, and a
// line far longer than the classifier writes keeps every label.
TEST(StrokeLabelFile, MissingAndLongLinesLoseNothing) {
  std::string longLine = "4e8c";
  for (int i = 0; i < 120; ++i) longLine += " " + std::to_string(i);
  ASSERT_GT(longLine.size(), 255u);
  std::string expected = longLine;
  expected.replace(expected.find(" 1 2 "), 5, " 78 77 ");
  const MarkResult run = Mark({{0x4E00, TwoHolesInFirst()}, {0x4E8C, HoleInSecond()}}, longLine + "\n");
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.file, "\n" + expected + "\n");
}

// Failures give 0; while the library cannot be read the classifier's file
// stays as it was written.
TEST(StrokeLabelFile, FailuresLeaveTheLabelFile) {
  qrxfix::TempDir dir;
  const std::string qrx = dir.File("glyphs.qrx"), txt = dir.File("labels.txt");
  qrxfix::WriteFile(qrx, qrxfix::Library({{0x4E00, TwoHolesInFirst()}}));

  EXPECT_EQ(CFontQRX::MarkStrokeGroups(qrx, dir.File("absent.txt")), 0);
  EXPECT_NE(::access(dir.File("absent.txt").c_str(), F_OK), 0);

  const std::string labels = "4e00 3 12 1  \n";
  qrxfix::WriteFile(txt, FromText(labels));
  EXPECT_EQ(CFontQRX::MarkStrokeGroups(dir.File("absent.qrx"), txt), 0);
  qrxfix::WriteFile(dir.File("empty.qrx"), Bytes());
  EXPECT_EQ(CFontQRX::MarkStrokeGroups(dir.File("empty.qrx"), txt), 0);
  EXPECT_EQ(Text(qrxfix::ReadFile(txt)), labels);

  // A folder cannot be written as a file, not even by root.
  EXPECT_EQ(CFontQRX::MarkStrokeGroups(qrx, dir.File("")), 0);

  if (::geteuid() == 0) GTEST_SKIP() << "a read-only file is writable to root";
  ASSERT_EQ(::chmod(txt.c_str(), 0444), 0);
  EXPECT_EQ(CFontQRX::MarkStrokeGroups(qrx, txt), 0);
  EXPECT_EQ(Text(qrxfix::ReadFile(txt)), labels);
}

// A library built from the bundled glyphs: the classifier's lines, written
// in another order and case, come back in index order, untouched where no
// stroke encloses another.
TEST(StrokeLabelFile, BuiltLibraryOrdersTheClassifiersLines) {
  std::vector<std::string> files;
  for (const char* name : {"4e07.json", "4e09.json", "9898.json"})
    files.push_back(std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/" + name);
  qrxfix::TempDir dir;
  const std::string qrx = dir.File("glyphs.qrx"), txt = dir.File("labels.txt");
  std::string error;
  ASSERT_TRUE(qrxbuild::BuildGlyphLibrary(files, qrx, &error)) << error;
  qrxfix::WriteFile(txt, FromText("9898 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n4E09 1 1 1\n5b57 9\n4e07 5 6 7\n"));
  EXPECT_EQ(CFontQRX::MarkStrokeGroups(qrx, txt), 1);
  EXPECT_EQ(Text(qrxfix::ReadFile(txt)), "4e07 5 6 7\n4E09 1 1 1\n9898 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15\n");
}
