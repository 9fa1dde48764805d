// The hint pictures the program carries, drawn here: "SKHINT", the default
// template (32 x 32), and "LngHint", the main window's template (60 x 65).
// Both are rounded notes with a soft shadow on the right and below; the
// main window's has a pointer at its lower left. hintart writes them as
// RGBA PNG files into skin/controls/resources/, which are checked in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skin::hintart {

struct RgbaPicture {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgba;  // rows top to bottom, 4 bytes a pixel, straight alpha
  uint8_t Alpha(int x, int y) const { return Rgba[(static_cast<size_t>(y) * Width + x) * 4 + 3]; }
};

RgbaPicture DefaultHintPicture();
RgbaPicture MainWindowHintPicture();

// The picture as an 8-bit RGBA PNG file.
std::vector<uint8_t> EncodePicture(const RgbaPicture& picture);

// The pictures and the names of their files.
struct NamedPicture {
  std::string FileName;
  RgbaPicture Picture;
};
std::vector<NamedPicture> AllHintPictures();

}  // namespace skin::hintart
