#include "tools/qrx/GlyphLibraryBuilder.h"

#include <cstring>
#include <memory>
#include <sstream>

#include "host/GlyphFile.h"
#include "interface/HostConversion.h"
#include "library/CFontQRX.h"

namespace qrxbuild {
namespace {

bool IsHandledKind(int kind) { return IsLineKind(kind) || kind == kKindCubic || kind == kKindQuadratic; }

// The reader ends a contour at the first record after its first whose end
// point is the contour's start. An outline that comes back to its start
// early, or never, would read back as something else: refuse it here
// rather than write a library that loses strokes.
std::string CheckReadsBack(const RecordContour& c, bool alone) {
  if (c.empty()) return "has no segments";
  // A lone segment is a contour of its own only as the whole glyph.
  if (c.size() == 1 && !alone) return "has a single segment";
  for (const CurveRecord& r : c)
    if (!IsHandledKind(r.Kind())) return "has a segment of kind " + std::to_string(r.Kind());
  const Point16 start = c.front().P(0);
  for (std::size_t k = 1; k + 1 < c.size(); ++k)
    if (c[k].EndPoint() == start) return "returns to its start before its last segment";
  if (c.size() > 1 && c.back().EndPoint() != start) return "does not end at its start";
  return std::string();
}

}  // namespace

void DefaultHeader(unsigned char header[26]) {
  std::memset(header, 0, 26);
  const int32_t em = CFontQRX::kDefaultEmSize;
  std::memcpy(header + CFontQRX::kEmSizeAt, &em, sizeof em);
}

bool BuildGlyphLibrary(const std::vector<std::string>& glyphFiles, const std::string& outPath, std::string* error) {
  struct Glyph {
    uint32_t code;
    RecordContourList contours;
  };
  std::vector<Glyph> glyphs;
  struct Owner {
    std::vector<Glyph>* g;
    ~Owner() {
      for (Glyph& x : *g) CFontQRX::FreeContours(&x.contours);
    }
  } owner{&glyphs};

  for (const std::string& file : glyphFiles) {
    glyphfile::GlyphList list;
    try {
      list = glyphfile::ReadGlyphFile(file);
    } catch (const std::exception& e) {
      *error = e.what();
      return false;
    }
    for (const auto& g : list) {
      glyphs.push_back(Glyph{g->unicode, {}});
      int strokeIndex = 0;
      for (const auto& stroke : *g->Strokes()) {
        std::unique_ptr<RecordContour> c(new RecordContour);
        ContourToRecords(stroke->outline, c.get());
        const std::string fault = CheckReadsBack(*c, g->Strokes()->size() == 1);
        if (!fault.empty()) {
          std::ostringstream msg;
          msg << file << ": glyph " << g->character << " (U+" << std::hex << std::uppercase << g->unicode
              << std::dec << "), stroke " << strokeIndex << ": the outline " << fault;
          *error = msg.str();
          return false;
        }
        glyphs.back().contours.push_back(c.release());
        ++strokeIndex;
      }
      // The library keeps a cubic as start, first control, end, second
      // control.
      CFontQRX::ReorderCubicPoints(&glyphs.back().contours);
    }
  }

  unsigned char header[26];
  DefaultHeader(header);
  CFontQRX qrx;
  bool ok = qrx.BeginLibrary(outPath, header, static_cast<uint32_t>(glyphs.size())) == 1;
  for (std::size_t j = 0; ok && j < glyphs.size(); ++j) ok = qrx.AppendGlyph(glyphs[j].code, glyphs[j].contours) == 1;
  ok = ok && qrx.FinishLibrary() == 1;
  if (!ok) *error = outPath + ": cannot write the glyph library";
  return ok;
}

}  // namespace qrxbuild
