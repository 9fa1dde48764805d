// Test doubles and helpers for the loader's tests: decoders that make a
// picture of the size their "file" names, and skin texts built from lines.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "skin/engine/SkinLoader.h"
#include "skin/engine/SkinTestFiles.h"

namespace skin::testing {

// A stand-in for an encoded file: "<kind> <width> <height>".
inline std::vector<uint8_t> FakeImageFile(const char* kind, int width, int height) {
  const std::string text = std::string(kind) + " " + std::to_string(width) + " " + std::to_string(height);
  return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::optional<SkinPixels> DecodeFake(std::span<const uint8_t> bytes, const char* kind, int bits) {
  const std::string text(bytes.begin(), bytes.end());
  char seen[8] = {};
  int width = 0, height = 0;
  if (std::sscanf(text.c_str(), "%7s %d %d", seen, &width, &height) != 3 || std::string(seen) != kind) {
    return std::nullopt;
  }
  // A mid-blue picture with one white pixel at the top left.
  SkinPixels p = Filled(width, height, bits, 0x804020, 200);
  if (width > 0 && height > 0) {
    uint8_t* q = p.Row(0);
    q[0] = q[1] = q[2] = 255;
  }
  return p;
}

// Decoders for "PNG w h" (32 bits) and "JPG w h" (24 bits).
inline SkinDecoders FakeDecoders() {
  SkinDecoders d;
  d.png = [](std::span<const uint8_t> b) { return DecodeFake(b, "PNG", 32); };
  d.jpeg = [](std::span<const uint8_t> b) { return DecodeFake(b, "JPG", 24); };
  return d;
}

inline std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) text += std::string(line) + "\r\n";
  return text;
}

}  // namespace skin::testing
