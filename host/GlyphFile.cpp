/*
 * Turns glyph files, JSON whose outlines are SVG path strings, into TS_Glyph objects and back. On
 * reading, the JSON is walked glyph by glyph, and the outline string of a stroke or part goes
 * through a path parser that must yield at most one contour; failures gather their place on the
 * way up, so a message names the file, glyph, stroke and part. On writing, curves become path
 * commands again. The two directions lean on each other: numbers are written so that they read
 * back to the same double, because gaps and closed contours are recognised by exact comparison of
 * points.
 */
#include "host/GlyphFile.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>

#include <boost/make_shared.hpp>
#include <nlohmann/json.hpp>

namespace glyphfile {
namespace {

using Json = nlohmann::ordered_json;

// ---- SVG path strings ------------------------------------------------------

class PathParser {
 public:
  // Keeps a reference to the string, which must outlive the parser. The counters and contours are
  // not reset, so one parser serves one Parse call.
  explicit PathParser(const std::string& d) : d_(d) {}

  // Subpaths ending in Z are closed contours, one each. A path without any
  // Z is one open contour as the writer writes it: its subpaths are the
  // stretches between gaps. A path cannot mix the two.
  std::vector<boost::shared_ptr<TS_Contour>> Parse() {
    char command = 0;
    while (SkipSeparators()) {
      const char c = d_[pos_];
      if (std::isalpha(static_cast<unsigned char>(c))) {
        ++pos_;
        command = c;
        // Begin also reads the letter's first set of coordinates; further sets without a letter
        // come round the loop to Draw below.
        Begin(command);
        continue;
      }
      // Numbers without a letter repeat the last command (after M: L).
      if (command == 0) Fail("expected a command letter");
      if (command == 'Z') Fail("coordinates after Z");
      // In "M 0 0 10 0 10 10" the M takes 0 0, and the two pairs left over become lines to 10 0
      // and 10 10.
      if (command == 'M') command = 'L';
      Draw(command);
    }
    // An open subpath is otherwise counted when the next M arrives, so the last one has to be
    // counted here.
    if (open_) ++openSubpaths_;
    if (openSubpaths_ > 0 && closedSubpaths_ > 0)
      Fail("an open contour (a subpath without Z) in a path of closed ones");
    if (openSubpaths_ > 1) {
      // One open contour with gaps: the stretches join into one.
      auto joined = contours_.front();
      // The first contour itself is extended with the curves of the others. A gap lives on only as
      // a jump from one curve's P[3] to the next curve's P[0], which is what the writer looks for.
      for (size_t i = 1; i < contours_.size(); ++i)
        for (const auto& curve : *contours_[i]->Curves()) joined->AddCurve(curve);
      contours_.assign(1, joined);
    }
    return contours_;
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    throw GlyphFileError("SVG path, at offset " + std::to_string(pos_) + ": " + what + " in \"" + d_ + "\"");
  }

  // Skips blanks and commas; false at the end.
  bool SkipSeparators() {
    while (pos_ < d_.size() && (std::isspace(static_cast<unsigned char>(d_[pos_])) || d_[pos_] == ',')) ++pos_;
    return pos_ < d_.size();
  }

  double Number() {
    if (!SkipSeparators()) Fail("missing coordinate");
    size_t start = pos_;
    if (d_[start] == '+') ++start;  // from_chars takes no plus sign
    double v = 0.0;
    // Reads the longest number it can and stops, so "10-5" gives 10 and then -5. It also accepts
    // "inf" and "nan", hence the isfinite test.
    const auto res = std::from_chars(d_.data() + start, d_.data() + d_.size(), v);
    if (res.ec != std::errc() || !std::isfinite(v)) Fail("bad number");
    pos_ = static_cast<size_t>(res.ptr - d_.data());
    return v;
  }

  Point2d PointArg() {
    // Two separate statements fix the order: C++ does not specify in which order function
    // arguments are evaluated, so Point2d(Number(), Number()) could swap x and y.
    const double x = Number();
    const double y = Number();
    return Point2d(x, y);
  }

