// Every bit of the hot paths' outputs over the bundled real glyphs, folded
// into one hash per output: dismantling, the weight change both ways and
// the shape distance. Work that only makes these paths faster must leave
// all four hashes as they are.
//
// A change that moves an output on purpose retakes that output's hash
// alone: the failure prints the new value, which replaces the one in
// kExpectedHashes below, and the commit names the change.

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BundledGlyphs.h"

#include "analysis/StrokeDismantler.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"
#include "library/StrokeShapeDistance.h"
#include "reform/BoldThinCircle.h"

namespace {

struct ExpectedHash {
  const char* output;
  uint64_t hash;
};

void PrintTo(const ExpectedHash& e, std::ostream* os) { *os << e.output; }

// The one place the expected values live.
const ExpectedHash kExpectedHashes[] = {
    {"dismantling", 0xc406419978efe97bull},
    {"bolder", 0x27df4a42fb164e8full},
    {"thinner", 0x1fa6a945007968e9ull},
    {"distances", 0x28951e2c1fe70cdfull},
};

// 64-bit FNV-1a, fed field by field so that padding and layout never count.
class Hash {
 public:
  void Add(const void* data, size_t size) {
    const unsigned char* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value_ ^= p[i];
      value_ *= 0x100000001b3ull;
    }
  }
  void Add(int64_t v) { Add(&v, sizeof v); }
  void Add(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    Add(&bits, sizeof bits);
  }
  void Add(Point16 p) {
    Add(static_cast<int64_t>(p.X()));
    Add(static_cast<int64_t>(p.Y()));
  }
  void Add(const RecordContour& c) {
    Add(static_cast<int64_t>(c.size()));
    for (const CurveRecord& r : c) {
      Add(static_cast<int64_t>(r.Kind()));
      for (int i = 0; i < 4; ++i) Add(r.P(i));
    }
  }
  uint64_t Value() const { return value_; }

 private:
  uint64_t value_ = 0xcbf29ce484222325ull;
};

struct BundledStroke {
  RecordContour outline;
  int strokeClass;
};

// Every bundled stroke outline in file order.
const std::vector<BundledStroke>& Strokes() {
  static const std::vector<BundledStroke> strokes = [] {
    std::vector<BundledStroke> all;
    for (const std::string& file : BundledGlyphFiles())
      for (auto& glyph : glyphfile::ReadGlyphFile(file))
        for (auto& stroke : *glyph->Strokes()) {
          BundledStroke s;
          ContourToRecords(*stroke->Outline(), &s.outline);
          s.strokeClass = StrokeClassOf(stroke->Code());
          all.push_back(std::move(s));
        }
    return all;
  }();
  return strokes;
}

// What a dismantling leaves: its result, the outline as matching rotated
// it, the matched key points, the piece kinds and the pieces.
uint64_t DismantlingHash() {
  StrokeKeyPointMap map;
  CurveTool::LoadStrokeKeyPoints(BundledTemplatePath(), &map);
  Hash h;
  for (const BundledStroke& s : Strokes()) {
    RecordContour outline = s.outline;
    StrokeDismantler dismantler(&outline);
    dismantler.SetStrokeClass(s.strokeClass);
    dismantler.SetKeyPointMap(&map);
    RecordContourList pieces;
    h.Add(static_cast<int64_t>(dismantler.Dismantle(&pieces)));
    h.Add(outline);
    const std::vector<Point16>& keys = dismantler.MatchedKeyPoints();
    h.Add(static_cast<int64_t>(keys.size()));
    for (Point16 k : keys) h.Add(k);
    std::vector<int> kinds;
    dismantler.GetPieceKinds(kinds);
    h.Add(static_cast<int64_t>(kinds.size()));
    for (int k : kinds) h.Add(static_cast<int64_t>(k));
    h.Add(static_cast<int64_t>(pieces.size()));
    for (const RecordContour* p : pieces) h.Add(*p);
    CurveTool::DeleteOwnedVectors(&pieces);
  }
  return h.Value();
}

// Every stroke offset by 5, as the reform changes a stroke's weight.
uint64_t WeightChangeHash(int bold) {
  Hash h;
  for (const BundledStroke& s : Strokes()) {
    RecordContour out;
    BoldThinCircle(s.outline, 5, bold).OffsetContour(out);
    h.Add(out);
  }
  return h.Value();
}

// 7,000 pairs spread over the strokes, a stroke with itself among them.
uint64_t DistancesHash() {
  const std::vector<BundledStroke>& strokes = Strokes();
  const size_t n = strokes.size();
  Hash h;
  StrokeShapeDistance distance;
  for (size_t k = 0; k < 7000; ++k) {
    distance.SetStrokes(&strokes[(k * 13) % n].outline, &strokes[(k * 29 + 7) % n].outline);
    h.Add(distance.Distance());
  }
  return h.Value();
}

uint64_t HashOf(const std::string& output) {
  if (output == "dismantling") return DismantlingHash();
  if (output == "bolder") return WeightChangeHash(1);
  if (output == "thinner") return WeightChangeHash(0);
  return DistancesHash();
}

class OutputHash : public ::testing::TestWithParam<ExpectedHash> {};

TEST_P(OutputHash, BundledGlyphOutputsKeepEveryBit) {
  ASSERT_GT(Strokes().size(), 2000u);
  const ExpectedHash expected = GetParam();
  const uint64_t actual = HashOf(expected.output);
  char line[96];
  std::snprintf(line, sizeof line, "{\"%s\", 0x%016" PRIx64 "ull},", expected.output, actual);
  EXPECT_EQ(actual, expected.hash) << "the " << expected.output << " output moved; its new hash:\n    " << line;
}

INSTANTIATE_TEST_SUITE_P(Outputs, OutputHash, ::testing::ValuesIn(kExpectedHashes),
                         [](const ::testing::TestParamInfo<ExpectedHash>& info) {
                           return std::string(info.param.output);
                         });

}  // namespace
