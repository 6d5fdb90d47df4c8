#pragma once
// Pictures of glyphs for people: stroke outlines with their stroke codes, and
// any number of extra contours (parts, displaced copies, results) each in a
// colour of its own, laid out one glyph per cell of a grid.

#include <string>
#include <vector>

#include "vorlane/vorlane.h"

class SvgWriter {
 public:
  // Cells are one em (1000 units) square; glyphs go left to right, `columns`
  // to a row.
  explicit SvgWriter(int columns = 6);

  // Starts the next cell; everything added after it is drawn there. The
  // title is written under the cell. Adding before the first BeginCell
  // opens a cell without a title.
  void BeginCell(const std::string& title);

  // The outlines of every stroke, grey, each labelled with its stroke code
  // and class, then every stroke's parts (AddParts).
  void AddGlyph(const TS_Glyph& glyph);
  // The stroke's part contours as extras, each labelled with its part code
  // and kind ("0 head", "1 tail", "2 hook", "3 turn", ...), a "*" marking a
  // part whose flag is set.
  void AddParts(const TS_Stroke& stroke);
  // One stroke outline in the glyph style, labelled.
  void AddOutline(const TS_Contour& contour, const std::string& label);
  // An extra contour in the next colour of the palette; returns that colour
  // so a caller can key a legend or match related contours.
  std::string AddExtra(const TS_Contour& contour, const std::string& label);
  // An extra contour in a colour the caller chooses (any SVG colour).
  void AddExtra(const TS_Contour& contour, const std::string& label, const std::string& colour);
  // A small cross, for points a check reports.
  void AddMarker(const Point2d& at, const std::string& colour);

  // The whole document.
  std::string Document() const;
  // Writes the document; false when the file cannot be written.
  bool WriteFile(const std::string& path) const;

  // The palette AddExtra walks through, in order.
  static const std::vector<std::string>& Palette();
  // Text made safe for SVG text and attributes.
  static std::string Escape(const std::string& text);

 private:
  void EnsureCell();
  void AddShape(const TS_Contour& contour, const std::string& label, const std::string& fill,
                const std::string& edge, double fillOpacity);

  int columns_;
  int cells_ = 0;
  size_t nextColour_ = 0;
  std::string body_;
};
