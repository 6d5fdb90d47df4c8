// The stroke label file rewritten with the group marks of a glyph library.
// Input: the library's length (two bytes), the library, then the label file.
// A rewritten file holds one line per index entry of the library.

#include <fstream>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "kernel/CurveTool.h"
#include "library/CFontQRX.h"

VORLANE_FUZZ_TARGET("label-file") {
  QuietMessages();
  FuzzBytes in(data, size);
  const std::string library = in.Take(in.Word());
  const std::string labels = in.Rest();
  const std::string libraryPath = WriteScratchFile("labels.qrx", library.data(), library.size());
  const std::string labelPath = WriteScratchFile("labels.txt", labels.data(), labels.size());
  if (CFontQRX::MarkStrokeGroups(libraryPath, labelPath) != 1) return 0;

  const uint32_t entries =
      CFontQRX::EntryCount(QrxView(reinterpret_cast<const uint8_t*>(library.data()), library.size()));
  std::ifstream file(labelPath, std::ios::binary);
  std::string line;
  uint32_t lines = 0;
  while (std::getline(file, line)) {
    ++lines;
    // Marking a token replaces it and never adds or drops one.
    std::vector<std::string> before, after;
    const int tokens = CurveTool::SplitString(line, ' ', &before);
    for (int index : {-1, 0, tokens / 2, tokens - 2, tokens}) {
      std::string marked = line;
      CFontQRX::SetStrokeLabel(marked, index, (index & 1) != 0);
      FUZZ_CHECK(CurveTool::SplitString(marked, ' ', &after) == tokens, "marking changed the token count");
    }
  }
  FUZZ_CHECK(lines == entries, "rewritten file has " + std::to_string(lines) + " lines for " +
                                   std::to_string(entries) + " entries");
  return 0;
}
