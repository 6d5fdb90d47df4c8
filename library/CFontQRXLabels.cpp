/*
 * Merges contour nesting into the stroke label file. MarkStrokeGroups loads the label lines into a
 * map by glyph code, walks the library index, asks ContourNesting about each glyph and lets
 * SetStrokeLabel overwrite tokens in the stored lines. The label file is opened for writing only
 * after the whole index has been walked, because opening it with "w" empties it.
 */
#include <cstdio>
#include <fstream>
#include <map>
#include <vector>

#include "analysis/ContourNesting.h"
#include "kernel/CurveTool.h"
#include "library/CFontQRX.h"
#include "library/StrokeLabelLine.h"

namespace {

// The label file's lines by glyph code; a later line for a code replaces an
// earlier one. False when the file cannot be opened.
bool ReadLabelLines(const std::string& path, std::map<uint32_t, std::string>* lines) {
  return labelline::ForEachLine(path, [lines](uint32_t code, const std::string& line,
                                              const std::vector<std::string>&) { (*lines)[code] = line; });
}

}  // namespace

void CFontQRX::SetStrokeLabel(std::string& line, int index, bool member) {
  if (index < 0 || line.empty()) return;
  // The token after the (index + 1)-th blank.
  std::size_t start = 0;
  // For index 1 in "4e00 5 6 7" the loop passes two blanks and leaves start at the 6, which a
  // member turns into "4e00 5 77 7".
  for (int blanks = 0; blanks <= index; ++blanks) {
    const std::size_t blank = line.find(' ', start);
    if (blank == std::string::npos) return;
    start = blank + 1;
  }
  std::size_t end = line.find(' ', start);
  if (end == std::string::npos) end = line.size();
  line.replace(start, end - start, member ? "77" : "78");
}

int CFontQRX::MarkStrokeGroups(const std::string& libraryPath, const std::string& labelPath) {
  std::map<uint32_t, std::string> lines;
  if (!ReadLabelLines(labelPath, &lines)) return 0;

  platform::FileMapping mapping = MapFile(libraryPath);
  if (!mapping.IsMapped()) return 0;
  const QrxView view(mapping);
  const uint32_t count = EntryCount(view);
  std::vector<uint32_t> codes;
  codes.reserve(count);
  RecordContourList contours;
  NestingMap nesting;
  for (uint32_t i = 0; i < count; ++i) {
    const QrxIndexEntry entry = IndexEntry(view, i);
    ParseGlyphAt(view, entry.offset, &contours);
    ReorderCubicPoints(&contours);
    codes.push_back(entry.code);
    ContourNesting::NestHoles(contours, nesting);
    if (!nesting.empty()) {
      // A code the label file lacks gets an empty string here, which SetStrokeLabel leaves empty,
      // so its line is still written blank.
      std::string& line = lines[entry.code];
      for (const auto& group : nesting) {
        SetStrokeLabel(line, group.first, false);
        for (int inner : *group.second) SetStrokeLabel(line, inner, true);
      }
    }
    // ParseGlyphAt appends, so the list must be empty again before the next glyph.
    FreeContours(&contours);
    ContourNesting::FreeNesting(nesting);
  }
  UnmapFile(&mapping);

  std::FILE* out = std::fopen(labelPath.c_str(), "w");
  if (out == nullptr) return 0;
  bool written = true;
  // codes keeps the index order and its repeats, which the map, sorted by code, cannot.
  for (uint32_t code : codes) {
    const auto found = lines.find(code);
    if (found != lines.end() && !found->second.empty())
      written = written && std::fwrite(found->second.data(), 1, found->second.size(), out) == found->second.size();
    written = written && std::fputc('\n', out) != EOF;
  }
  // A write that failed (a full disk) is no rewritten file.
  if (std::fclose(out) != 0) written = false;
  return written ? 1 : 0;
}