  void Begin(char command) {
    switch (command) {
      case 'M': {
        if (open_) ++openSubpaths_;
        start_ = current_ = PointArg();
        contours_.push_back(boost::make_shared<TS_Contour>());
        open_ = true;
        return;
      }
      case 'Z':
        if (!open_) Fail("Z without an open contour");
        // The closing line is added only when the pen is away from the start. "M 0 0 L 10 0 L 10
        // 10 Z" gains a line back to 0 0; a path already back at its start gains no zero-length
        // curve.
        if (current_.x != start_.x || current_.y != start_.y) AddCurve(1, current_, current_, start_, start_);
        current_ = start_;
        open_ = false;
        ++closedSubpaths_;
        return;
      case 'L':
      case 'Q':
      case 'C':
        Draw(command);
        return;
      default:
        if (std::islower(static_cast<unsigned char>(command)))
          Fail(std::string("relative command '") + command + "' (only absolute commands)");
        Fail(std::string("unsupported command '") + command + "'");
    }
  }

  void Draw(char command) {
    if (!open_) Fail(std::string("'") + command + "' outside a contour (M first)");
    if (command == 'L') {
      const Point2d p = PointArg();
      // A line still fills all four points, with the inner two lying on its ends.
      AddCurve(1, current_, current_, p, p);
      current_ = p;
    } else if (command == 'Q') {
      const Point2d c = PointArg();
      const Point2d p = PointArg();
      // The single control point of a quadratic is stored in both inner slots; SvgPathFromContour
      // writes it back from P[1].
      AddCurve(3, current_, c, c, p);
      current_ = p;
    } else {
      // Only C gets here: Begin passes on just L, Q and C, and Parse turns a repeated M into L and
      // refuses a repeated Z.
      const Point2d c1 = PointArg();
      const Point2d c2 = PointArg();
      const Point2d p = PointArg();
      AddCurve(2, current_, c1, c2, p);
      current_ = p;
    }
  }

  void AddCurve(int kind, Point2d p0, Point2d p1, Point2d p2, Point2d p3) {
    auto curve = boost::make_shared<TS_Curve>();
    curve->SetKind(kind);
    curve->P[0] = p0;
    curve->P[1] = p1;
    curve->P[2] = p2;
    curve->P[3] = p3;
    contours_.back()->AddCurve(curve);
  }

