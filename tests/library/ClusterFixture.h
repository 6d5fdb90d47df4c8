#pragma once
// The three-glyph library of the clustering tests, its strokes and the
// exemplar library the writer makes from it, worked by hand.

#include <string>
#include <utility>
#include <vector>

#include "library/QrxFixture.h"

namespace clusterfix {

using qrxfix::Bytes;
using qrxfix::Cat;
using qrxfix::Polygon;

inline Bytes Glyph(std::initializer_list<Bytes> contours) {
  Bytes out = Cat(contours);
  const Bytes end = qrxfix::End();
  out.insert(out.end(), end.begin(), end.end());
  return out;
}

inline std::string Text(const Bytes& b) { return std::string(b.begin(), b.end()); }
inline Bytes FromText(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The strokes of the three-glyph library. E is C moved, so the two are at
// distance 0 and the first of them wins a nearest search.
inline const Bytes kA = Polygon({{0, 0}, {0, 100}, {100, 100}, {100, 0}});
inline const Bytes kB = Polygon({{200, 0}, {200, 40}, {600, 40}, {600, 0}});
inline const Bytes kC = Polygon({{0, 0}, {0, 200}, {150, 200}});
// A cubic in disk order (start, first control, end, second control) and a
// line of kind 7, which the writer stores as kind 1.
inline const Bytes kD = Cat({qrxfix::DiskCubic({300, 300}, {320, 250}, {400, 300}, {380, 250}),
                      qrxfix::Rec(7, {400, 300}, {300, 300})});
inline const Bytes kDWritten = Cat({qrxfix::DiskCubic({300, 300}, {320, 250}, {400, 300}, {380, 250}),
                             qrxfix::Rec(1, {400, 300}, {300, 300})});
inline const Bytes kE = Polygon({{500, 500}, {500, 700}, {650, 700}});

inline Bytes ThreeGlyphs() {
  return qrxfix::Library({{0x4e00, Glyph({kA, kB})}, {0x4e01, Glyph({kC, kD})}, {0x4e02, Glyph({kE})}});
}

// A library as the writer makes it from source: the source's header with
// the count and length set, index entries carrying header bytes 18-19 and
// 22-23, then one block per glyph.
inline Bytes WrittenLibrary(const Bytes& source, const std::vector<std::pair<uint32_t, Bytes>>& glyphs) {
  Bytes out(source.begin(), source.begin() + 26);
  qrxfix::Set32(&out, 10, static_cast<uint32_t>(glyphs.size()));
  uint32_t offset = static_cast<uint32_t>(26 + 12 * glyphs.size());
  for (const auto& g : glyphs) {
    qrxfix::Put32(&out, g.first);
    qrxfix::Put32(&out, offset);
    out.insert(out.end(), {source[18], source[19], source[22], source[23]});
    offset += static_cast<uint32_t>(g.second.size());
  }
  for (const auto& g : glyphs) out.insert(out.end(), g.second.begin(), g.second.end());
  qrxfix::Set32(&out, 6, static_cast<uint32_t>(out.size()));
  return out;
}

// The label file of the hand-worked run and the three files it gives.
// Labels 1 and 3 have two members each and 5 one, so every member is an
// exemplar (ids label << 8 | number, numbered in member order, labels
// ascending); 4e02's second label has no contour, its member is dropped and
// the label kept as read; E is nearest both exemplars of label 1 at
// distance 0, and the first wins.
inline const char kLabels[] = "4e01 1 5\n4e02 1 9\n4e00 3 3\n";
inline const char kStokeFrom[] =
    " 256 19969    0\n"
    " 257 19970    0\n"
    " 768 19968    0\n"
    " 769 19968    1\n"
    "1280 19969    1\n";
inline const char kCluster[] =
    "19968 768 769 \n"
    "19969 256 1280 \n"
    "19970 256 9 \n";
inline Bytes ExemplarLibrary() {
  const Bytes end = qrxfix::End();
  return WrittenLibrary(ThreeGlyphs(), {{256, Cat({kC, end})},
                                        {257, Cat({kE, end})},
                                        {768, Cat({kA, end})},
                                        {769, Cat({kB, end})},
                                        {1280, Cat({kDWritten, end})}});
}

}  // namespace clusterfix
