#pragma once
// Reading one line of the stroke label file: the glyph code in hexadecimal,
// then one label per contour, separated by single blanks. Shared by the
// group marks and the cluster builder, which must agree on what a line is.

#include <cstdint>
#include <cstdio>
#include <string>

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

}  // namespace labelline