  const std::string& d_;
  size_t pos_ = 0;
  bool open_ = false;
  int openSubpaths_ = 0;
  int closedSubpaths_ = 0;
  Point2d start_, current_;
  std::vector<boost::shared_ptr<TS_Contour>> contours_;
};

// Integers as integers; anything else in the shortest form that reads back
// to the same double.
std::string FormatNumber(double v) {
  // Below 1e15 a whole double fits a long long exactly, so the cast loses nothing: 100.0 becomes
  // "100".
  if (v == std::trunc(v) && std::fabs(v) < 1e15) {
    if (v == 0.0) return "0";
    return std::to_string(static_cast<long long>(v));
  }
  char buf[32];
  // 17 significant digits bring back any finite double, so the loop ends with an exact form. 0.1
  // stops at the first try, while 1.0 / 3 needs 16 digits.
  for (int precision = 6; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*g", precision, v);
    double back = 0.0;
    std::from_chars(buf, buf + std::char_traits<char>::length(buf), back);
    if (back == v) break;
  }
  return buf;
}

void AppendPoint(std::string& out, const Point2d& p) {
  out += ' ';
  out += FormatNumber(p.x);
  out += ' ';
  out += FormatNumber(p.y);
}

bool Same(const Point2d& a, const Point2d& b) { return a.x == b.x && a.y == b.y; }

// Whole numbers stay whole in the JSON text (100, not 100.0).
nlohmann::ordered_json JsonNumber(double v) {
  if (v == std::trunc(v) && std::fabs(v) < 1e15) return static_cast<long long>(v);
  return v;
}

// ---- JSON ------------------------------------------------------------------

[[noreturn]] void FailAt(const std::string& where, const std::string& what) {
  throw GlyphFileError(where + ": " + what);
}

// A missing optional field reads as 0. The type must be a JSON integer, so 5.0 is refused; the
// range is tested before the cast, so 4294967296 fails instead of wrapping to 0.
uint32_t UnsignedField(const Json& obj, const char* key, const std::string& where, bool required) {
  const auto it = obj.find(key);
  if (it == obj.end()) {
    if (required) FailAt(where, std::string("missing \"") + key + "\"");
    return 0;
  }
  if (!it->is_number_integer() || it->get<long long>() < 0 ||
      it->get<long long>() > static_cast<long long>(std::numeric_limits<uint32_t>::max()))
    FailAt(where, std::string("\"") + key + "\" must be an unsigned 32-bit integer");
  return static_cast<uint32_t>(it->get<long long>());
}

std::string StringField(const Json& obj, const char* key, const std::string& where) {
  const auto it = obj.find(key);
  if (it == obj.end()) return std::string();
  if (!it->is_string()) FailAt(where, std::string("\"") + key + "\" must be a string");
  return it->get<std::string>();
}

const Json* ArrayField(const Json& obj, const char* key, const std::string& where) {
  const auto it = obj.find(key);
  if (it == obj.end()) return nullptr;
  if (!it->is_array()) FailAt(where, std::string("\"") + key + "\" must be an array");
  return &*it;
}

boost::shared_ptr<TS_Contour> ContourField(const Json& obj, const std::string& where, int code, uint8_t flag) {
  try {
    // A missing "outline" reads as an empty string and so gives a contour without curves, not an
    // error.
    return ContourFromSvgPath(StringField(obj, "outline", where), code, flag);
  } catch (const GlyphFileError& e) {
    FailAt(where, e.what());
  }
}

boost::shared_ptr<TS_Stroke> ReadStroke(const Json& js, const std::string& where) {
  if (!js.is_object()) FailAt(where, "a stroke must be an object");
  auto stroke = boost::make_shared<TS_Stroke>();
  stroke->code = UnsignedField(js, "code", where, true);
  stroke->typeLetter = StringField(js, "type", where);
  // The outline has no code of its own in the file: it takes the stroke's code, and flag 0.
  stroke->outline = ContourField(js, where, static_cast<int>(stroke->code), 0);
  if (const Json* median = ArrayField(js, "median", where)) {
    for (const Json& p : *median) {
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
        FailAt(where, "a median point must be [x, y]");
      stroke->median.emplace_back(p[0].get<double>(), p[1].get<double>());
    }
  }
  if (const Json* parts = ArrayField(js, "parts", where)) {
    int index = 0;
    for (const Json& part : *parts) {
      const std::string at = where + ", part " + std::to_string(index++);
      if (!part.is_object()) FailAt(at, "a part must be an object");
      const uint32_t code = UnsignedField(part, "code", at, true);
      const uint32_t flag = UnsignedField(part, "flag", at, false);
      // Tested before the cast to uint8_t, which would turn 256 into 0.
      if (flag > 255) FailAt(at, "\"flag\" must be a byte");
      stroke->parts.push_back(ContourField(part, at, static_cast<int>(code), static_cast<uint8_t>(flag)));
    }
  }
  return stroke;
}

}  // namespace

std::vector<boost::shared_ptr<TS_Contour>> ContoursFromSvgPath(const std::string& d) {
  return PathParser(d).Parse();
}

boost::shared_ptr<TS_Contour> ContourFromSvgPath(const std::string& d, int code, uint8_t flag) {
  std::vector<boost::shared_ptr<TS_Contour>> contours = ContoursFromSvgPath(d);
  if (contours.size() > 1) throw GlyphFileError("SVG path holds more than one contour: \"" + d + "\"");
  // A path without any subpath gives an empty contour, so callers get a non-null pointer.
  boost::shared_ptr<TS_Contour> contour = contours.empty() ? boost::make_shared<TS_Contour>() : contours[0];
  contour->SetCode(code);
  contour->SetFlag(flag);
  return contour;
}

// True when each curve starts exactly where the one before ended and the last ends at the first
// one's start. Null curves are skipped, and a contour without curves is not closed.
bool IsClosedContour(const TS_Contour& contour) {
  bool any = false;
  Point2d first, current;
  for (const boost::shared_ptr<TS_Curve>& curve : contour.curves) {
    if (!curve) continue;
    Point2d p[4];
    curve->GetPoints(p, false);
    if (!any) {
      first = p[0];
      any = true;
    } else if (!Same(p[0], current)) {
      return false;
    }
    current = p[3];
  }
  return any && Same(current, first);
}

// Makes new curve objects, so changing the copy's points, code or flag leaves the source alone.
// Null curves are dropped.
boost::shared_ptr<TS_Contour> CopyContour(const TS_Contour& contour) {
  auto copy = boost::make_shared<TS_Contour>();
  for (const boost::shared_ptr<TS_Curve>& curve : contour.curves) {
    if (!curve) continue;
    auto c = boost::make_shared<TS_Curve>();
    c->SetKind(curve->Kind());
    curve->GetPoints(c->P, false);
    copy->AddCurve(c);
  }
  copy->SetCode(contour.Code());
  copy->SetFlag(contour.Flag());
  return copy;
}

std::string SvgPathFromContour(const TS_Contour& contour) {
  std::string out;
  Point2d current;
  bool first = true;
  for (const boost::shared_ptr<TS_Curve>& curve : contour.curves) {
    if (!curve) continue;
    Point2d p[4];
    curve->GetPoints(p, false);
    if (first || !Same(p[0], current)) {
      // A gap is kept as a gap: the next stretch starts with M.
      if (!first) out += ' ';
      out += 'M';
      AppendPoint(out, p[0]);
      first = false;
    }
    const int kind = curve->Kind();
    // Only the end point is written for these kinds, so kinds 5 to 10 read back as kind 1; kinds
    // other than these and 3 are written as cubics and read back as kind 2.
    if (kind == 1 || (kind >= 5 && kind <= 10)) {
      out += " L";
    } else if (kind == 3) {
      out += " Q";
      AppendPoint(out, p[1]);
    } else {
      out += " C";
      AppendPoint(out, p[1]);
      AppendPoint(out, p[2]);
    }
    AppendPoint(out, p[3]);
    current = p[3];
  }
  // Z is written only for a closed contour. Its last curve already ends at the start, so reading
  // the Z back adds no line.
  if (!first && IsClosedContour(contour)) out += " Z";
  return out;
}

GlyphList ParseGlyphJson(const std::string& text) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    throw GlyphFileError(std::string("not valid JSON: ") + e.what());
  }
  if (!doc.is_object()) throw GlyphFileError("a glyph file is a JSON object");
  if (StringField(doc, "format", "file") != "vorlane-glyphs")
    throw GlyphFileError("file: \"format\" must be \"vorlane-glyphs\"");
  // The version is checked before any glyph is read, so a file of another version is refused
  // whole.
  if (UnsignedField(doc, "version", "file", true) != 1) throw GlyphFileError("file: unsupported \"version\"");
  const Json* glyphs = ArrayField(doc, "glyphs", "file");
  if (!glyphs) throw GlyphFileError("file: missing \"glyphs\"");
  GlyphList out;
  int gi = 0;
  for (const Json& g : *glyphs) {
    const std::string where = "glyph " + std::to_string(gi++);
    if (!g.is_object()) FailAt(where, "a glyph must be an object");
    auto glyph = boost::make_shared<TS_Glyph>();
    glyph->unicode = UnsignedField(g, "code", where, true);
    glyph->character = StringField(g, "char", where);
    if (const Json* strokes = ArrayField(g, "strokes", where)) {
      int si = 0;
      // The place text grows with the depth, as in "glyph 0, stroke 2", and ReadStroke adds ",
      // part 1" for a part.
      for (const Json& s : *strokes) glyph->strokes.push_back(ReadStroke(s, where + ", stroke " + std::to_string(si++)));
    }
    out.push_back(glyph);
  }
  return out;
}

