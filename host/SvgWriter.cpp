/*
 * Builds an SVG picture as one growing string, body_, with a translated group for each cell.
 * BeginCell closes the group before it and opens the next, so shapes, labels and markers are
 * written in plain glyph coordinates and land in the newest cell. Contours pass through AddShape,
 * which turns them into path data and places the label. Document wraps a copy of the body in the
 * header and closing tags, sized from the number of cells begun.
 */
#include "host/SvgWriter.h"

#include "host/GlyphFile.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace {

// Equal to the em, so glyph coordinates need no scaling inside a cell.
constexpr double kCell = 1000.0;
constexpr double kTitleBand = 60.0;  // room under each cell for its title

// Short numbers: the picture does not need more than a hundredth of a unit.
std::string Num(double v) {
  // printf would spell these "nan" or "inf", which SVG does not accept as numbers.
  if (!std::isfinite(v)) return "0";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  // The fixed two decimals put a point before the zeros, so trimming stops there: "100.00" becomes
  // "100." and then "100", while "1.50" becomes "1.5".
  std::string s(buf);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  // A tiny negative such as -0.001 prints as "-0.00" and is trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

}  // namespace

std::string SvgWriter::Escape(const std::string& text) {
  std::string out;
  // One pass over the input, so the ampersands of inserted entities are not escaped again. Other
  // bytes pass unchanged, which keeps UTF-8 sequences whole.
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

// Where a label goes: the middle of the contour's box.
bool LabelPoint(const TS_Contour& contour, Point2d* at) {
  bool any = false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  for (const auto& curve : contour.curves) {
    if (!curve) continue;
    Point2d p[4];
    curve->GetPoints(p, false);
    for (const Point2d& q : {p[0], p[3]}) {
      // The first point seeds the box; starting from the zeros would stretch it to the origin.
      if (!any) {
        minX = maxX = q.x;
        minY = maxY = q.y;
        any = true;
      }
      minX = std::min(minX, q.x);
      maxX = std::max(maxX, q.x);
      minY = std::min(minY, q.y);
      maxY = std::max(maxY, q.y);
    }
  }
  if (any) at->Set((minX + maxX) / 2, (minY + maxY) / 2);
  return any;
}

}  // namespace

// BeginCell and Document divide by the column count, so it must be at least 1.
SvgWriter::SvgWriter(int columns) : columns_(columns > 0 ? columns : 1) {}

const std::vector<std::string>& SvgWriter::Palette() {
  // Ten colours that stay apart from each other and from the grey outlines.
  static const std::vector<std::string> colours = {"#d62728", "#1f77b4", "#2ca02c", "#ff7f0e", "#9467bd",
                                                   "#8c564b", "#e377c2", "#17becf", "#bcbd22", "#7f7f7f"};
  return colours;
}

void SvgWriter::BeginCell(const std::string& title) {
  const int index = cells_++;
  // With 6 columns, index 7 is column 1 of row 1, at x 1000 and y 1060. The row needs the integer
  // division done first.
  const double x = (index % columns_) * kCell;
  const double y = (index / columns_) * (kCell + kTitleBand);
  if (index > 0) body_ += "</g>\n";
  body_ += "<g transform=\"translate(" + Num(x) + " " + Num(y) + ")\">\n";
  body_ += "<rect x=\"0\" y=\"0\" width=\"1000\" height=\"1000\" fill=\"none\" stroke=\"#cccccc\"/>\n";
  if (!title.empty())
    body_ += "<text x=\"500\" y=\"1045\" font-size=\"40\" text-anchor=\"middle\">" + Escape(title) + "</text>\n";
  // Each cell starts the palette again, so the same sequence of extras gets the same colours in
  // every glyph.
  nextColour_ = 0;
}

void SvgWriter::EnsureCell() {
  if (cells_ == 0) BeginCell("");
}

