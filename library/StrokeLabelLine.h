#pragma once
// Reading one line of the stroke label file: the glyph code in hexadecimal,
// then one label per contour, separated by single blanks. Shared by the
// group marks and the cluster builder, which must agree on what a line is.

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/CurveTool.h"

namespace labelline {

// The white space a text line loses at its end.
inline bool IsTrailingSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

inline void TrimRight(std::string& line) {
  std::size_t end = line.size();
  while (end > 0 && IsTrailingSpace(line[end - 1])) --end;
  line.erase(end);
}

// Token 0 read as the classifier writes it: hexadecimal, either case, the
// C "%x" conversion.
inline bool ReadGlyphCode(const std::string& token, uint32_t* code) {
  unsigned int value = 0;
  if (std::sscanf(token.c_str(), "%x", &value) != 1) return false;
  *code = static_cast<uint32_t>(value);
  return true;
}

// Calls fn(code, line, tokens) for every line of the label file whose
// token 0 is a glyph code, the line without its trailing white space and
// split at every blank; other lines (empty ones included) are skipped.
// Lines are read whole, whatever their length, so no label is lost. False
// when the file cannot be opened.
template <typename Fn>
bool ForEachLine(const std::string& path, Fn fn) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::string line;
  std::vector<std::string> tokens;
  while (std::getline(file, line)) {
    TrimRight(line);
    CurveTool::SplitString(line, ' ', &tokens);
    uint32_t code = 0;
    if (ReadGlyphCode(tokens[0], &code)) fn(code, line, tokens);
  }
  return true;
}

}  // namespace labelline
