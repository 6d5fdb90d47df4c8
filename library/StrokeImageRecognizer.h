#pragma once
// Stroke bitmaps for the external stroke classifier: every contour of a
// glyph is scaled from the em square into a 224 x 224 box, centred by its
// flattened bounding box, filled black on white and saved as a BMP file in
// the glyph's folder (its code in lower-case hexadecimal) under a scratch
// folder; then the classifier is started on that folder and waited for.
//
// Names and paths are std::string in UTF-8 without a length limit, so any
// glyph code and any number of contours get their bitmaps.

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

#include "kernel/CurveRecord.h"
#include "platform/Region.h"
#include "platform/StrokeRaster.h"
#include "vorlane/Point2d.h"

class StrokeImageRecognizer {
 public:
  static constexpr int kBoxSide = 224;

  StrokeImageRecognizer();

  void SetOutputPath(const std::string& labelPath) { labelPath_ = labelPath; }
  void SetEmSize(int em) { emSize_ = em; }
  void SetRenderRect(int left, int top, int right, int bottom);
  // Stores the scratch folder and creates it (EnsureFolder).
  void SetTempFolder(const std::string& folder);
  void SetContours(RecordContourList* contours) { contours_ = contours; }

  const std::string& TempFolder() const { return tempFolder_; }
  const platform::Rect& RenderRect() const { return renderRect_; }

  // Creates the glyph's folder and renders every contour of the current
  // glyph into it as 000.bmp, 001.bmp, ... (at least three digits). Returns
  // the number of bitmaps written.
  int RenderGlyph(uint32_t code);
  // Fits contour into the render box (in place) and saves its bitmap at
  // path. True when the file was written.
  bool RenderContour(RecordContour* contour, const std::string& path);
  // The bitmap of a contour as RenderContour draws it, without a file: a
  // white image of the render box's size. Fits contour in place.
  platform::GreyImage RenderImage(RecordContour* contour);

  // Scales every point of every record by box width / em (truncating) and
  // moves the contour so that the centre of its flattened bounding box lies
  // on the box's centre (integer halves, truncated).
  void FitIntoBox(const platform::Rect& box, RecordContour* contour) const;
  // {min x, min y, max x, max y} of Flatten's points; minima start at 10000
  // and maxima at 0.
  static platform::Rect BoundingBox(const RecordContour& contour);
  // Every record's start, then for a curve (kinds 2, 3 and 12 to 14) its
  // points at t = 0.1 .. 0.9, for any other kind its P1.
  static void Flatten(const RecordContour& contour, std::vector<Point2d>& out);
  // The cubic P0, P1, P2, P3 at t, each coordinate truncated toward zero.
  static Point2d CubicPoint(const CurveRecord& record, double t);
  // Fills the contour into image, black, anti-aliased, non-zero winding.
  void DrawContour(platform::GreyImage* image, const RecordContour& contour);

  // 1 when the folder exists or was created, 0 otherwise (a plain file of
  // that name included).
  static int EnsureFolder(const std::string& path);
  // Starts the classifier with the scratch folder and the label file path
  // and waits for it; "识别失败!" when it cannot be started.
  void RunClassifier(const std::string& tempFolder) const;

  // Every bitmap file and glyph folder this object has written or created,
  // in the order it did so (a path once only), for the clean-up.
  const std::vector<std::string>& WrittenBitmaps() const { return writtenBitmaps_; }
  const std::vector<std::string>& GlyphFolders() const { return glyphFolders_; }

  // The classifier that RunClassifier starts: path when not empty, else
  // vorlane/RecogStroke/classification beside the host program. A seam for
  // tests, which put a stand-in labelling program in its place.
  static void SetClassifierPath(const std::string& path);
  static std::string ClassifierPath();

  // Glyph folder and bitmap names: the code in lower-case hexadecimal, the
  // index with at least three digits and ".bmp".
  static std::string GlyphFolderName(uint32_t code);
  static std::string BitmapName(int index);

 private:
  RecordContourList* contours_ = nullptr;
  int emSize_ = 1000;
  platform::Rect renderRect_;
  std::string tempFolder_;
  std::string labelPath_;
  platform::Rasterizer rasterizer_;
  std::vector<std::string> writtenBitmaps_;
  std::vector<std::string> glyphFolders_;
  std::unordered_set<std::string> bitmapSet_;
  std::unordered_set<std::string> folderSet_;
};
