/*
 * Turns a glyph's contours into grey bitmaps, one folder per glyph code, and hands them to an
 * external classifier program. RenderGlyph walks the contour list set by its caller; for each
 * contour FitIntoBox scales and centres the points, DrawContour fills the outline and the image is
 * written as a BMP. The fitting changes the caller's contours in place, so they must be loaded
 * afresh before another rendering. The temp folder, em size and contours have to be set before
 * RenderGlyph. Written paths are remembered so that the caller can delete them after
 * RunClassifier.
 */
#include "library/StrokeImageRecognizer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/BmpFile.h"
#include "platform/MessageSink.h"
#include "platform/ModulePath.h"
#include "platform/Process.h"

namespace {

// The static is shared by all recognizers in the process, so an override set once holds for later
// ones; an empty path brings back the default beside the executable.
std::string& ClassifierOverride() {
  static std::string path;
  return path;
}

std::string JoinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  return (std::filesystem::path(folder) / name).string();
}

// Kinds 12 to 14 keep the disk order of their points: they start at P0 and
// end at P2, with both controls at P1. Read as the cubic of those points.
CurveRecord TiedAsCubic(const CurveRecord& r) { return CurveRecord(kKindCubic, r.P(0), r.P(1), r.P(1), r.P(2)); }

bool IsDrawnAsCurve(int kind) { return kind == kKindCubic || kind == kKindQuadratic || IsTiedCurveKind(kind); }

// A point of a curve record at t, truncated as CubicPoint truncates.
Point2d CurvePoint(const CurveRecord& r, double t) {
  if (r.Kind() == kKindQuadratic) {
    const Point2d p = r.PointAt(t);
    return Point2d(TruncateTowardZero(p.x), TruncateTowardZero(p.y));
  }
  return StrokeImageRecognizer::CubicPoint(IsTiedCurveKind(r.Kind()) ? TiedAsCubic(r) : r, t);
}

}  // namespace

StrokeImageRecognizer::StrokeImageRecognizer() { SetRenderRect(0, 0, kBoxSide, kBoxSide); }

void StrokeImageRecognizer::SetRenderRect(int left, int top, int right, int bottom) {
  renderRect_.left = left;
  renderRect_.top = top;
  renderRect_.right = right;
  renderRect_.bottom = bottom;
}

void StrokeImageRecognizer::SetTempFolder(const std::string& folder) {
  tempFolder_ = folder;
  // create_directory makes one level only, so this folder must exist before RenderGlyph adds glyph
  // folders to it.
  EnsureFolder(folder);
}

void StrokeImageRecognizer::SetClassifierPath(const std::string& path) { ClassifierOverride() = path; }

std::string StrokeImageRecognizer::ClassifierPath() {
  if (!ClassifierOverride().empty()) return ClassifierOverride();
  const std::string exe = platform::ExecutablePath();
  if (exe.empty()) return std::string();
  return JoinPath(platform::FolderOf(exe), "vorlane/RecogStroke/classification");
}

std::string StrokeImageRecognizer::GlyphFolderName(uint32_t code) {
  char buffer[16];
  // Code 0x4E00 gives "4e00"; eight hex digits and the terminator fit the buffer.
  std::snprintf(buffer, sizeof buffer, "%x", static_cast<unsigned>(code));
  return buffer;
}

std::string StrokeImageRecognizer::BitmapName(int index) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%03d.bmp", index);
  return buffer;
}

int StrokeImageRecognizer::RenderGlyph(uint32_t code) {
  const std::string folder = JoinPath(tempFolder_, GlyphFolderName(code));
  const bool folderReady = EnsureFolder(folder) == 1;
  // The set keeps repeats out of the vector when a code is rendered twice. The folder is noted
  // before the contours are checked, so one that stays empty is also known to the clean-up.
  if (folderReady && folderSet_.insert(folder).second) glyphFolders_.push_back(folder);
  if (!folderReady || contours_ == nullptr) return 0;
  int written = 0;
  for (std::size_t i = 0; i < contours_->size(); ++i) {
    RecordContour* contour = (*contours_)[i];
    // A skipped contour leaves a gap in the numbers, so a bitmap's name stays its contour's index.
    if (contour == nullptr) continue;
    const std::string path = JoinPath(folder, BitmapName(static_cast<int>(i)));
    if (!RenderContour(contour, path)) continue;
    ++written;
    if (bitmapSet_.insert(path).second) writtenBitmaps_.push_back(path);
  }
  return written;
}

platform::GreyImage StrokeImageRecognizer::RenderImage(RecordContour* contour) {
  platform::GreyImage image(renderRect_.right - renderRect_.left, renderRect_.bottom - renderRect_.top, 255);
  if (contour == nullptr) return image;
  FitIntoBox(renderRect_, contour);
  DrawContour(&image, *contour);
  return image;
}

bool StrokeImageRecognizer::RenderContour(RecordContour* contour, const std::string& path) {
  const platform::GreyImage image = RenderImage(contour);
  return platform::WriteGreyBmp(path, image);
}

