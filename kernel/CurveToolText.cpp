// Text and list helpers of CurveTool, the template file reader and the
// expected part counts of a template.

#include <cctype>
#include <cstdint>
#include <cstring>
#include <fstream>

#include "kernel/CurveTool.h"

namespace {
// Reads a field as "%d" would: blanks skipped, an optional sign, digits;
// anything after them ignored. A field without digits leaves value alone.
// Digits beyond the int range wrap, so a coordinate still keeps its low bits.
void ScanInt(const std::string& field, int& value) {
  size_t i = 0;
  while (i < field.size() && std::isspace(static_cast<unsigned char>(field[i]))) ++i;
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  if (i >= field.size() || !std::isdigit(static_cast<unsigned char>(field[i]))) return;
  uint32_t v = 0;
  for (; i < field.size() && std::isdigit(static_cast<unsigned char>(field[i])); ++i)
    v = v * 10u + static_cast<uint32_t>(field[i] - '0');
  if (negative) v = 0u - v;
  value = static_cast<int32_t>(v);
}

void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsTrailingBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
}  // namespace

void CurveTool::AppendRecords(const RecordContour* from, RecordContour* to) {
  if (!from || !to) return;
  if (from == to) {
    const RecordContour copy(*from);
    to->insert(to->end(), copy.begin(), copy.end());
    return;
  }
  to->insert(to->end(), from->begin(), from->end());
}

int CurveTool::DeleteOwnedVectors(RecordContourList* list) {
  if (!list) return 1;
  for (RecordContour*& slot : *list) {
    RecordContour* owned = slot;
    slot = nullptr;
    delete owned;
  }
  list->clear();
  return 1;
}

std::string CurveTool::CStringToAnsi(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (wchar_t wc : text) AppendUtf8(static_cast<uint32_t>(wc), out);
  return out;
}

size_t CurveTool::CStringToAnsi(const std::wstring& text, char* buffer, size_t size) {
  if (!buffer || size == 0) return 0;
  size_t written = 0;
  for (wchar_t wc : text) {
    std::string one;
    AppendUtf8(static_cast<uint32_t>(wc), one);
    if (written + one.size() > size - 1) break;  // never a cut character
    std::memcpy(buffer + written, one.data(), one.size());
    written += one.size();
  }
  buffer[written] = '\0';
  return written;
}

int CurveTool::SplitString(std::string text, char delimiter, std::vector<std::string>* out) {
  if (!out) return 0;
  out->clear();
  size_t start = 0;
  for (size_t pos = text.find(delimiter); pos != std::string::npos; pos = text.find(delimiter, start)) {
    out->push_back(text.substr(start, pos - start));
    start = pos + 1;
  }
  out->push_back(text.substr(start));
  return static_cast<int>(out->size());
}

void CurveTool::LoadStrokeKeyPoints(std::string path, StrokeKeyPointMap* table) {
  if (!table) return;
  std::ifstream file(path, std::ios::binary);
  if (!file) return;
  std::string line;
  std::vector<std::string> fields;
  bool first = true;
  // Lines are read whole, whatever their length.
  while (std::getline(file, line)) {
    if (first) {
      first = false;
      // A byte-order mark written by an editor is no part of the class number.
      if (line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    }
    while (!line.empty() && IsTrailingBlank(line.back())) line.pop_back();
    const int t = SplitString(line, ',', &fields);
    int cls = 0;
    ScanInt(fields[0], cls);
    std::vector<Point16>& points = (*table)[cls];
    points.clear();
    // Pairs are read while i < t / 2: a line without its final comma loses
    // its last point, as files written for this reader expect.
    int x = 0, y = 0;
    for (int i = 1; i < t / 2; ++i) {
      ScanInt(fields[2 * i - 1], x);
      ScanInt(fields[2 * i], y);
      points.push_back(Point16(x, y));
    }
  }
}

void CurveTool::FreeStrokeKeyPoints(StrokeKeyPointMap* table) {
  if (!table || table->empty()) return;
  table->clear();
}

void CurveTool::PartCountsFromKeyPoints(const std::vector<Point16>* keyPoints, std::map<int, int>* counts) {
  if (!counts) return;
  const int n = keyPoints ? static_cast<int>(keyPoints->size()) : 0;
  if (n < 3) {
    (*counts)[0] = 1;
    (*counts)[1] = 1;
    (*counts)[2] = 0;
    (*counts)[3] = 0;
    return;
  }
  const std::vector<Point16>& k = *keyPoints;
  double longest = 0.0;
  for (int i = 0; i + 1 < n; ++i) {
    const double len = Distance16(k[i], k[i + 1]);
    if (len > longest) longest = len;
  }
  bool headHook = false, tailHook = false;
  // All key points on one spot: no segment is short relative to another.
  if (longest > 0.0) {
    headHook = Distance16(k[0], k[1]) / longest < 0.25;
    tailHook = Distance16(k[n - 2], k[n - 1]) / longest < 0.25;
  }
  const int hooks = (headHook ? 1 : 0) + (tailHook ? 1 : 0);
  if (!headHook) (*counts)[0] = 1;
  if (!tailHook) (*counts)[1] = 1;
  if (hooks > 0) (*counts)[2] = hooks;
  (*counts)[3] = n - 2 - hooks;
}
