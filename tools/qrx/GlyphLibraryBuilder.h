#pragma once
// Builds a glyph library (.qrx) from glyph files: every glyph of every file,
// in the order given, becomes one index entry (its Unicode code point) and
// one block holding its stroke outlines, one contour per stroke in stroke
// order, records in disk order.

#include <string>
#include <vector>

namespace qrxbuild {

// The 26 header bytes of a built library before the writer fills in its
// length and count: nothing but the em size, 1000.
void DefaultHeader(unsigned char header[26]);

// Writes outPath from the glyph files. Returns true when the library was
// written; otherwise false with *error naming the file, glyph or stroke at
// fault (a glyph file that cannot be read, an outline that would not read
// back as the same contour, a library that cannot be written).
bool BuildGlyphLibrary(const std::vector<std::string>& glyphFiles, const std::string& outPath, std::string* error);

}  // namespace qrxbuild