void StrokeImageRecognizer::FitIntoBox(const platform::Rect& box, RecordContour* contour) const {
  if (contour == nullptr) return;
  // The header may carry no usable em size; the em square of the glyph
  // files is the only sensible reading then.
  const int em = emSize_ > 0 ? emSize_ : 1000;
  // The box width sets the scale for both axes, which keeps the proportions. A width of 500 and an
  // em of 1000 give 0.5, taking the point (301, 100) to (150, 50).
  const double scale = static_cast<double>(box.right - box.left) / em;
  for (CurveRecord& r : *contour) {
    for (int i = 0; i < 4; ++i) {
      const Point16 p = r.P(i);
      r.SetPoint(Point16(TruncateTowardZero(p.X() * scale), TruncateTowardZero(p.Y() * scale)), i);
    }
  }
  // Measured after scaling, since the shift is in box units. A box from 0 to 100 and a contour
  // from 10 to 40 give dx = 50 - 25 = 25, so the contour ends up from 35 to 65.
  const platform::Rect b = BoundingBox(*contour);
  const int dx = (box.left + box.right) / 2 - (b.left + b.right) / 2;
  const int dy = (box.top + box.bottom) / 2 - (b.top + b.bottom) / 2;
  for (CurveRecord& r : *contour) {
    for (int i = 0; i < 4; ++i) {
      const Point16 p = r.P(i);
      r.SetPoint(Point16(p.X() + dx, p.Y() + dy), i);
    }
  }
}

platform::Rect StrokeImageRecognizer::BoundingBox(const RecordContour& contour) {
  std::vector<Point2d> points;
  Flatten(contour, points);
  // An empty contour leaves left and top at 10000 and right and bottom at 0; FitIntoBox then has
  // no record to move.
  double minX = 10000, minY = 10000, maxX = 0, maxY = 0;
  for (const Point2d& p : points) {
    if (p.x < minX) minX = LowBits16(TruncateTowardZero(p.x));
    if (p.y < minY) minY = LowBits16(TruncateTowardZero(p.y));
    if (p.x > maxX) maxX = LowBits16(TruncateTowardZero(p.x));
    if (p.y > maxY) maxY = LowBits16(TruncateTowardZero(p.y));
  }
  platform::Rect r;
  r.left = static_cast<int32_t>(minX);
  r.top = static_cast<int32_t>(minY);
  r.right = static_cast<int32_t>(maxX);
  r.bottom = static_cast<int32_t>(maxY);
  return r;
}

void StrokeImageRecognizer::Flatten(const RecordContour& contour, std::vector<Point2d>& out) {
  for (const CurveRecord& r : contour) {
    const Point16 p0 = r.P(0);
    // A curve gives ten points, P0 and those at t = 0.1 to 0.9. Its end point is not added; where
    // the pieces meet, it comes in as the next record's P0.
    out.push_back(Point2d(p0.X(), p0.Y()));
    if (IsDrawnAsCurve(r.Kind())) {
      // t from j * 0.1, not accumulated, so t = 0.3 is exactly 3 * 0.1.
      for (int j = 1; j <= 9; ++j) out.push_back(CurvePoint(r, j * 0.1));
    } else {
      const Point16 p1 = r.P(1);
      out.push_back(Point2d(p1.X(), p1.Y()));
    }
  }
}

Point2d StrokeImageRecognizer::CubicPoint(const CurveRecord& record, double t) {
  CurveRecord cubic = record;
  // Only the copy changes kind, so PointAt reads the points as a cubic while the caller's record
  // stays as it was.
  cubic.SetKind(kKindCubic);
  const Point2d p = cubic.PointAt(t);
  return Point2d(TruncateTowardZero(p.x), TruncateTowardZero(p.y));
}

void StrokeImageRecognizer::DrawContour(platform::GreyImage* image, const RecordContour& contour) {
  if (image == nullptr || contour.empty()) return;
  platform::FillPath path;
  // at follows the end of the last piece drawn, which lies in a different point by kind: P1 for a
  // line, P2 for a quadratic, P3 for a cubic.
  Point16 at = contour.front().P(0);
  path.MoveTo(at.X(), at.Y());
  for (const CurveRecord& r : contour) {
    // Pieces that do not meet are joined by a straight line, as one figure.
    const Point16 p0 = r.P(0);
    if (p0 != at) path.LineTo(p0.X(), p0.Y());
    if (r.Kind() == kKindCubic || IsTiedCurveKind(r.Kind())) {
      // TiedAsCubic moves the end from P2 to P3, so one call and one end point serve both kinds.
      const CurveRecord c = r.Kind() == kKindCubic ? r : TiedAsCubic(r);
      path.CubicTo(c.P(1).X(), c.P(1).Y(), c.P(2).X(), c.P(2).Y(), c.P(3).X(), c.P(3).Y());
      at = c.P(3);
    } else if (r.Kind() == kKindQuadratic) {
      path.QuadraticTo(r.P(1).X(), r.P(1).Y(), r.P(2).X(), r.P(2).Y());
      at = r.P(2);
    } else {
      path.LineTo(r.P(1).X(), r.P(1).Y());
      at = r.P(1);
    }
  }
  rasterizer_.Fill(path, image);
}

int StrokeImageRecognizer::EnsureFolder(const std::string& path) {
  if (path.empty()) return 0;
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) return 1;
  ec.clear();
  std::filesystem::create_directory(path, ec);
  if (ec) return 0;
  // Asked again because the result must be a folder: a plain file of that name gives 0.
  return std::filesystem::is_directory(path, ec) ? 1 : 0;
}

void StrokeImageRecognizer::RunClassifier(const std::string& tempFolder) const {
  const std::string classifier = ClassifierPath();
  // An empty path starts no process. Either failure is shown to the user but not returned, so
  // RecognizeStrokes goes on to its clean-up.
  if (classifier.empty() || !platform::RunAndWait({classifier, tempFolder, labelPath_}))
    platform::ShowMessage("识别失败!");
}
