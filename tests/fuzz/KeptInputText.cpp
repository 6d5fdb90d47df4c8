/*
 * Collects the bytes in a local buffer that moves into out only once the whole text has parsed and
 * held at least one record.
 */
#include "KeptInputText.h"

#include <sstream>

#include "FuzzInput.h"

bool HasTextForm(const std::string& target) { return target == "dismantling" || target == "weight-change"; }

bool KeptInputFromText(const std::string& target, const std::string& text, FuzzInputBytes& out) {
  if (!HasTextForm(target)) return false;
  std::istringstream in(text);
  std::string line;
  FuzzInputBytes bytes{kCodingFullRange, 0};
  if (target == "weight-change") {
    std::string word;
    int distance = 0;
    if (!std::getline(in, line)) return false;
    std::istringstream first(line);
    if (!(first >> word >> distance) || word != "distance" || distance < 1 || distance > 40) return false;
    // The target reads the distance as 1 + byte % 40, so 40 is stored as 39 and comes back as 40.
    // Mode 1 sets the bolder bit and leaves the run bit clear, so the two zero run ends go unused.
    bytes = {kCodingFullRange, static_cast<uint8_t>(distance - 1), 1, 0, 0};
  }
  bool any = false;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    int kind;
    if (!(fields >> kind)) continue;  // a blank line
    int v[8];
    for (int& x : v)
      if (!(fields >> x)) return false;
    bytes.push_back(static_cast<uint8_t>(kind));
    for (int x : v) WriteWord(static_cast<uint16_t>(x), bytes);
    any = true;
  }
  if (!any) return false;
  out = std::move(bytes);
  return true;
}
