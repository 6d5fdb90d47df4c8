// Every bundled real glyph, read through the host types as the host program
// reads it: outlines the library can walk, codes it can look up.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "data/StrokeClassTable.h"
#include "host/GlyphFile.h"
#include "interface/ModuleState.h"
#include "vorlane/vorlane.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGlyphDir = fs::path(VORLANE_SOURCE_DIR) / "data" / "glyphs";

std::vector<fs::path> BundledGlyphFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(kGlyphDir))
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

Point2d Bezier(const Point2d p[4], double t) {
  const double u = 1 - t;
  const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
  return Point2d(a * p[0].x + b * p[1].x + c * p[2].x + d * p[3].x, a * p[0].y + b * p[1].y + c * p[2].y + d * p[3].y);
}

// Doubled signed area of the outline, curves followed closely enough that
// the sign is the curve's own.
double DoubledArea(const TS_Contour& contour) {
  std::vector<Point2d> poly;
  for (const auto& curve : contour.curves) {
    Point2d p[4];
    curve->GetPoints(p, false);
    const int kind = curve->Kind();
    if (kind == 1) {
      poly.push_back(p[0]);
      continue;
    }
    if (kind == 3) {  // quadratic control held in P1 = P2
      const Point2d q = p[1];
      p[1].Set(p[0].x + 2.0 / 3 * (q.x - p[0].x), p[0].y + 2.0 / 3 * (q.y - p[0].y));
      p[2].Set(p[3].x + 2.0 / 3 * (q.x - p[3].x), p[3].y + 2.0 / 3 * (q.y - p[3].y));
    }
    for (int k = 0; k < 16; ++k) poly.push_back(Bezier(p, k / 16.0));
  }
  double area = 0;
  for (size_t i = 0; i < poly.size(); ++i) {
    const Point2d& a = poly[i];
    const Point2d& b = poly[(i + 1) % poly.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

// The file's own outline strings: the reader would add a closing line to an
// outline that stops short of its start, so closure is checked on the text.
std::vector<std::string> OutlineStrings(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  const std::string s = text.str();
  static const std::regex outline("\"outline\": \"([^\"]*)\"");
  std::vector<std::string> out;
  for (std::sregex_iterator it(s.begin(), s.end(), outline), end; it != end; ++it) out.push_back((*it)[1]);
  return out;
}

bool EndsOnItsStart(const std::string& d) {
  static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
  std::vector<std::string> nums;
  for (std::sregex_iterator it(d.begin(), d.end(), number), end; it != end; ++it) nums.push_back(it->str());
  const size_t n = nums.size();
  return n >= 4 && d.size() >= 1 && d.back() == 'Z' && nums[0] == nums[n - 2] && nums[1] == nums[n - 1];
}

TEST_F(BundledTemplatesTest, EveryStrokeIsClosedOrientedCodedAndHasATemplate) {
  const std::map<int, StrokeClassRow> classes = LoadStrokeClassTable();
  // A letter whose strokes come in two shapes has a class for each.
  std::map<std::string, std::set<int>> classesOfLetter;
  for (const auto& entry : classes) classesOfLetter[entry.second.letter].insert(entry.first);
  const StrokeKeyPointMap& templates = *ModuleKeyPointMap();

  const std::vector<fs::path> files = BundledGlyphFiles();
  ASSERT_FALSE(files.empty());
  std::set<int> seenClasses;
  int strokes = 0;
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    glyphfile::GlyphList glyphs;
    ASSERT_NO_THROW(glyphs = glyphfile::ReadGlyphFile(file.string()));
    ASSERT_EQ(glyphs.size(), 1u);
    const TS_Glyph& glyph = *glyphs[0];
    char name[32];
    std::snprintf(name, sizeof name, "%x.json", glyph.unicode);
    EXPECT_EQ(file.filename().string(), name);

    const std::vector<std::string> texts = OutlineStrings(file);
    ASSERT_EQ(texts.size(), glyph.strokes.size());
    size_t index = 0;
    for (const auto& stroke : glyph.strokes) {
      SCOPED_TRACE("stroke " + std::to_string(index));
      ++strokes;
      EXPECT_TRUE(EndsOnItsStart(texts[index++]));
      ASSERT_TRUE(stroke->outline);
      const TS_Contour& outline = *stroke->outline;
      ASSERT_GE(outline.curves.size(), 3u);

      // Closed: each curve starts where the one before ended, the last
      // wrapping to the first; and none stands still.
      Point2d first[4], prev[4];
      outline.curves.front()->GetPoints(first, false);
      outline.curves.back()->GetPoints(prev, false);
      for (const auto& curve : outline.curves) {
        Point2d p[4];
        curve->GetPoints(p, false);
        EXPECT_TRUE(p[0].x == prev[3].x && p[0].y == prev[3].y) << "gap at " << p[0].x << "," << p[0].y;
        EXPECT_FALSE(p[0].x == p[3].x && p[0].y == p[3].y && p[1].x == p[0].x && p[1].y == p[0].y)
            << "curve that does not move at " << p[0].x << "," << p[0].y;
        for (int k = 0; k < 4; ++k) prev[k] = p[k];
      }

      // In y-down numbers a negative doubled area puts the clockwise normal
      // of the direction of travel inside the stroke.
      EXPECT_LT(DoubledArea(outline), 0.0);

      const uint32_t code = stroke->code;
      EXPECT_EQ(code & 0xFFu, 0u);
      const int cls = static_cast<int>(code >> 8);
      ASSERT_TRUE(classesOfLetter.count(stroke->typeLetter)) << "type " << stroke->typeLetter;
      EXPECT_EQ(classesOfLetter[stroke->typeLetter].count(cls), 1u) << "type " << stroke->typeLetter << " class " << cls;
      auto t = templates.find(cls);
      ASSERT_TRUE(t != templates.end()) << "class " << cls;
      EXPECT_FALSE(t->second.empty());
      seenClasses.insert(cls);
    }
  }
  // Real strokes of every class, so tests on these glyphs reach each template.
  std::set<int> allClasses;
  for (const auto& entry : classes)
    if (entry.second.bundled) allClasses.insert(entry.first);
  EXPECT_EQ(seenClasses, allClasses);
  EXPECT_GT(strokes, 0);
}

TEST(BundledGlyphs, LicenceTextsShipWithThem) {
  for (const char* name : {"ARPHICPL.TXT", "LICENSE-cnchar-order.txt"}) {
    std::ifstream in(kGlyphDir / name);
    std::string first;
    EXPECT_TRUE(std::getline(in, first) && !first.empty()) << name;
  }
}

}  // namespace
