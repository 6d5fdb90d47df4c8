#pragma once
// Pictures of many glyphs as pages: no viewer opens one SVG of thousands of
// glyphs comfortably, so past a page's worth the glyphs go to PICTURE-1.svg,
// PICTURE-2.svg, ... beside PICTURE.svg, which becomes an index page linking
// them. Up to one page's worth, PICTURE.svg is the one picture, as before.
// Only one page is held at a time.

#include <string>
#include <vector>

#include "host/SvgWriter.h"

class SvgBook {
 public:
  static constexpr int kDefaultGlyphsPerPage = 120;

  explicit SvgBook(std::string path, int glyphsPerPage = kDefaultGlyphsPerPage);

  // Starts the next glyph's cell and returns the page to draw it on; a full
  // page is written out first (a failure shows in Finish).
  SvgWriter& NextGlyph(const std::string& title);
  // Writes what is left (the last page and, for several pages, the index).
  // False with the file that failed in *error.
  bool Finish(std::string* error);
  // Every file written, the index (or the one picture) first.
  const std::vector<std::string>& Files() const { return files_; }

 private:
  std::string PagePath(int page) const;
  bool FlushPage();

  std::string path_;
  int perPage_;
  int onPage_ = 0;
  int pages_ = 0;  // pages written
  SvgWriter page_;
  std::vector<std::string> titles_;  // first and last title of each page
  std::string firstTitle_, lastTitle_;
  bool failed_ = false;
  std::string failedPath_;
  std::vector<std::string> files_;
};