GlyphList ReadGlyphFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw GlyphFileError(path + ": cannot open");
  std::ostringstream text;
  text << in.rdbuf();
  try {
    return ParseGlyphJson(text.str());
  } catch (const GlyphFileError& e) {
    // Puts the path in front, so a message from a run over several files says which one failed.
    throw GlyphFileError(path + ": " + e.what());
  }
}

GlyphList ReadGlyphFiles(const std::vector<std::string>& paths) {
  GlyphList glyphs;
  for (const std::string& path : paths) {
    const GlyphList more = ReadGlyphFile(path);
    // Glyphs keep the order of the paths, and the same code in two files gives two entries. The
    // first file that fails throws, and nothing read before it is returned.
    glyphs.insert(glyphs.end(), more.begin(), more.end());
  }
  return glyphs;
}

std::string FormatGlyphJson(const GlyphList& glyphs, std::vector<std::string>* openContours) {
  const auto noteOpen = [&](const TS_Contour& contour, const TS_Glyph& glyph, int stroke, int part) {
    // Empty contours are not reported, though IsClosedContour is false for them: they have no ends
    // to join.
    if (!openContours || contour.curves.empty() || IsClosedContour(contour)) return;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", glyph.unicode);
    std::string where = (glyph.character.empty() ? std::string(code) : glyph.character + " " + code) + " stroke " +
                        std::to_string(stroke);
    where += part < 0 ? " outline" : " part " + std::to_string(part);
    openContours->push_back(where);
  };
  Json doc;
  doc["format"] = "vorlane-glyphs";
  doc["version"] = 1;
  doc["glyphs"] = Json::array();
  for (const boost::shared_ptr<TS_Glyph>& glyph : glyphs) {
    if (!glyph) continue;
    Json g;
    if (!glyph->character.empty()) g["char"] = glyph->character;
    g["code"] = glyph->unicode;
    g["strokes"] = Json::array();
    int strokeIndex = -1;
    for (const boost::shared_ptr<TS_Stroke>& stroke : glyph->strokes) {
      // Counted before the null test, so reported numbers are positions in the list in memory; the
      // null strokes themselves are not written.
      ++strokeIndex;
      if (!stroke) continue;
      Json s;
      if (stroke->outline) noteOpen(*stroke->outline, *glyph, strokeIndex, -1);
      s["code"] = stroke->code;
      if (!stroke->typeLetter.empty()) s["type"] = stroke->typeLetter;
      // A null outline is written as an empty string and comes back as an empty contour, not as
      // null.
      s["outline"] = stroke->outline ? SvgPathFromContour(*stroke->outline) : std::string();
      if (!stroke->median.empty()) {
        Json median = Json::array();
        for (const Point2d& p : stroke->median) median.push_back({JsonNumber(p.x), JsonNumber(p.y)});
        s["median"] = median;
      }
      if (!stroke->parts.empty()) {
        Json parts = Json::array();
        int partIndex = -1;
        for (const boost::shared_ptr<TS_Contour>& part : stroke->parts) {
          ++partIndex;
          if (!part) continue;
          noteOpen(*part, *glyph, strokeIndex, partIndex);
          parts.push_back({{"code", part->Code()}, {"flag", part->Flag()}, {"outline", SvgPathFromContour(*part)}});
        }
        s["parts"] = parts;
      }
      g["strokes"].push_back(s);
    }
    doc["glyphs"].push_back(g);
  }
  return doc.dump(2, ' ', false) + "\n";
}

void WriteGlyphFile(const std::string& path, const GlyphList& glyphs, std::vector<std::string>* openContours) {
  // The text is complete before the file is opened and truncated, so an exception while formatting
  // leaves an existing file as it was.
  const std::string text = FormatGlyphJson(glyphs, openContours);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw GlyphFileError(path + ": cannot write");
  out << text;
  // Pushes buffered text out first, so that a write error, such as a full disk, shows in the test
  // below.
  out.flush();
  if (!out) throw GlyphFileError(path + ": write failed");
}

}  // namespace glyphfile
