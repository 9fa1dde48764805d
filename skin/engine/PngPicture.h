// What the PNG reader makes of a file: the image properties of its header
// and a device-independent bitmap in the nearest format (1, 4 or 8 bits
// with a palette, 24-bit BGR, or 32-bit BGRA with straight alpha for RGBA
// images only), rows top-down and padded to 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/classes/IdentMaps.h"
#include "skin/engine/SkinPixels.h"

namespace skin {

// "No colour" of the image routines.
inline constexpr plat::TColor kNoImageColor = 0x1FFFFFFF;

struct TPngHeaderInfo {
  static constexpr uint8_t FlagIhdrFirst = 1;    // the first chunk is IHDR
  static constexpr uint8_t FlagGammaApplied = 2; // a gAMA chunk was applied during the load

  uint8_t Flags = 0;
  uint32_t PixelWidth = 0;
  uint32_t PixelHeight = 0;
  uint8_t Scheme = 0;       // colour scheme code of the colour manager
  uint8_t SampleBits = 0;   // IHDR bit depth
  uint8_t SampleCount = 0;
  uint8_t PixelBits = 0;
  uint8_t Method = 0;       // 2 for deflate
  float GammaValue = 1.0f;
  bool IsInterlaced = false;
  bool CarriesAlpha = false;
  uint8_t FilterKind = 0;
};

struct PngPicture {
  TPngHeaderInfo Header;
  int Width = 0;
  int Height = 0;
  int PixelBits = 0;                    // 1, 4, 8, 24 or 32; 0 while empty
  std::vector<uint8_t> Bits;            // top-down rows, each Stride() bytes
  std::vector<plat::TColor> Palette;    // $00BBGGRR entries of 1-, 4- and 8-bit pictures
  plat::TColor TransparentColor = kNoImageColor;  // drawn transparently when set
  plat::TColor BackgroundColor = 0xFFFFFF;

  bool Empty() const { return Width <= 0 || Height <= 0; }
  size_t Stride() const { return SkinPixels::StrideFor(Width, PixelBits); }
  uint8_t* Row(int y) { return Bits.data() + static_cast<size_t>(y) * Stride(); }
  const uint8_t* Row(int y) const { return Bits.data() + static_cast<size_t>(y) * Stride(); }

  // The colour a pixel shows ($00BBGGRR; alpha apart).
  plat::TColor PixelColor(int x, int y) const;
  // The picture as a 32-bit picture: RGBA pixels keep their alpha; pixels of
  // every other format come with alpha 0, as a bitmap converted to 32 bits
  // has. A palette index beyond the palette shows black.
  SkinPixels ToPixels32() const;
};

// Every pixel of a 32-bit picture of at least 2 x 2 pixels whose red, green
// and blue are all 255 becomes 0 (transparent black), whatever its alpha.
// Other pictures are left alone.
void ClearWhitePixels(SkinPixels& pixels);

}  // namespace skin
