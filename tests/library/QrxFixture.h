#pragma once
// Glyph library bytes assembled by hand, so a test shows the very layout it
// feeds the reader, corrupt or not.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <unistd.h>

#include "kernel/CurveRecord.h"

namespace qrxfix {

using Bytes = std::vector<uint8_t>;

inline void Put32(Bytes* b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
inline void Put16(Bytes* b, int v) {
  b->push_back(static_cast<uint8_t>(v & 0xFF));
  b->push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
inline void Set32(Bytes* b, std::size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
inline uint32_t Get32(const Bytes& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

struct Pt {
  int x, y;
};

// One 17-byte record in disk order; unused points are zero.
inline Bytes Rec(int kind, Pt p0, Pt p1 = {0, 0}, Pt p2 = {0, 0}, Pt p3 = {0, 0}) {
  Bytes b{static_cast<uint8_t>(kind)};
  for (Pt p : {p0, p1, p2, p3}) {
    Put16(&b, p.x);
    Put16(&b, p.y);
  }
  return b;
}
inline Bytes End() { return Rec(4, {0, 0}); }
inline Bytes Line(Pt a, Pt b) { return Rec(1, a, b); }
// A cubic as stored: start, first control, end, second control.
inline Bytes DiskCubic(Pt start, Pt c1, Pt end, Pt c2) { return Rec(2, start, c1, end, c2); }

inline Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// A closed polygon of kind-1 lines through pts.
inline Bytes Polygon(std::initializer_list<Pt> pts) {
  std::vector<Pt> v(pts);
  Bytes out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    const Bytes r = Line(v[i], v[(i + 1) % v.size()]);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

// Header with recognisable carried-over bytes, then the index, then the
// blocks in order.
inline Bytes Library(const std::vector<std::pair<uint32_t, Bytes>>& glyphs, int32_t em = 1000) {
  Bytes b{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5};
  Put32(&b, 0);  // length, set below
  Put32(&b, static_cast<uint32_t>(glyphs.size()));
  for (uint8_t v : {0xB0, 0xB1, 0xB2, 0xB3}) b.push_back(v);
  Put32(&b, static_cast<uint32_t>(em));
  for (uint8_t v : {0xC0, 0xC1, 0xC2, 0xC3}) b.push_back(v);
  uint32_t offset = static_cast<uint32_t>(26 + 12 * glyphs.size());
  for (const auto& g : glyphs) {
    Put32(&b, g.first);
    Put32(&b, offset);
    Put16(&b, 0x1111);
    Put16(&b, 0x2222);
    offset += static_cast<uint32_t>(g.second.size());
  }
  for (const auto& g : glyphs) b.insert(b.end(), g.second.begin(), g.second.end());
  Set32(&b, 6, static_cast<uint32_t>(b.size()));
  return b;
}

// A scratch folder that disappears with the test.
class TempDir {
 public:
  TempDir() {
    std::string tmpl = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/qrxtest.XXXXXX";
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back('\0');
    path_ = ::mkdtemp(buf.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

inline void WriteFile(const std::string& path, const Bytes& b) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!b.empty()) std::fwrite(b.data(), 1, b.size(), f);
  std::fclose(f);
}

inline Bytes ReadFile(const std::string& path) {
  Bytes b;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return b;
  int c;
  while ((c = std::fgetc(f)) != EOF) b.push_back(static_cast<uint8_t>(c));
  std::fclose(f);
  return b;
}

}  // namespace qrxfix
