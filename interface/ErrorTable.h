#pragma once
// The suite-wide error codes 0 to 99; row c holds code c. The library
// returns codes of this table (0 success, 9 an index out of range, 14 a curve
// index out of range); the host looks up the texts (UTF-8).

#include <cstdint>

struct ErrorRecord {
  constexpr ErrorRecord(int32_t c, int32_t f, const char* m) : code(c), flag(f), message(m) {}
  int32_t code;
  int32_t flag;
  const char* message;
};

constexpr int kErrorTableSize = 100;
extern const ErrorRecord kErrorTable[kErrorTableSize];
