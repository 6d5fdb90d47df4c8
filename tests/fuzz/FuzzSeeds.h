#pragma once
// Seed inputs of every fuzz target, made from the bundled data: the template
// file, strokes and glyphs of data/glyphs/, small libraries built from them
// and their label files. The replay test runs them; tools/fuzz.sh writes
// them out as the starting corpora.

#include <cstdint>
#include <string>
#include <vector>

using FuzzInputBytes = std::vector<uint8_t>;

// The seeds of the target of that name; none for a name without seeds.
std::vector<FuzzInputBytes> FuzzSeeds(const std::string& target);