void SvgWriter::AddShape(const TS_Contour& contour, const std::string& label, const std::string& fill,
                         const std::string& edge, double fillOpacity) {
  // Comes before the empty-path test, so even a contour that draws nothing opens the cell.
  EnsureCell();
  const std::string d = glyphfile::SvgPathFromContour(contour);
  if (d.empty()) return;
  body_ += "<path d=\"" + d + "\" fill=\"" + Escape(fill) + "\" fill-opacity=\"" + Num(fillOpacity) +
           "\" stroke=\"" + Escape(edge) + "\" stroke-width=\"3\"/>\n";
  Point2d at;
  if (!label.empty() && LabelPoint(contour, &at))
    body_ += "<text x=\"" + Num(at.x) + "\" y=\"" + Num(at.y) + "\" font-size=\"28\" text-anchor=\"middle\" fill=\"" +
             Escape(edge) + "\">" + Escape(label) + "</text>\n";
}

void SvgWriter::AddGlyph(const TS_Glyph& glyph) {
  for (const auto& stroke : glyph.strokes) {
    if (!stroke || !stroke->outline) continue;
    const uint32_t code = stroke->code;
    // Code 773 is labelled "773 (3)": class 3, exemplar 5.
    AddOutline(*stroke->outline, std::to_string(code) + " (" + std::to_string(code >> 8) + ")");
  }
  // Parts over the outlines, so they stay visible.
  for (const auto& stroke : glyph.strokes)
    if (stroke) AddParts(*stroke);
}

void SvgWriter::AddParts(const TS_Stroke& stroke) {
  for (const auto& part : stroke.parts) {
    if (!part) continue;
    const int code = part->Code();
    // Negative codes get "?". Code 5 with its flag set reads "5 turn*".
    const char* kind = code == 0 ? "head" : code == 1 ? "tail" : code == 2 ? "hook" : code >= 3 ? "turn" : "?";
    AddExtra(*part, std::to_string(code) + " " + kind + (part->Flag() ? "*" : ""));
  }
}

void SvgWriter::AddOutline(const TS_Contour& contour, const std::string& label) {
  AddShape(contour, label, "#dddddd", "#333333", 1.0);
}

std::string SvgWriter::AddExtra(const TS_Contour& contour, const std::string& label) {
  // Must come before the colour is picked: opening a cell resets nextColour_, so leaving it to
  // AddShape would undo the increment and give the next extra the same colour.
  EnsureCell();
  const std::string colour = Palette()[nextColour_ % Palette().size()];
  ++nextColour_;
  AddExtra(contour, label, colour);
  return colour;
}

void SvgWriter::AddExtra(const TS_Contour& contour, const std::string& label, const std::string& colour) {
  // Mostly transparent, so the outlines beneath show through.
  AddShape(contour, label, colour, colour, 0.35);
}

void SvgWriter::AddMarker(const Point2d& at, const std::string& colour) {
  EnsureCell();
  const std::string c = Escape(colour);
  body_ += "<path d=\"M " + Num(at.x - 12) + " " + Num(at.y - 12) + " L " + Num(at.x + 12) + " " + Num(at.y + 12) +
           " M " + Num(at.x - 12) + " " + Num(at.y + 12) + " L " + Num(at.x + 12) + " " + Num(at.y - 12) +
           "\" stroke=\"" + c + "\" stroke-width=\"4\" fill=\"none\"/>\n";
}

std::string SvgWriter::Document() const {
  // A picture without cells still gets the size of one.
  const int cells = cells_ > 0 ? cells_ : 1;
  const int cols = cells < columns_ ? cells : columns_;
  // Rounds up: 8 cells in 6 columns take 2 rows, a view box of 6000 by 2120 shown at 1500 by 530.
  const int rows = (cells + columns_ - 1) / columns_;
  const double width = cols * kCell;
  const double height = rows * (kCell + kTitleBand);
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  doc += "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + Num(width) + " " + Num(height) + "\" width=\"" +
         Num(width / 4) + "\" height=\"" + Num(height / 4) + "\">\n";
  doc += "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
  doc += body_;
  // The last group is closed in the copy only, so cells and shapes can still be added after a
  // call.
  if (cells_ > 0) doc += "</g>\n";
  doc += "</svg>\n";
  return doc;
}

bool SvgWriter::WriteFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary);
  if (!out) return false;
  out << Document();
  // Flushing here brings out write errors, such as a full disk, while they can still be returned.
  return static_cast<bool>(out.flush());
}
