#include "FuzzSeeds.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <list>
#include <sstream>

#include "BundledGlyphs.h"
#include "FuzzInput.h"
#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "kernel/CurveTool.h"
#include "library/StrokeImageRecognizer.h"
#include "platform/BmpFile.h"
#include "tools/qrx/GlyphLibraryBuilder.h"

namespace {

// Every so many bundled glyph files: seeds stay few, so the replay takes
// seconds, yet cover every kind of stroke the bundle holds.
constexpr size_t kGlyphFileStep = 24;

FuzzInputBytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return FuzzInputBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

FuzzInputBytes TextBytes(const std::string& text) { return FuzzInputBytes(text.begin(), text.end()); }

std::vector<std::string> SeedGlyphFiles() {
  std::vector<std::string> files;
  const std::vector<std::string> all = BundledGlyphFiles();
  for (size_t i = 0; i < all.size(); i += kGlyphFileStep) files.push_back(all[i]);
  return files;
}

struct SeedStroke {
  int strokeClass;
  RecordContour outline;
  std::vector<std::pair<int, RecordContour>> parts;
};

struct SeedGlyph {
  std::string file;
  uint32_t unicode;
  std::vector<SeedStroke> strokes;
};

const std::vector<SeedGlyph>& Glyphs() {
  static const std::vector<SeedGlyph> glyphs = [] {
    std::vector<SeedGlyph> out;
    for (const std::string& file : SeedGlyphFiles()) {
      for (const auto& glyph : glyphfile::ReadGlyphFile(file)) {
        SeedGlyph g{file, glyph->unicode, {}};
        for (const auto& stroke : *glyph->Strokes()) {
          SeedStroke s{StrokeClassOf(stroke->Code()), {}, {}};
          ContourToRecords(*stroke->Outline(), &s.outline);
          g.strokes.push_back(std::move(s));
        }
        out.push_back(std::move(g));
      }
    }
    return out;
  }();
  return glyphs;
}

uint8_t ClassByte(int strokeClass) {
  const std::vector<int>& classes = FuzzTemplateClasses();
  const auto at = std::find(classes.begin(), classes.end(), strokeClass);
  if (at != classes.end()) return static_cast<uint8_t>(at - classes.begin());
  return static_cast<uint8_t>(strokeClass);
}

template <typename Fn>
void ForEachStroke(Fn fn) {
  for (const SeedGlyph& g : Glyphs())
    for (const SeedStroke& s : g.strokes) fn(s);
}

std::vector<FuzzInputBytes> TemplateSeeds() {
  std::vector<FuzzInputBytes> seeds{FileBytes(FuzzTemplatePath())};
  // Its first lines alone, and one line without its final comma.
  std::ifstream in(FuzzTemplatePath(), std::ios::binary);
  std::string line, head;
  for (int i = 0; i < 3 && std::getline(in, line); ++i) head += line + "\n";
  seeds.push_back(TextBytes(head));
  seeds.push_back(TextBytes("1,100,200,300,400,500,600\n"));
  return seeds;
}

// The seed glyph files in groups of n, each group with the library that
// tools/qrx builds of it (empty when it cannot be built).
template <typename Fn>
void ForEachSeedLibrary(size_t n, Fn fn) {
  const std::vector<std::string> files = SeedGlyphFiles();
  for (size_t i = 0; i < files.size(); i += n) {
    const std::vector<std::string> group(files.begin() + i, files.begin() + std::min(files.size(), i + n));
    const std::string path = FuzzScratchDir() + "/seed.qrx";
    std::string error;
    if (qrxbuild::BuildGlyphLibrary(group, path, &error)) fn(group, FileBytes(path));
  }
}

std::vector<FuzzInputBytes> LibrarySeeds() {
  std::vector<FuzzInputBytes> seeds;
  ForEachSeedLibrary(4, [&](const std::vector<std::string>&, const FuzzInputBytes& library) { seeds.push_back(library); });
  return seeds;
}

// The label file the classifier would write for a library of these glyphs:
// each glyph's code in hexadecimal and its strokes' classes.
std::string LabelText(const std::vector<std::string>& files) {
  std::ostringstream text;
  for (const SeedGlyph& g : Glyphs()) {
    if (std::find(files.begin(), files.end(), g.file) == files.end()) continue;
    text << std::hex << g.unicode << std::dec;
    for (const SeedStroke& s : g.strokes) text << ' ' << s.strokeClass;
    text << '\n';
  }
  return text.str();
}

std::vector<FuzzInputBytes> LabelSeeds() {
  std::vector<FuzzInputBytes> seeds;
  ForEachSeedLibrary(2, [&](const std::vector<std::string>& group, const FuzzInputBytes& library) {
    if (library.size() > 0xFFFF) return;
    FuzzInputBytes seed;
    WriteWord(static_cast<uint16_t>(library.size()), seed);
    seed.insert(seed.end(), library.begin(), library.end());
    const std::string labels = LabelText(group);
    seed.insert(seed.end(), labels.begin(), labels.end());
    seeds.push_back(std::move(seed));
  });
  return seeds;
}

std::vector<FuzzInputBytes> GlyphFileSeeds() {
  std::vector<FuzzInputBytes> seeds{FileBytes(std::string(VORLANE_SOURCE_DIR) + "/data/samples/sample-glyphs.json")};
  const std::vector<std::string> files = SeedGlyphFiles();
  for (size_t i = 0; i < files.size(); i += 4) seeds.push_back(FileBytes(files[i]));
  return seeds;
}

std::vector<FuzzInputBytes> SvgPathSeeds() {
  std::vector<FuzzInputBytes> seeds;
  for (const std::string& file : SeedGlyphFiles())
    for (const auto& glyph : glyphfile::ReadGlyphFile(file))
      for (const auto& stroke : *glyph->Strokes()) seeds.push_back(TextBytes(glyphfile::SvgPathFromContour(**stroke->Outline())));
  seeds.push_back(TextBytes("M 10 10 Q 20 0 30 10 C 40 20 50 20 60 10 L 60 60 Z M 0 0 L 5 5 Z"));
  return seeds;
}

std::vector<FuzzInputBytes> DismantlingSeeds() {
  std::vector<FuzzInputBytes> seeds;
  ForEachStroke([&](const SeedStroke& s) {
    FuzzInputBytes seed{0, ClassByte(s.strokeClass)};
    WriteContour(s.outline, seed);
    seeds.push_back(std::move(seed));
  });
  return seeds;
}

// Strokes with the parts the dismantling cuts from them, and the hand-made
// sample strokes whose parts are wrong on purpose.
std::vector<FuzzInputBytes> CheckReplaceSeeds() {
  std::vector<FuzzInputBytes> seeds;
  BundledModuleTemplates templates;
  auto add = [&](int strokeClass, const RecordContour& outline, const std::vector<std::pair<int, RecordContour>>& parts) {
    FuzzInputBytes seed{0, ClassByte(strokeClass), static_cast<uint8_t>(parts.size() % 16)};
    for (size_t i = 0; i < parts.size() % 16; ++i) seed.push_back(static_cast<uint8_t>(parts[i].first));
    WriteContour(outline, seed);
    for (const auto& part : parts) {
      WriteContourEnd(seed);
      WriteContour(part.second, seed);
    }
    seeds.push_back(std::move(seed));
  };
  ForEachStroke([&](const SeedStroke& s) {
    std::list<boost::shared_ptr<TS_Contour>> cut;
    TSS_StrokeDismantling(HostContour(s.outline, s.strokeClass << 8), &cut);
    std::vector<std::pair<int, RecordContour>> parts;
    for (const auto& part : cut) {
      parts.emplace_back(part->Code(), RecordContour());
      ContourToRecords(part, &parts.back().second);
    }
    add(s.strokeClass, s.outline, parts);
  });
  for (const auto& glyph : glyphfile::ReadGlyphFile(std::string(VORLANE_SOURCE_DIR) + "/data/samples/sample-glyphs.json")) {
    for (const auto& stroke : *glyph->Strokes()) {
      RecordContour outline;
      ContourToRecords(*stroke->Outline(), &outline);
      std::vector<std::pair<int, RecordContour>> parts;
      for (const auto& part : *stroke->Parts()) {
        parts.emplace_back(part->Code(), RecordContour());
        ContourToRecords(part, &parts.back().second);
      }
      add(StrokeClassOf(stroke->Code()), outline, parts);
    }
  }
  return seeds;
}

// Every fourth stroke (the weight change refits every record, so it is the
// slowest target), made bolder and thinner by the reform's usual 10.
std::vector<FuzzInputBytes> WeightChangeSeeds() {
  std::vector<FuzzInputBytes> seeds;
  int n = 0;
  ForEachStroke([&](const SeedStroke& s) {
    if (n++ % 4 != 0) return;
    for (uint8_t mode : {0, 1}) {
      FuzzInputBytes seed{0, 9, mode, 0, 0};
      WriteContour(s.outline, seed);
      seeds.push_back(std::move(seed));
    }
  });
  return seeds;
}

std::vector<FuzzInputBytes> NestingSeeds() {
  std::vector<FuzzInputBytes> seeds;
  for (const SeedGlyph& g : Glyphs()) {
    FuzzInputBytes seed{0};
    for (const SeedStroke& s : g.strokes) {
      WriteContour(s.outline, seed);
      WriteContourEnd(seed);
    }
    seeds.push_back(std::move(seed));
  }
  return seeds;
}

// Neighbouring records of a stroke (which meet at their common point) and
// records of two strokes of one glyph that cross.
std::vector<FuzzInputBytes> RecordPairSeeds() {
  std::vector<FuzzInputBytes> seeds;
  for (const SeedGlyph& g : Glyphs()) {
    for (size_t k = 0; k < g.strokes.size(); ++k) {
      const RecordContour& c = g.strokes[k].outline;
      const RecordContour& other = g.strokes[(k + 1) % g.strokes.size()].outline;
      for (size_t i = 0; i + 1 < c.size(); i += 3) {
        for (const CurveRecord& b : {c[i + 1], other[i % other.size()]}) {
          FuzzInputBytes seed{0};
          WriteRecord(c[i], seed);
          WriteRecord(b, seed);
          seeds.push_back(std::move(seed));
        }
      }
    }
  }
  return seeds;
}

std::vector<FuzzInputBytes> ShapeDistanceSeeds() {
  std::vector<FuzzInputBytes> seeds;
  for (const SeedGlyph& g : Glyphs()) {
    for (size_t k = 0; k + 1 < g.strokes.size(); k += 2) {
      FuzzInputBytes seed{0};
      WriteContour(g.strokes[k].outline, seed);
      WriteContourEnd(seed);
      WriteContour(g.strokes[k + 1].outline, seed);
      seeds.push_back(std::move(seed));
    }
  }
  return seeds;
}

// Stroke bitmaps as the classifier reads them, small enough for the
// corpus: the first stroke of every seed glyph in a 16 x 16 box, and one
// 24-bit file of 2 x 2 pixels (rows padded to four bytes).
std::vector<FuzzInputBytes> BitmapSeeds() {
  std::vector<FuzzInputBytes> seeds;
  StrokeImageRecognizer recognizer;
  recognizer.SetRenderRect(0, 0, 16, 16);
  const std::string path = FuzzScratchDir() + "/seed.bmp";
  for (const SeedGlyph& g : Glyphs()) {
    if (g.strokes.empty()) continue;
    RecordContour outline = g.strokes.front().outline;
    if (platform::WriteGreyBmp(path, recognizer.RenderImage(&outline))) seeds.push_back(FileBytes(path));
  }
  FuzzInputBytes rgb{'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0};
  rgb.resize(54, 0);
  for (uint8_t v : {0, 0, 0, 255, 255, 255, 0, 0, 128, 128, 128, 64, 64, 64, 0, 0}) rgb.push_back(v);
  seeds.push_back(rgb);
  return seeds;
}

// The reform of each seed glyph's strokes with the parts cut from one of
// them, moved: its first stroke of a class the templates know, the strokes of the
// glyph (at most 7, as the target reads them), and itself as replacement.
std::vector<FuzzInputBytes> VorlaneSeeds() {
  std::vector<FuzzInputBytes> seeds;
  BundledModuleTemplates templates;
  for (const SeedGlyph& g : Glyphs()) {
    const auto edited = std::find_if(g.strokes.begin(), g.strokes.end(), [](const SeedStroke& s) {
      return FuzzTemplateTable()->count(s.strokeClass) != 0;
    });
    if (edited == g.strokes.end()) continue;
    std::list<boost::shared_ptr<TS_Contour>> cut;
    TSS_StrokeDismantling(HostContour(edited->outline, edited->strokeClass << 8), &cut);
    const size_t parts = std::min<size_t>(cut.size(), 15), strokes = std::min<size_t>(g.strokes.size(), 7);
    FuzzInputBytes seed{0, ClassByte(edited->strokeClass), static_cast<uint8_t>(parts)};
    auto part = cut.begin();
    for (size_t i = 0; i < parts; ++i, ++part) seed.push_back(static_cast<uint8_t>((*part)->Code()));
    seed.push_back(static_cast<uint8_t>(strokes));
    for (size_t i = 0; i < strokes; ++i) seed.push_back(g.strokes[i].strokeClass == edited->strokeClass ? 0 : 1);
    WriteContour(edited->outline, seed);
    part = cut.begin();
    for (size_t i = 0; i < parts; ++i, ++part) {
      RecordContour records;
      ContourToRecords(*part, &records);
      // Each part moved a little, as an edit: parts equal to the pieces the
      // reform cuts again would leave every stroke as it is.
      const double shift[6] = {1, 0, 6, 0, 1, 3};
      CurveTool::TransformRecords(&records, shift);
      WriteContourEnd(seed);
      WriteContour(records, seed);
    }
    for (size_t i = 0; i < strokes; ++i) {
      WriteContourEnd(seed);
      WriteContour(g.strokes[i].outline, seed);
    }
    WriteContourEnd(seed);
    WriteContour(edited->outline, seed);
    seeds.push_back(std::move(seed));
  }
  return seeds;
}

}  // namespace

std::vector<FuzzInputBytes> FuzzSeeds(const std::string& target) {
  if (target == "template-file") return TemplateSeeds();
  if (target == "qrx-reader") return LibrarySeeds();
  if (target == "label-file") return LabelSeeds();
  if (target == "glyph-file") return GlyphFileSeeds();
  if (target == "svg-path") return SvgPathSeeds();
  if (target == "dismantling") return DismantlingSeeds();
  if (target == "check-replace") return CheckReplaceSeeds();
  if (target == "weight-change") return WeightChangeSeeds();
  if (target == "nesting") return NestingSeeds();
  if (target == "record-pair") return RecordPairSeeds();
  if (target == "shape-distance") return ShapeDistanceSeeds();
  if (target == "stroke-render") return LibrarySeeds();
  if (target == "bmp-reader") return BitmapSeeds();
  if (target == "vorlane") return VorlaneSeeds();
  return {};
}
