// The rendering half of a clustering run: bitmaps of every stroke, the
// classifier that labels them, and the clean-up.

#include <filesystem>
#include <system_error>

#include "library/CFontQRX.h"
#include "library/StrokeImageRecognizer.h"

namespace {

// Temp in the library's folder; a bare file name lies in the current
// folder, so its scratch folder does too (never the filesystem root).
std::string ScratchFolderOf(const std::string& libraryPath) {
  const std::filesystem::path folder = std::filesystem::path(libraryPath).parent_path();
  if (folder.empty()) return "Temp";
  return (folder / "Temp").string();
}

}  // namespace

int CFontQRX::RecognizeStrokes(const std::string& libraryPath, const std::string& labelPath) {
  platform::FileMapping mapping = MapFile(libraryPath);
  if (!mapping.IsMapped()) return 0;
  const QrxView view(mapping);
  const std::string scratch = ScratchFolderOf(libraryPath);

  StrokeImageRecognizer recognizer;
  recognizer.SetOutputPath(labelPath);
  recognizer.SetEmSize(EmSize(view));
  recognizer.SetRenderRect(0, 0, StrokeImageRecognizer::kBoxSide, StrokeImageRecognizer::kBoxSide);
  recognizer.SetTempFolder(scratch);

  RecordContourList contours;
  const uint32_t count = EntryCount(view);
  for (uint32_t i = 0; i < count; ++i) {
    const QrxIndexEntry entry = IndexEntry(view, i);
    FreeContours(&contours);
    ParseGlyphAt(view, entry.offset, &contours);
    ReorderCubicPoints(&contours);
    recognizer.SetContours(&contours);
    recognizer.RenderGlyph(entry.code);
  }
  FreeContours(&contours);
  recognizer.SetContours(nullptr);

  recognizer.RunClassifier(scratch);

  // Only what this run wrote goes; a folder that still holds anything else
  // stays with its content (remove refuses a folder that is not empty).
  std::error_code ec;
  for (const std::string& path : recognizer.WrittenBitmaps()) std::filesystem::remove(path, ec);
  for (const std::string& folder : recognizer.GlyphFolders()) std::filesystem::remove(folder, ec);
  std::filesystem::remove(scratch, ec);

  UnmapFile(&mapping);
  return 1;
}
