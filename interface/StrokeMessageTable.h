#pragma once
// The problems the replacement check reports, by stroke message code. The
// library records codes only; the host shows the texts (UTF-8).

#include <cstdint>

struct StrokeMessage {
  int32_t code;
  const char* message;
};

constexpr int kStrokeMessageCount = 12;
extern const StrokeMessage kStrokeMessageTable[kStrokeMessageCount];

// The text of a code, or an empty string for a code outside the table.
const char* StrokeMessageText(int code);
