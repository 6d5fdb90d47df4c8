/*
 * Builds a glyph library from glyph files and compares what the reader returns with the outlines
 * that went in. The round trip runs from the listed files through BuildGlyphLibrary to a scratch
 * file, then back through CFontQRX, and each record is matched with the one ContourToRecords makes
 * from the same stroke. A second test feeds the builder input it has to refuse and checks the
 * error text.
 */
#include "tools/qrx/GlyphLibraryBuilder.h"

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "library/CFontQRX.h"
#include "library/QrxFixture.h"

namespace {

// Skips blank lines and lines starting with '#'. A list that cannot be opened gives an empty
// result, which the caller's check for three files turns into a failure.
std::vector<std::string> RoundTripGlyphFiles() {
  std::vector<std::string> files;
  std::ifstream list(std::string(VORLANE_SOURCE_DIR) + "/tests/data/glyph-library-roundtrip.txt");
  std::string line;
  while (std::getline(list, line))
    if (!line.empty() && line[0] != '#') files.push_back(std::string(VORLANE_SOURCE_DIR) + "/data/glyphs/" + line);
  return files;
}

// Covers the kind and all four points, including those a line does not use, so a mismatch prints
// both records in full.
std::string Describe(const CurveRecord& r) {
  std::string s = "kind " + std::to_string(r.Kind());
  for (int i = 0; i < 4; ++i) s += " (" + std::to_string(r.P(i).X()) + "," + std::to_string(r.P(i).Y()) + ")";
  return s;
}

}  // namespace

// Every stroke outline of the bundled glyphs comes back from the built
// library record for record once the cubics are reordered, and in the file
// itself each cubic keeps its end in P2.
TEST(GlyphLibraryBuilder, BundledGlyphsReadBackAsTheirOutlines) {
  const std::vector<std::string> files = RoundTripGlyphFiles();
  ASSERT_EQ(files.size(), 3u);
  qrxfix::TempDir dir;
  const std::string qrx = dir.File("glyphs.qrx");
  std::string error;
  ASSERT_TRUE(qrxbuild::BuildGlyphLibrary(files, qrx, &error)) << error;

  platform::FileMapping m = CFontQRX::MapFile(qrx);
  ASSERT_TRUE(m.IsMapped());
  const QrxView view(m);
  EXPECT_EQ(CFontQRX::EntryCount(view), 3u);
  EXPECT_EQ(CFontQRX::EmSize(view), 1000);
  uint32_t length = 0;
  // The length starts at byte 6, which is not aligned for a 32-bit read, hence the copy.
  std::memcpy(&length, view.data + 6, 4);
  EXPECT_EQ(length, view.size);

  // Counted so that the test cannot pass without having compared both cubics and lines.
  int cubics = 0, lines = 0;
  for (const std::string& file : files) {
    for (const auto& glyph : glyphfile::ReadGlyphFile(file)) {
      // The same glyph is read twice: disk keeps the stored point order, while working is
      // reordered to match the expected records.
      RecordContourList disk, working;
      ASSERT_EQ(CFontQRX::FindGlyph(view, glyph->unicode, &disk), 1) << file;
      ASSERT_EQ(CFontQRX::LoadGlyph(qrx, glyph->unicode, &working), 1) << file;
      CFontQRX::ReorderCubicPoints(&working);
      // Each stroke is stored as one contour in stroke order, so the index s pairs them up.
      ASSERT_EQ(working.size(), glyph->Strokes()->size()) << file;
      std::size_t s = 0;
      for (const auto& stroke : *glyph->Strokes()) {
        RecordContour expected;
        ContourToRecords(stroke->outline, &expected);
        const RecordContour& got = *working[s];
        ASSERT_EQ(got.size(), expected.size()) << file << " stroke " << s;
        for (std::size_t k = 0; k < got.size(); ++k) {
          EXPECT_EQ(Describe(got[k]), Describe(expected[k])) << file << " stroke " << s << " record " << k;
          if (expected[k].Kind() == kKindCubic) {
            ++cubics;
            EXPECT_EQ((*disk[s])[k].P(2), expected[k].P(3)) << "the end of a cubic is P2 on disk";
            EXPECT_EQ((*disk[s])[k].P(3), expected[k].P(2));
          } else if (IsLineKind(expected[k].Kind())) {
            ++lines;
          }
        }
        ++s;
      }
      CFontQRX::FreeContours(&disk);
      CFontQRX::FreeContours(&working);
    }
  }
  EXPECT_GT(cubics, 0);
  EXPECT_GT(lines, 0);
}

TEST(GlyphLibraryBuilder, RefusesOutlinesThatWouldNotReadBack) {
  qrxfix::TempDir dir;
  // The second stroke passes through its start half way round: a reader
  // would end the contour there and lose the rest of the stroke.
  const std::string glyphs = dir.File("bad.json");
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // builder reads it.
  std::ofstream(glyphs) << R"({"format": "vorlane-glyphs", "version": 1, "glyphs": [{"char": "x", "code": 120,
    "strokes": [{"code": 256, "outline": "M 0 0 L 10 0 L 10 10 Z"},
                {"code": 256, "outline": "M 0 0 L 10 0 L 0 0 L 0 10 L 5 5 Z"}]}]})";
  std::string error;
  EXPECT_FALSE(qrxbuild::BuildGlyphLibrary({glyphs}, dir.File("out.qrx"), &error));
  // Strokes are numbered from 0 in the message, so this is the second one; the first closes
  // properly and must not be blamed.
  EXPECT_NE(error.find("stroke 1"), std::string::npos) << error;
  // Without this, the text left from the first failure would satisfy the next check.
  error.clear();
  EXPECT_FALSE(qrxbuild::BuildGlyphLibrary({dir.File("missing.json")}, dir.File("out.qrx"), &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(qrxbuild::BuildGlyphLibrary({}, dir.File("no/folder/out.qrx"), &error));
}
