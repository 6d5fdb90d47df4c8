#pragma once
// Glyph files (data/glyph-format.md): one JSON document of glyphs, their
// strokes with codes, outlines and part contours, each contour an SVG path
// string of absolute M, L, Q, C and Z commands.
//
// The reader builds host objects (TS_Glyph, TS_Stroke, TS_Contour); the
// program that links this library provides the members of those types
// (kernel/HostTypes.cpp, compiled into the host or reached through the
// engine library).

#include <stdexcept>
#include <string>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "vorlane/vorlane.h"

namespace glyphfile {

// Bad input: the message names the file (when known), the glyph and stroke,
// and what is wrong.
class GlyphFileError : public std::runtime_error {
 public:
  explicit GlyphFileError(const std::string& what) : std::runtime_error(what) {}
};

using GlyphList = std::vector<boost::shared_ptr<TS_Glyph>>;

// Every glyph of the file, in file order. Throws GlyphFileError.
GlyphList ReadGlyphFile(const std::string& path);
// Every glyph of every file, in order; every file is read before a command
// cuts or writes anything, so a bad one costs no half-written output.
// Throws GlyphFileError at the first file that cannot be read.
GlyphList ReadGlyphFiles(const std::vector<std::string>& paths);
GlyphList ParseGlyphJson(const std::string& text);

// Writes the glyphs back in the same format (UTF-8, two-space indent), each
// contour as it is: an open one stays open. When openContours is given,
// every open outline or part written is named there ("中 U+4E2D stroke 1
// part 3"). Throws GlyphFileError when the file cannot be written.
void WriteGlyphFile(const std::string& path, const GlyphList& glyphs,
                    std::vector<std::string>* openContours = nullptr);
std::string FormatGlyphJson(const GlyphList& glyphs, std::vector<std::string>* openContours = nullptr);

// The contours of an SVG path (absolute coordinates, identity frame): one
// per subpath ending in Z, or, for a path without any Z, one open contour
// whose subpaths are its stretches between gaps. Lines become kind 1 (P0,
// P0, end, end), quadratics kind 3 (P0, c, c, end), cubics kind 2. Z adds a
// line back to the start where the last point differs from it. Throws
// GlyphFileError.
std::vector<boost::shared_ptr<TS_Contour>> ContoursFromSvgPath(const std::string& d);
// Exactly one contour (the empty string: a contour without curves).
boost::shared_ptr<TS_Contour> ContourFromSvgPath(const std::string& d, int code = 0, uint8_t flag = 0);
// The contour in absolute coordinates, curve by curve: a gap between two
// curves starts a new stretch with M, and only a closed contour (no gap,
// ending on its start) ends in Z. Line kinds are written as L, 3 as Q,
// every other kind as C.
std::string SvgPathFromContour(const TS_Contour& contour);
// No gap between curves and the last ends on the first's start.
bool IsClosedContour(const TS_Contour& contour);
// A new contour with copies of the curves in absolute coordinates (identity
// frame), the same code and flag.
boost::shared_ptr<TS_Contour> CopyContour(const TS_Contour& contour);

}  // namespace glyphfile
